#include "tests/support/KeyScript.h"

#include <stdexcept>

namespace quorvane::testing {

void Press(Calculator& calculator, Key key) {
    const int k = static_cast<int>(key);
    if (k <= static_cast<int>(Key::And)) {
        calculator.NumberKey(k);
        return;
    }
    if (k <= static_cast<int>(Key::Equals)) {
        calculator.SignKey(k - static_cast<int>(Key::Definitely));
        return;
    }
    switch (key) {
    case Key::Back:
        calculator.Backspace();
        break;
    case Key::CE:
        calculator.ClearCurrent();
        break;
    case Key::C:
        calculator.ClearCalculation();
        break;
    case Key::MS:
        calculator.MemorySave();
        break;
    case Key::MR:
        calculator.MemoryReturn();
        break;
    case Key::MPlus:
        calculator.MemoryAdd();
        break;
    case Key::MC:
        calculator.MemoryClear();
        break;
    default:
        break;
    }
}

void Type(Calculator& calculator, FakeWindow& window, std::string_view script) {
    struct Named {
        std::string_view Name;
        Key K;
    };
    static constexpr Named names[] = {
        {"E", Key::Exactly},    {"A", Key::Approx},   {"B", Key::Between}, {"N", Key::And},
        {"D", Key::Definitely}, {"P", Key::Possibly}, {"+", Key::Plus},    {"-", Key::Minus},
        {"*", Key::Times},      {"/", Key::Divide},   {"=", Key::Equals},  {"Back", Key::Back},
        {"CE", Key::CE},        {"C", Key::C},        {"MS", Key::MS},     {"MR", Key::MR},
        {"M+", Key::MPlus},     {"MC", Key::MC},
    };
    std::size_t pos = 0;
    while (pos < script.size()) {
        std::size_t end = script.find(' ', pos);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view token = script.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty())
            continue;
        if (token.find_first_not_of("0123456789.") == std::string_view::npos) {
            for (char c : token)
                Press(calculator, c == '.' ? Key::Point : static_cast<Key>(c - '0'));
            continue;
        }
        if (token.starts_with("A:")) {
            std::string_view answer = token.substr(2);
            if (answer == "cancel")
                window.MarginAnswers.push_back(std::nullopt);
            else
                window.MarginAnswers.push_back(std::string(answer));
            Press(calculator, Key::Approx);
            continue;
        }
        bool found = false;
        for (const Named& n : names) {
            if (n.Name == token) {
                Press(calculator, n.K);
                found = true;
                break;
            }
        }
        if (!found)
            throw std::invalid_argument("unknown key in script: " + std::string(token));
    }
}

} // namespace quorvane::testing
