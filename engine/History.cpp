#include "engine/History.h"

#include <string>

namespace quorvane {
namespace {

std::size_t HeapBytes(const std::string& s) {
    // Short texts live inside the string itself.
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

} // namespace

std::size_t History::EntryBytes(const CalcEntry& e) {
    return sizeof(CalcEntry) + HeapBytes(e.XText) + HeapBytes(e.YText) +
           HeapBytes(e.SpareText1) + HeapBytes(e.SpareText2);
}

std::size_t History::StepBytes(const HistoryStep& step) {
    std::size_t bytes = sizeof(HistoryStep) + EntryBytes(step.MemoryEntry) - sizeof(CalcEntry) +
                        (step.Tail.capacity() - step.Tail.size()) * sizeof(CalcEntry);
    for (const CalcEntry& e : step.Tail)
        bytes += EntryBytes(e);
    return bytes;
}

void History::Recount(HistoryStep& step) {
    bytes_ -= step.Bytes;
    step.Bytes = StepBytes(step);
    bytes_ += step.Bytes;
}

void History::Push(HistoryStep&& step) {
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().Bytes;
        steps_.pop_back();
    }
    step.Bytes = StepBytes(step);
    bytes_ += step.Bytes;
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    KeepWithinBudget();
}

void History::Undone() {
    --done_;
    Recount(steps_[done_]);
    KeepWithinBudget();
}

void History::Redone() {
    Recount(steps_[done_]);
    ++done_;
    KeepWithinBudget();
}

void History::KeepWithinBudget() {
    while (bytes_ > budget_ && !steps_.empty()) {
        bytes_ -= steps_.front().Bytes;
        steps_.pop_front();
        if (done_ > 0)
            --done_;
    }
}

} // namespace quorvane
