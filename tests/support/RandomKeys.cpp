#include "support/RandomKeys.h"

#include "engine/Messages.h"
#include "presentation/TapeRender.h"

#include <algorithm>
#include <random>

namespace quorvane::testing {
namespace {

bool IsNumberText(const std::string& text) {
    return text == "0" || (text.size() > 1 && text[0] == '0');
}

bool IsAllowedMessage(const std::string& text) {
    for (const char* allowed : {messages::DivisionByZero, messages::NoDigits, messages::TooLarge,
                                messages::TapeFull, messages::OnlyNumberSaved})
        if (text == allowed)
            return true;
    return false;
}

// The number of lines the tape's entries imply: one each, five for a fresh range solution.
std::size_t ExpectedLines(const std::vector<CalcEntry>& entries) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CalcEntry& e = entries[i];
        lines += (i > 0 && i % 2 == 0 && e.Between && e.Solution) ? 5 : 1;
    }
    return lines;
}

} // namespace

std::vector<Action> RandomActions(std::uint64_t seed, std::size_t count,
                                  const std::vector<int>& weights) {
    std::mt19937_64 random(seed);
    std::vector<int> w = weights.empty() ? std::vector<int>(KeyCount, 1) : weights;
    std::discrete_distribution<int> key(w.begin(), w.end());
    std::vector<Action> actions(count);
    for (Action& a : actions) {
        a.K = static_cast<Key>(key(random));
        if (a.K != Key::Approx)
            continue;
        a.MarginOk = random() % 4 != 0;
        const int digits = static_cast<int>(random() % 3);
        for (int d = 0; d < digits; ++d)
            a.MarginText += static_cast<char>('0' + random() % 10);
    }
    return actions;
}

std::string Describe(const std::vector<Action>& actions) {
    std::string script;
    for (const Action& a : actions) {
        if (!script.empty())
            script += ' ';
        if (a.K == Key::Approx)
            script += "A:" + (a.MarginOk ? a.MarginText : std::string("cancel"));
        else
            script += TokenOf(a.K);
    }
    return script;
}

void KeyDriver::CheckingWindow::Show(const CalcState& state, const ShowParts& parts) {
    FakeWindow::Show(state, parts);
    if (!parts.Tape)
        return;
    const std::string& text = TapeText;
    if (Caret != text.size() && Problem.empty())
        Problem = "caret not at the end";
    if (!CheckDisplay || !Problem.empty())
        return;
    // Compared before the engine clears a fresh solution's mark, as the user sees it.
    if (text != BuildDisplayText(state.Entries))
        Problem = "display text differs from a full rendering";
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (lines != ExpectedLines(state.Entries))
        Problem = "display text has " + std::to_string(lines) + " lines, the entries imply " +
                  std::to_string(ExpectedLines(state.Entries));
}

MessageAnswer KeyDriver::CheckingWindow::ShowMessage(const std::string& text,
                                                     MessageButtons buttons) {
    if (!IsAllowedMessage(text) && Problem.empty())
        Problem = "unexpected message: " + text;
    return FakeWindow::ShowMessage(text, buttons);
}

KeyDriver::KeyDriver() : calc_(window_) {
    calc_.Load();
}

std::optional<std::string> KeyDriver::CheckState(bool full) const {
    const auto& entries = calc_.Entries;
    if (entries.empty())
        return "the tape is empty";
    if (static_cast<int>(entries.size()) - 1 != calc_.CurrentIndex)
        return "the last index is not the current index";
    if (static_cast<int>(entries.size()) > CalcState::MaxEntries)
        return "the tape holds more than 32,768 entries";
    if (calc_.CalcError)
        return "CalcError left set";
    for (const std::string* t : {&calc_.MemoryEntry.XText, &calc_.MemoryEntry.YText})
        if (!IsNumberText(*t))
            return "memory holds the number text '" + *t + "'";
    // The current entry is checked on every key, the whole tape when asked.
    const std::size_t from = full ? 0 : entries.size() - 1;
    for (std::size_t i = from; i < entries.size(); ++i) {
        const CalcEntry& e = entries[i];
        if (i % 2 == 1) {
            if (std::string_view("+-*/=").find(e.Sign) == std::string_view::npos || e.Sign == 0)
                return "entry " + std::to_string(i) + " is no sign";
            if (e.Between)
                return "sign " + std::to_string(i) + " is a range";
        } else if (e.Exactly && e.Between) {
            return "number " + std::to_string(i) + " is exact and a range";
        }
        if (!IsNumberText(e.XText) || !IsNumberText(e.YText))
            return "entry " + std::to_string(i) + " holds the texts '" + e.XText + "', '" +
                   e.YText + "'";
        if (e.Solution)
            return "solution " + std::to_string(i) + " is still marked after it was shown";
    }
    return std::nullopt;
}

std::optional<std::string> KeyDriver::Press(const Action& action) {
    window_.MarginAnswers.clear();
    if (action.MarginOk)
        window_.MarginAnswers.push_back(action.MarginText);
    else
        window_.MarginAnswers.push_back(std::nullopt);
    const std::size_t before = calc_.Entries.size();
    testing::Press(calc_, action.K);
    if (action.K == Key::Equals && calc_.Entries.size() == before + 2)
        ++solutions_;
    longest_ = std::max(longest_, calc_.Entries.size());
    if (!window_.Problem.empty())
        return window_.Problem;
    return CheckState(window_.CheckDisplay);
}

std::optional<std::pair<std::size_t, std::string>>
KeyDriver::Run(const std::vector<Action>& actions, std::size_t fullCheckEvery) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        window_.CheckDisplay = fullCheckEvery <= 1 || i % fullCheckEvery == 0;
        if (std::optional<std::string> problem = Press(actions[i]))
            return std::make_pair(i, *problem);
    }
    return std::nullopt;
}

std::vector<Action> Shrink(std::vector<Action> actions, const FailTest& failTest) {
    const FailTest fails = failTest ? failTest : [](const std::vector<Action>& candidate) {
        KeyDriver driver;
        return driver.Run(candidate).has_value();
    };
    if (!failTest) {
        // Nothing after the first failure matters.
        KeyDriver driver;
        if (auto failure = driver.Run(actions))
            actions.resize(failure->first + 1);
    }
    for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= actions.size();) {
            std::vector<Action> candidate = actions;
            candidate.erase(candidate.begin() + static_cast<long>(start),
                            candidate.begin() + static_cast<long>(start + chunk));
            if (!candidate.empty() && fails(candidate))
                actions = std::move(candidate);
            else
                start += chunk;
        }
        if (chunk == 1)
            break;
    }
    return actions;
}

} // namespace quorvane::testing
