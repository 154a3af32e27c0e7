#include "engine/CalcEngine.h"

#include "engine/Messages.h"

#include <algorithm>
#include <iterator>

namespace quorvane {

void CalcEngine::BeginStep() {
    HistoryStep step;
    // Keys change the tape only from the current (last) entry on; C and Paste widen the step
    // to the whole tape when they replace it.
    step.From = static_cast<std::size_t>(CurrentIndex);
    step.Tail.assign(Entries.begin() + CurrentIndex, Entries.end());
    step.EditingX = EditingX;
    step.MemoryEntry = MemoryEntry;
    step.MemoryIndicator = MemoryIndicator;
    step.MemoryTip = MemoryTip;
    pending_ = std::move(step);
}

void CalcEngine::ReplaceTape(std::vector<CalcEntry>&& entries) {
    if (pending_) {
        pending_->From = 0;
        pending_->Tail = std::move(Entries);
    }
    Entries = std::move(entries);
}

void CalcEngine::EndStep() {
    HistoryStep step = std::move(*pending_);
    pending_.reset();
    const bool tapeSame =
        Entries.size() == step.From + step.Tail.size() &&
        std::equal(step.Tail.begin(), step.Tail.end(), Entries.begin() + long(step.From));
    if (tapeSame && step.EditingX == EditingX && step.MemoryEntry == MemoryEntry &&
        step.MemoryIndicator == MemoryIndicator && step.MemoryTip == MemoryTip)
        return; // refused, or taken back after a message: nothing to undo
    history_.Push(std::move(step));
}

void CalcEngine::Exchange(HistoryStep& step) {
    std::vector<CalcEntry> now;
    if (step.From == 0) {
        now.swap(Entries);
        Entries.swap(step.Tail);
    } else {
        const auto from = Entries.begin() + long(step.From);
        now.assign(std::make_move_iterator(from), std::make_move_iterator(Entries.end()));
        Entries.erase(from, Entries.end());
        Entries.insert(Entries.end(), std::make_move_iterator(step.Tail.begin()),
                       std::make_move_iterator(step.Tail.end()));
    }
    step.Tail = std::move(now);
    CurrentIndex = static_cast<int>(Entries.size()) - 1;
    std::swap(step.EditingX, EditingX);
    std::swap(step.MemoryEntry, MemoryEntry);
    std::swap(step.MemoryIndicator, MemoryIndicator);
    std::swap(step.MemoryTip, MemoryTip);
    unchangedBelow_ = std::min(unchangedBelow_, step.From);
}

bool CalcEngine::Undo() {
    HistoryStep* step = history_.NextUndo();
    if (!step)
        return false;
    Exchange(*step);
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

void CalcEngine::Paste(PasteContent content) {
    switch (content.Kind) {
    case PasteKind::Unreadable:
        View.ShowMessage(messages::NothingToPaste, MessageButtons::Ok);
        return;
    case PasteKind::TooLong:
        View.ShowMessage(messages::TapeFull, MessageButtons::Ok);
        return;
    case PasteKind::Number:
        if (content.Entries.size() != 1) {
            View.ShowMessage(messages::NothingToPaste, MessageButtons::Ok);
            return;
        }
        BeginStep();
        if (IsNumberSlot(CurrentIndex) || RoomForOneMore()) {
            if (!IsNumberSlot(CurrentIndex))
                MoveToNewSlot();
            Current() = std::move(content.Entries.front());
            RefreshDisplay();
        }
        EndStep();
        return;
    case PasteKind::Tape:
        if (content.Entries.empty() || static_cast<int>(content.Entries.size()) > MaxEntries) {
            View.ShowMessage(content.Entries.empty() ? messages::NothingToPaste
                                                     : messages::TapeFull,
                             MessageButtons::Ok);
            return;
        }
        BeginStep();
        ReplaceTape(std::move(content.Entries));
        CurrentIndex = static_cast<int>(Entries.size()) - 1;
        // Which number of a range is typed next: as CE leaves it on stepping back there.
        EditingX = !Current().Between;
        unchangedBelow_ = 0;
        RefreshDisplay();
        EndStep();
        return;
    }
}

} // namespace quorvane
