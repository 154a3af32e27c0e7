#pragma once

#include "engine/CalcEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The columns of the spreadsheet form, in order, as its first row names them.
inline constexpr std::string_view CsvHeader = "line,name,kind,entry,low,high";

// One field as RFC 4180 writes it: as it stands, or in double quotes with each quote doubled
// when it holds a comma, a quote, a CR or an LF.
std::string CsvField(std::string_view text);

// Whether a spreadsheet opening the file could take a text for a formula: it begins with "=",
// "+", "-", "@", a tab or a CR.
bool StartsLikeFormula(std::string_view text);

// Free text (a name) as a field that a spreadsheet shows as the text it is: with a single quote
// before it when it starts like a formula ("'=SUM(A1)", "'-5 %"), then as CsvField writes it.
std::string CsvTextField(std::string_view text);

// An entry's text as the tape shows it, as a field: as it stands where a spreadsheet reads it
// as a number ("-1,200", "-2.5E+20") or it is a lone sign ("+", "-", "=", which compute
// nothing); otherwise guarded as free text, so that a number typed halfway ("-1.5E") is never
// taken for a formula.
std::string CsvEntryField(std::string_view shown);

// A bound as a spreadsheet reads it in any locale: "." as the decimal mark, no grouping, at
// most 15 significant digits, an exponent only for very large or small values ("1234.5",
// "-0.25", "1.5e+20").
std::string CsvNumber(double value);

// The tape as RFC 4180 CSV in UTF-8, rows ended by CR LF: the header row, then one row per
// entry with its line (the entry's number on the tape, from 1), its name (a solution's is its
// "="'s, guarded as CsvTextField guards it), its kind ("number", "sign" or "solution"), its
// text as the tape shows it on one line (CsvEntryField), and its low and high
// bounds (a solution's LOW and HI; empty for a sign, or for a number whose text holds no
// number).
std::string TapeCsv(const std::vector<CalcEntry>& entries);

} // namespace quorvane
