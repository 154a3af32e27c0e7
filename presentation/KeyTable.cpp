#include "presentation/KeyTable.h"

namespace quorvane {
namespace {

// The table's rows by key, so that a key's row is found without a search.
constexpr std::array<std::size_t, KeyCount> RowOfKey = [] {
    std::array<std::size_t, KeyCount> rows{};
    for (std::size_t i = 0; i < KeyTable.size(); ++i)
        rows[static_cast<std::size_t>(KeyTable[i].K)] = i;
    return rows;
}();

// Which key each character of the 7-bit range types; none beyond it types one.
constexpr std::array<std::optional<Key>, 128> KeyOfCharacter = [] {
    std::array<std::optional<Key>, 128> map{};
    for (const KeyInfo& info : KeyTable)
        for (char c : info.Typed)
            map[static_cast<unsigned char>(c)] = info.K;
    return map;
}();

} // namespace

const KeyInfo& InfoOf(Key key) {
    return KeyTable[RowOfKey[static_cast<std::size_t>(key)]];
}

std::optional<Key> MapCharacter(char32_t character) {
    if (character >= KeyOfCharacter.size())
        return std::nullopt;
    return KeyOfCharacter[character];
}

} // namespace quorvane
