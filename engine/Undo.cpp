/*
 * Records each key's effect on the tape so it can be undone and redone. A Step object brackets the
 * change. Its constructor saves the tape from an index on (or chosen slots) into pending_,
 * together with the memory, document and editing state. Its destructor pushes that record to
 * history only if something changed. Undo and Redo both swap a stored record with the live state,
 * so one record serves both directions.
 */
#include "engine/CalcEngine.h"

#include "engine/Message.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace quorvane {

// Keys change the tape only from the current (last) entry on; C and Paste widen the step to the
// whole tape when they replace it.
CalcEngine::Step::Step(CalcEngine& engine)
    : Step(engine, static_cast<std::size_t>(engine.state_.CurrentIndex)) {}

CalcEngine::Step::Step(CalcEngine& engine, std::size_t from) : engine_(engine) {
    engine_.BeginStep(from);
}

CalcEngine::Step::Step(CalcEngine& engine, std::vector<std::size_t> slots) : engine_(engine) {
    engine_.BeginStep(std::move(slots));
}

CalcEngine::Step::~Step() {
    engine_.EndStep();
}

void CalcEngine::BeginStep(std::size_t from) {
    HistoryStep step;
    step.From = from;
    // Entries before from are not saved, and EndStep compares only this tail.
    step.Tail.assign(state_.Entries.begin() + static_cast<std::ptrdiff_t>(from),
                     state_.Entries.end());
    step.ShownFresh = shownFresh_;
    step.Document = document_;
    step.EditingX = state_.EditingX;
    step.MemoryEntry = state_.MemoryEntry;
    step.MemoryIndicator = state_.MemoryIndicator;
    step.MemoryTip = state_.MemoryTip;
    pending_ = std::move(step);
}

void CalcEngine::BeginStep(std::vector<std::size_t> slots) {
    // Passing the size starts an empty tail, which the chosen slots then fill in their given
    // order. A non-empty Slots tells EndStep and Exchange to pair tail entries with slots one by
    // one.
    BeginStep(state_.Entries.size()); // everything but the tape
    pending_->From = slots.front();
    pending_->Tail.reserve(slots.size());
    for (std::size_t slot : slots)
        pending_->Tail.push_back(state_.Entries[slot]);
    pending_->Slots = std::move(slots);
}

void CalcEngine::ReplaceTape(std::vector<CalcEntry>&& entries) {
    // Within a step, the old tape is moved into the record whole rather than copied. From becomes
    // 0 so the record covers the entire tape.
    if (pending_) {
        pending_->From = 0;
        pending_->Tail = std::move(state_.Entries);
    }
    state_.Entries = std::move(entries);
}

void CalcEngine::EndStep() {
    if (!pending_)
        return;
    HistoryStep step = std::move(*pending_);
    pending_.reset();
    // A queued document takes effect only after the snapshot, so the comparison below sees it as a
    // change.
    if (nextDocument_) {
        document_ = std::move(*nextDocument_);
        nextDocument_.reset();
    }
    // With From 3 and two saved entries, the tape counts as the same only if it still has 5
    // entries and entries 3 and 4 equal the saved ones.
    const bool tapeSame =
        state_.Entries.size() == step.From + step.Tail.size() &&
        std::equal(step.Tail.begin(), step.Tail.end(),
                   state_.Entries.begin() + static_cast<std::ptrdiff_t>(step.From));
    if (tapeSame && step.EditingX == state_.EditingX && step.MemoryEntry == state_.MemoryEntry &&
        step.MemoryIndicator == state_.MemoryIndicator && step.MemoryTip == state_.MemoryTip &&
        step.Document == document_)
        return; // refused, or taken back after a message: nothing to undo
    // Measures the current side of the step (the live tail or the listed slots, with the memory
    // entry) for Push.
    const std::size_t later =
        step.Slots.empty()
            ? History::SideBytes(std::span(state_.Entries).subspan(step.From), state_.MemoryEntry)
            : History::SlotsBytes(state_.Entries, step.Slots, state_.MemoryEntry);
    history_.Push(std::move(step), later);
}

void CalcEngine::Exchange(HistoryStep& step) {
    std::vector<CalcEntry> now;
    // Each branch swaps the live and stored entries, so the record afterwards holds the other side
    // for the opposite direction.
    if (!step.Slots.empty()) {
        for (std::size_t i = 0; i < step.Slots.size(); ++i)
            std::swap(state_.Entries[step.Slots[i]], step.Tail[i]);
        patched_ = step.Slots;
    } else if (step.From == 0) {
        now.swap(state_.Entries);
        state_.Entries.swap(step.Tail);
    } else {
        const auto from = state_.Entries.begin() + static_cast<std::ptrdiff_t>(step.From);
        now.assign(std::make_move_iterator(from), std::make_move_iterator(state_.Entries.end()));
        state_.Entries.erase(from, state_.Entries.end());
        state_.Entries.insert(state_.Entries.end(), std::make_move_iterator(step.Tail.begin()),
                              std::make_move_iterator(step.Tail.end()));
    }
    if (step.Slots.empty()) {
        step.Tail = std::move(now);
        // A whole tape's vector may have grown since the step was recorded.
        step.Tail.shrink_to_fit();
    }
    // After an exchange the current entry is the last one.
    state_.CurrentIndex = static_cast<int>(state_.Entries.size()) - 1;
    std::swap(step.EditingX, state_.EditingX);
    std::swap(step.MemoryEntry, state_.MemoryEntry);
    std::swap(step.MemoryIndicator, state_.MemoryIndicator);
    std::swap(step.MemoryTip, state_.MemoryTip);
    std::swap(step.Document, document_);
    std::swap(step.ShownFresh, shownFresh_);
    if (step.Slots.empty())
        unchangedBelow_ = std::min(unchangedBelow_, step.From);
    // Shown again as it was: a solution that was on the screen in its five lines is fresh for
    // this showing, which clears the mark again.
    Current().Solution = shownFresh_;
}

bool CalcEngine::Undo() {
    HistoryStep* step = history_.NextUndo();
    if (!step)
        return false;
    Exchange(*step);
    // History moves on only after the exchange has changed the state.
    history_.Undone();
    ShowTape(true);
    return true;
}

bool CalcEngine::Redo() {
    HistoryStep* step = history_.NextRedo();
    if (!step)
        return false;
    Exchange(*step);
    history_.Redone();
    ShowTape(true);
    return true;
}

} // namespace quorvane
