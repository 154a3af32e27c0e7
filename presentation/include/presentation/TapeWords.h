#pragma once

#include <array>
#include <string_view>

namespace quorvane::words {

// The words a tape is written in. The renderer writes them and the paste reader reads them
// back, so both take them from here.
inline constexpr std::string_view LineBreak = "\r\n";
inline constexpr std::string_view Approximately = "Approximately "; // x
inline constexpr std::string_view MarginOpen = " (+-";              // m
inline constexpr std::string_view MarginClose = "%)";
inline constexpr std::string_view Between = "Between "; // x
inline constexpr std::string_view And = " and ";        // y
inline constexpr std::string_view Possibly = "Possibly ";
inline constexpr std::string_view Signs = "+-*/=";
inline constexpr char Equals = '=';
// Between an entry's text and its name, on the entry's line; a spreadsheet takes it as the
// next column.
inline constexpr char NameMark = '\t';
// Before an entry's text when a screen reader says it with its name.
inline constexpr std::string_view SpokenNameMark = ": ";

// The labels of a range solution's five lines, LOW to HI.
inline constexpr std::array<std::string_view, 5> SolutionLabels = {
    "LOW: ", "LOW-AVG: ", "AVG: ", "HI-AVG: ", "HI: "};

} // namespace quorvane::words
