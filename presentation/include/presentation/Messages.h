#pragma once

#include "engine/Message.h"

#include <string_view>

namespace quorvane {

namespace messages {

inline constexpr const char* DivisionByZero = "A number cannot be divided by zero.";
inline constexpr const char* NoDigits = "A number must have at least one digit.";
inline constexpr const char* TooLarge = "The result is too large to calculate.";
inline constexpr const char* TapeFull = "The tape is full. Press C to start a new calculation.";
inline constexpr const char* OnlyNumberSaved = "Only a number can be saved.";
inline constexpr const char* NothingToPaste =
    "The clipboard holds no number or calculation that Quorvane can read.";
// What a name may be, shown when a typed one cannot be.
inline constexpr const char* NameHint =
    "A name is up to 60 characters, without tabs or line breaks.";

} // namespace messages

// The words of a message the engine names.
std::string_view MessageText(Message message);

} // namespace quorvane
