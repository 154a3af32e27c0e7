/*
 * Keeps an undo history as a list of steps whose estimated heap bytes must stay within budget_.
 * Each step is charged once when pushed; bytes_ holds the sum of the charges of the steps kept.
 * Push first discards every step past done_, then appends the new step, then drops the oldest
 * steps until the sum fits again, counting them in dropped_.
 */
#include "engine/History.h"

#include <algorithm>
#include <string>

namespace quorvane {
namespace {

// Texts this short live inside the string itself, whatever the standard library.
constexpr std::size_t InlineCapacity = std::string().capacity();

std::size_t TextBytes(const std::string& s) {
    // Short texts cost nothing beyond the entry itself; a text one character past the inline
    // capacity is charged its size plus one for the terminating null.
    return s.size() > InlineCapacity ? s.size() + 1 : 0;
}

} // namespace

std::size_t History::EntryBytes(const CalcEntry& e) {
    return sizeof(CalcEntry) + TextBytes(e.XText) + TextBytes(e.YText) + TextBytes(e.SpareText1) +
           TextBytes(e.SpareText2) + TextBytes(e.Name);
}

std::size_t History::SideBytes(std::span<const CalcEntry> tail, const CalcEntry& memory) {
    // The memory entry lives inside the step, so its own size is already in sizeof(HistoryStep):
    // only its heap texts are added.
    std::size_t bytes = sizeof(HistoryStep) + EntryBytes(memory) - sizeof(CalcEntry);
    for (const CalcEntry& e : tail)
        bytes += EntryBytes(e);
    return bytes;
}

std::size_t History::StepBytes(const HistoryStep& step) {
    return SideBytes(step.Tail, step.MemoryEntry) + step.Slots.size() * sizeof(std::size_t);
}

std::size_t History::SlotsBytes(std::span<const CalcEntry> entries,
                                std::span<const std::size_t> slots, const CalcEntry& memory) {
    // The entries at the given slots are charged along with the slots themselves; every slot must
    // be a valid index into entries.
    std::size_t bytes = SideBytes({}, memory) + slots.size() * sizeof(std::size_t);
    for (std::size_t slot : slots)
        bytes += EntryBytes(entries[slot]);
    return bytes;
}

void History::Push(HistoryStep&& step, std::size_t laterBytes) {
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().Bytes;
        steps_.pop_back();
    }
    // The side kept now may be a whole tape's vector, with room to spare from its growth.
    step.Tail.shrink_to_fit();
    step.Slots.shrink_to_fit();
    // Bytes is kept on the step so that removing it later takes off exactly what was added here,
    // keeping bytes_ the sum of the steps kept.
    step.Bytes = std::max(StepBytes(step), laterBytes);
    bytes_ += step.Bytes;
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    // A step larger than the whole budget removes itself too, leaving no steps and done_ at zero.
    while (bytes_ > budget_ && !steps_.empty()) {
        bytes_ -= steps_.front().Bytes;
        steps_.pop_front();
        --done_;
        ++dropped_;
    }
}

} // namespace quorvane
