#pragma once

#include <cstdint>

namespace quorvane {

// What the engine tells the user, by name; presentation holds the words.
enum class Message : std::uint8_t {
    DivisionByZero,
    NoDigits,
    TooLarge,
    TapeFull,
    OnlyNumberSaved,
    NothingToPaste,
};
inline constexpr int MessageCount = 6;
// A message added above must be counted too: the words' table has one row a message.
static_assert(static_cast<int>(Message::NothingToPaste) + 1 == MessageCount);

} // namespace quorvane
