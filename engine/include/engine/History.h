#pragma once

#include "engine/CalcState.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace quorvane {

// What one key (or one paste) changed, in the form that is not in force now: undoing the step
// and redoing it are the same exchange. Keys change the tape only from the current entry on,
// so a step keeps the entries from `From` on, not the tape.
struct HistoryStep {
    std::size_t From = 0;
    std::vector<CalcEntry> Tail; // Entries[From...] of the other side
    bool EditingX = false;
    CalcEntry MemoryEntry;
    bool MemoryIndicator = false;
    MemoryTipForm MemoryTip = MemoryTipForm::Empty;
    std::size_t Bytes = 0; // what the step holds, as the budget counts it
};

// The undo and redo steps of a session, oldest first, within a memory budget.
class History {
public:
    static constexpr std::size_t DefaultBudget = 64u << 20; // bytes

    explicit History(std::size_t budget = DefaultBudget) : budget_(budget) {}

    // Records a new step after the undone ones were dropped; the oldest steps go while the
    // whole history is over budget.
    void Push(HistoryStep&& step);
    // The step to undo or to redo next, or null.
    HistoryStep* NextUndo() { return done_ > 0 ? &steps_[done_ - 1] : nullptr; }
    HistoryStep* NextRedo() { return done_ < steps_.size() ? &steps_[done_] : nullptr; }
    // After the step was exchanged: moves the mark and recounts the step's size.
    void Undone();
    void Redone();

    std::size_t Bytes() const { return bytes_; }
    std::size_t Steps() const { return steps_.size(); }
    std::size_t UndoSteps() const { return done_; }

    // The bytes an entry and a list of entries hold, strings included.
    static std::size_t EntryBytes(const CalcEntry& entry);
    static std::size_t StepBytes(const HistoryStep& step);

private:
    void Recount(HistoryStep& step);
    void KeepWithinBudget();

    std::deque<HistoryStep> steps_;
    std::size_t done_ = 0; // steps_[0, done_) can be undone, the rest redone
    std::size_t bytes_ = 0;
    std::size_t budget_;
};

} // namespace quorvane
