#include "ui/KeyCommand.h"
#include "ui/Keypad.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvane::ui {
namespace {

TEST(KeyboardMap, MapsEveryCharacterOfTheTable) {
    struct Row {
        char32_t Character;
        KeyCommand Command;
    };
    const Row rows[] = {
        {8, {KeyFamily::Back}},          {13, {KeyFamily::Sign, 6}},
        {U'*', {KeyFamily::Sign, 4}},    {U'+', {KeyFamily::Sign, 2}},
        {U'-', {KeyFamily::Sign, 3}},    {U'.', {KeyFamily::Number, 10}},
        {U'/', {KeyFamily::Sign, 5}},    {U'=', {KeyFamily::Sign, 6}},
        {U'A', {KeyFamily::Number, 12}}, {U'a', {KeyFamily::Number, 12}},
        {U'B', {KeyFamily::Number, 13}}, {U'b', {KeyFamily::Number, 13}},
        {U'D', {KeyFamily::Sign, 0}},    {U'd', {KeyFamily::Sign, 0}},
        {U'E', {KeyFamily::Number, 11}}, {U'e', {KeyFamily::Number, 11}},
        {U'N', {KeyFamily::Number, 14}}, {U'n', {KeyFamily::Number, 14}},
        {U'P', {KeyFamily::Sign, 1}},    {U'p', {KeyFamily::Sign, 1}},
    };
    for (const Row& row : rows) {
        std::optional<KeyCommand> command = MapCharacter(row.Character);
        ASSERT_TRUE(command) << static_cast<int>(row.Character);
        EXPECT_EQ(*command, row.Command) << static_cast<int>(row.Character);
    }
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
        EXPECT_EQ(MapCharacter(digit), (KeyCommand{KeyFamily::Number, int(digit - U'0')}));
}

TEST(KeyboardMap, EveryOtherCharacterMapsToNothing) {
    const std::u32string mapped = U"\b\r*+-./0123456789=AaBbDdEeNnPp";
    int unmapped = 0;
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (mapped.find(c) != std::u32string::npos)
            continue;
        EXPECT_FALSE(MapCharacter(c)) << static_cast<int>(c);
        ++unmapped;
    }
    EXPECT_GT(unmapped, 0x2F00);
}

TEST(Keypad, TableIsComplete) {
    const auto& keys = Keypad();
    std::set<std::string> names;
    int numbers = 0;
    int signs = 0;
    for (const KeyDef& key : keys) {
        names.insert(key.Name);
        numbers += key.Command.Family == KeyFamily::Number;
        signs += key.Command.Family == KeyFamily::Sign;
        // Every key lies inside the window's inner area, above the status strip.
        EXPECT_GE(key.Left, 0);
        EXPECT_LE(key.Left + KeyWidth, 5715);
        EXPECT_LE(key.Top + KeyHeight, 4680) << key.Name;
    }
    EXPECT_EQ(names.size(), 29u);
    EXPECT_EQ(numbers, 15);
    EXPECT_EQ(signs, 7);
    // No two keys overlap.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            const bool apart = keys[i].Left + KeyWidth <= keys[j].Left ||
                               keys[j].Left + KeyWidth <= keys[i].Left ||
                               keys[i].Top + KeyHeight <= keys[j].Top ||
                               keys[j].Top + KeyHeight <= keys[i].Top;
            EXPECT_TRUE(apart) << keys[i].Name << " " << keys[j].Name;
        }
}

TEST(Keypad, TooltipsAnnounceTheKeyboardMap) {
    // Each key whose tooltip names a character is the key that character maps to.
    for (const KeyDef& key : Keypad()) {
        std::string tip = key.Tooltip;
        const std::string marker = "(Keyboard = ";
        std::size_t at = tip.find(marker);
        if (at == std::string::npos)
            continue;
        std::string named = tip.substr(at + marker.size());
        named.pop_back(); // ")"
        char32_t c = named == "Backspace" ? 8 : named == "Enter" ? 13 : char32_t(named[0]);
        EXPECT_EQ(MapCharacter(c), key.Command) << key.Name;
        if (named.size() == 6) { // "x or X"
            EXPECT_EQ(MapCharacter(char32_t(named[5])), key.Command) << key.Name;
        }
    }
}

} // namespace
} // namespace quorvane::ui
