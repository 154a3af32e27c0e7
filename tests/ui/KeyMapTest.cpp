/*
 * Checks the keyboard map and the key table against each other. MapCharacter must send each listed
 * character, both cases of every letter, Backspace as 8, Enter as 13 and the ten digits, to its
 * key, and every other character to nothing. The table must hold 29 distinct keys whose array
 * names carry their indices, whose colours follow IsNumberKey, and which sit apart inside the
 * window's inner area. Every "(Keyboard = ...)" note in a tooltip must name characters that the
 * map really sends to that key.
 */
#include "presentation/KeyTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvane {
namespace {

TEST(KeyboardMap, MapsEveryCharacterOfTheTable) {
    struct Row {
        char32_t Character;
        Key K;
    };
    // Both Enter (13) and "=" solve, so Equals appears twice.
    const Row rows[] = {
        {8, Key::Back},          {13, Key::Equals},       {U'*', Key::Times},
        {U'+', Key::Plus},       {U'-', Key::Minus},      {U'.', Key::Point},
        {U'/', Key::Divide},     {U'=', Key::Equals},     {U'A', Key::Approx},
        {U'a', Key::Approx},     {U'B', Key::Between},    {U'b', Key::Between},
        {U'D', Key::Definitely}, {U'd', Key::Definitely}, {U'E', Key::Exactly},
        {U'e', Key::Exactly},    {U'N', Key::And},        {U'n', Key::And},
        {U'P', Key::Possibly},   {U'p', Key::Possibly},
    };
    for (const Row& row : rows) {
        std::optional<Key> key = MapCharacter(row.Character);
        ASSERT_TRUE(key) << static_cast<int>(row.Character);
        EXPECT_EQ(*key, row.K) << static_cast<int>(row.Character);
    }
    // The digits go through DigitKey instead of being listed, so '0' to '9' must give whatever
    // DigitKey returns for 0 to 9.
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
        EXPECT_EQ(MapCharacter(digit), DigitKey(int(digit - U'0')));
}

TEST(KeyboardMap, EveryOtherCharacterMapsToNothing) {
    // Must hold the same characters as the rows above plus the digits; one left out here would be
    // expected to map to nothing.
    const std::u32string mapped = U"\b\r*+-./0123456789=AaBbDdEeNnPp";
    int unmapped = 0;
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (mapped.find(c) != std::u32string::npos)
            continue;
        EXPECT_FALSE(MapCharacter(c)) << static_cast<int>(c);
        ++unmapped;
    }
    // Shows the loop really ran: 30 of the 0x3000 (12288) codes are mapped, leaving 12258, above
    // 0x2F00 (12032).
    EXPECT_GT(unmapped, 0x2F00);
    // 0x110000 is one past the last Unicode code point, so values out of range must map to nothing
    // as well.
    EXPECT_FALSE(MapCharacter(0x110000));
}

TEST(Keypad, TableIsComplete) {
    std::set<std::string_view> names;
    std::set<Key> keys;
    int numbers = 0;
    int signs = 0;
    for (const KeyInfo& key : KeyTable) {
        names.insert(key.Name);
        keys.insert(key.K);
        numbers += IsNumberKey(key.K);
        signs += IsSignKey(key.K);
        // InfoOf must hand back the table's own entry, not a copy, so lookup by key and iteration
        // over the table agree.
        EXPECT_EQ(&InfoOf(key.K), &key);
        // Blue for the number keys, red for the rest.
        EXPECT_EQ(key.Colour == KeyColour::Number, IsNumberKey(key.K)) << key.Name;
        EXPECT_FALSE(key.Description.empty()) << key.Name;
        if (!key.Tooltip.empty()) {
            EXPECT_EQ(key.Description, key.Tooltip) << key.Name;
        }
        // Every key lies inside the window's inner area, above the status strip.
        EXPECT_GE(key.Left, 0);
        // 5715 is the client width and 4680 the top of the status separator, in the same units as
        // Left and Top.
        EXPECT_LE(key.Left + KeyWidth, 5715);
        EXPECT_LE(key.Top + KeyHeight, 4680) << key.Name;
    }
    // Both are sets, so a repeated name or key would leave the count below 29.
    EXPECT_EQ(names.size(), 29u);
    EXPECT_EQ(keys.size(), 29u);
    // 15 number keys and 7 sign keys leave 7 others among the 29.
    EXPECT_EQ(numbers, 15);
    EXPECT_EQ(signs, 7);
    // The key arrays keep their indices in their names.
    for (int i = 0; i <= 14; ++i)
        EXPECT_EQ(InfoOf(static_cast<Key>(i)).Name, "cmdNumber(" + std::to_string(i) + ")");
    // Sign keys follow Key::Definitely one after another, as number keys fill values 0 to 14.
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(InfoOf(static_cast<Key>(static_cast<int>(Key::Definitely) + i)).Name,
                  "cmdSign(" + std::to_string(i) + ")");
    // No two keys overlap.
    for (std::size_t i = 0; i < KeyTable.size(); ++i)
        for (std::size_t j = i + 1; j < KeyTable.size(); ++j) {
            const KeyInfo& a = KeyTable[i];
            const KeyInfo& b = KeyTable[j];
            // Touching edges count as apart because of <=.
            const bool apart = a.Left + KeyWidth <= b.Left || b.Left + KeyWidth <= a.Left ||
                               a.Top + KeyHeight <= b.Top || b.Top + KeyHeight <= a.Top;
            EXPECT_TRUE(apart) << a.Name << " " << b.Name;
        }
}

TEST(Keypad, TooltipsAnnounceTheKeyboardMap) {
    // Each key whose tooltip names a character is the key that character maps to.
    int announced = 0;
    for (const KeyInfo& key : KeyTable) {
        std::string tip(key.Tooltip);
        const std::string marker = "(Keyboard = ";
        std::size_t at = tip.find(marker);
        if (at == std::string::npos)
            continue;
        ++announced;
        // For "b or B)", dropping the ")" leaves "b or B", six characters whose index 5 is the
        // second case.
        std::string named = tip.substr(at + marker.size());
        named.pop_back(); // ")"
        // Backspace and Enter are named in words; any other note starts with the character itself.
        char32_t c = named == "Backspace" ? 8 : named == "Enter" ? 13 : char32_t(named[0]);
        EXPECT_EQ(MapCharacter(c), key.K) << key.Name;
        if (named.size() == 6) { // "x or X"
            EXPECT_EQ(MapCharacter(char32_t(named[5])), key.K) << key.Name;
        }
    }
    // 6 of the 29 keys carry no keyboard note.
    EXPECT_EQ(announced, 23);
}

} // namespace
} // namespace quorvane
