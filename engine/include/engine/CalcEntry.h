#pragma once

#include <cstdint>
#include <string>

namespace quorvane {

// The margin, in percent, of a number whose margin was never chosen.
inline constexpr std::int16_t DefaultMargin = 20;

// One entry of the tape: a number at an even index, a sign at an odd one. The memory
// register holds one as well. Number texts follow the marker convention of NumberText.h.
struct CalcEntry {
    bool Definitely = false; // on a sign: the operation surely happens
    char Sign = '\0';        // on a sign: '+', '-', '*', '/' or '='
    bool Exactly = false;    // the number is exact: its value is x
    std::int16_t Margin = 0; // percent, for an approximate number
    std::string XText;       // x number: the only number, or the first of a range
    std::string YText;       // y number: the second of a range, "0" otherwise
    bool Between = false;    // the number is a range from x to y
    std::string SpareText1;
    std::string SpareText2;
    bool SpareFlag = false;
    bool Solution = false; // freshly solved, not yet shown once
    // What the user called the entry (a number, or an "=" for its solution), UTF-8; empty
    // for none. Only CleanName's results are stored here.
    std::string Name;

    bool operator==(const CalcEntry&) const = default;
};

// A new entry as InitEntry leaves it: an exact zero on a number slot, a definite "+" on a sign
// slot.
CalcEntry FreshEntry();

// Makes an entry fresh again, keeping its SpareFlag and Solution marks.
void ResetEntry(CalcEntry& entry);

} // namespace quorvane
