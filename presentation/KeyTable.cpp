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

// The rank of a key's top among the distinct tops of the keys of its kind (sign or not).
constexpr int RowOf(const KeyInfo& key) {
    int row = 0;
    for (const KeyInfo& other : KeyTable) {
        if (IsSignKey(other.K) != IsSignKey(key.K) || other.Top >= key.Top)
            continue;
        bool counted = false;
        for (const KeyInfo& earlier : KeyTable)
            if (&earlier != &other && IsSignKey(earlier.K) == IsSignKey(key.K) &&
                earlier.Top == other.Top && &earlier < &other)
                counted = true;
        row += counted ? 0 : 1;
    }
    return row;
}

constexpr std::array<Key, KeyCount> KeysInReadingOrder = [] {
    std::array<const KeyInfo*, KeyCount> rows{};
    for (std::size_t i = 0; i < KeyTable.size(); ++i)
        rows[i] = &KeyTable[i];
    auto before = [](const KeyInfo* a, const KeyInfo* b) {
        const int ra = RowOf(*a);
        const int rb = RowOf(*b);
        return ra != rb ? ra < rb : a->Left < b->Left;
    };
    for (std::size_t i = 1; i < rows.size(); ++i)
        for (std::size_t j = i; j > 0 && before(rows[j], rows[j - 1]); --j)
            std::swap(rows[j], rows[j - 1]);
    std::array<Key, KeyCount> keys{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys[i] = rows[i]->K;
    return keys;
}();

} // namespace

const std::array<Key, KeyCount>& ReadingOrder() {
    return KeysInReadingOrder;
}

const KeyInfo& InfoOf(Key key) {
    return KeyTable[RowOfKey[static_cast<std::size_t>(key)]];
}

std::optional<Key> MapCharacter(char32_t character) {
    if (character >= KeyOfCharacter.size())
        return std::nullopt;
    return KeyOfCharacter[character];
}

} // namespace quorvane
