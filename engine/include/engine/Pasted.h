#pragma once

#include "engine/CalcEntry.h"

#include <vector>

namespace quorvane {

// What a text from the clipboard was read as.
enum class PasteKind {
    Unreadable, // no number or calculation Quorvane can read
    Number,     // one number, in Entries[0]
    Tape,       // a whole tape, entry for entry
    TooLong,    // a tape of more entries than the tape can hold
};

struct PasteContent {
    PasteKind Kind = PasteKind::Unreadable;
    std::vector<CalcEntry> Entries;
};

} // namespace quorvane
