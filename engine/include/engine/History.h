#pragma once

#include "engine/CalcState.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace quorvane {

// What the engine's owner knows of the document a state belongs to (its file, say). The engine
// never looks inside: it carries the handle along with each state, so that undo and redo give
// a tape back to the document it belonged to, and what no state holds any more goes by itself.
class DocumentTag {
public:
    virtual ~DocumentTag() = default;
};
using DocumentHandle = std::shared_ptr<DocumentTag>;

// What one key (or one paste) changed, in the form that is not in force now: undoing the step
// and redoing it are the same exchange. Keys change the tape only from the current entry on,
// so a step keeps the entries from `From` on, not the tape.
struct HistoryStep {
    std::size_t From = 0;
    std::vector<CalcEntry> Tail; // Entries[From...] of the other side
    // When not empty, the step changed these entries alone (ascending, the first is From) and
    // not the tape's length: Tail[i] is the other side's entry at Slots[i]. A correction of an
    // early entry changes it and a few solutions, not the whole tape after it.
    std::vector<std::size_t> Slots;
    bool EditingX = false;
    CalcEntry MemoryEntry;
    bool MemoryIndicator = false;
    MemoryTipForm MemoryTip = MemoryTipForm::Empty;
    // The other side's last entry was on the screen as a fresh solution (a range in its five
    // lines): undo and redo bring the tape back as it was shown, not only as it was.
    bool ShownFresh = false;
    // The document the other side belongs to.
    DocumentHandle Document;
    // What the budget counts for the step: the larger of its two sides, so that exchanging
    // them on undo and redo never changes the total.
    std::size_t Bytes = 0;
};

// The undo and redo steps of a session, oldest first, within a memory budget. Steps are
// dropped, oldest first, only when a new one is recorded: undo and redo never drop one, so
// every step left can be undone and redone in turn.
class History {
public:
    static constexpr std::size_t DefaultBudget = 64u << 20; // bytes

    explicit History(std::size_t budget = DefaultBudget) : budget_(budget) {}

    // Records a new step after the undone ones were dropped; `laterBytes` is what the side in
    // force after the step holds (SideBytes). The oldest steps go while the whole history is
    // over budget, the new one too if it alone is larger than the budget.
    void Push(HistoryStep&& step, std::size_t laterBytes);
    // The step to undo or to redo next, or null.
    HistoryStep* NextUndo() { return done_ > 0 ? &steps_[done_ - 1] : nullptr; }
    HistoryStep* NextRedo() { return done_ < steps_.size() ? &steps_[done_] : nullptr; }
    // After the step was exchanged: moves the mark. The total stays as it is.
    void Undone() { --done_; }
    void Redone() { ++done_; }

    std::size_t Bytes() const { return bytes_; }
    std::size_t Budget() const { return budget_; }
    std::size_t Steps() const { return steps_.size(); }
    std::size_t UndoSteps() const { return done_; }
    // How many of the oldest steps were dropped for the budget so far.
    std::size_t Dropped() const { return dropped_; }
    // What one side of a step holds, strings included, counted from its contents alone so
    // that the same state always counts the same, wherever its buffers happen to be.
    static std::size_t SideBytes(std::span<const CalcEntry> tail, const CalcEntry& memory);
    static std::size_t EntryBytes(const CalcEntry& entry);
    static std::size_t StepBytes(const HistoryStep& step);
    // What the side in force holds of a step that changed the entries at `slots` alone.
    static std::size_t SlotsBytes(std::span<const CalcEntry> entries,
                                  std::span<const std::size_t> slots, const CalcEntry& memory);

private:
    std::deque<HistoryStep> steps_;
    std::size_t done_ = 0; // steps_[0, done_) can be undone, the rest redone
    std::size_t bytes_ = 0;
    std::size_t dropped_ = 0;
    std::size_t budget_;
};

} // namespace quorvane
