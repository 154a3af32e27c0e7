/*
 * Drives the calculator with random actions and checks it after each one. RandomActions draws
 * weighted keys and other acts, and Describe writes them as a KeyScript for Type to replay.
 * KeyDriver runs actions on a CheckingWindow, keeps recent whole states to check undo and redo
 * against, checks invariants through ProblemIn, and checks each correction against TypeAnew, which
 * types the corrected tape on a fresh calculator. Damage mutates pasted text, and Shrink cuts a
 * failing action list down while it still fails.
 */
#include "support/RandomKeys.h"

#include "presentation/Messages.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"

#include <algorithm>
#include <random>

namespace quorvane::testing {
namespace {

// Stored number texts are "0" or start with '0' followed by more: "012" passes, while "12" and ""
// fail.
bool IsNumberText(const std::string& text) {
    return text == "0" || (text.size() > 1 && text[0] == '0');
}

// The messages expected in normal use. CheckingWindow treats any other message as a problem.
bool IsAllowedMessage(const std::string& text) {
    for (const char* allowed :
         {messages::DivisionByZero, messages::NoDigits, messages::TooLarge, messages::TapeFull,
          messages::OnlyNumberSaved, messages::NothingToPaste})
        if (text == allowed)
            return true;
    return false;
}

// The number of lines the tape's entries imply: one each, five for a fresh range solution.
std::size_t ExpectedLines(const std::vector<CalcEntry>& entries) {
    // Only an entry at an even index above zero that is a range and marked as a solution takes
    // five lines. Index 0 never does, as the rendering tests show.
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
    // Every key alike, and each of undo, redo and the two pastes as often as one key.
    std::vector<int> w = weights.empty() ? std::vector<int>(KeyCount + 5, 1) : weights;
    // A weight vector longer than KeyCount lets indices from KeyCount upward stand for the other
    // acts.
    std::discrete_distribution<int> pick(w.begin(), w.end());
    std::vector<Action> actions(count);
    for (Action& a : actions) {
        const int k = pick(random);
        // Index KeyCount maps to Act value 1, the next to 2, and so on. Each carries a random
        // 32-bit seed, used by damaged pastes and corrections.
        if (k >= KeyCount) {
            a = Action::Other(static_cast<Act>(k - KeyCount + 1),
                              static_cast<std::uint32_t>(random()));
            continue;
        }
        a.K = static_cast<Key>(k);
        if (a.K != Key::Approx)
            continue;
        // Approx answers OK three times in four, with zero to two random digits. Zero digits tests
        // OK with an empty box.
        a.MarginOk = random() % 4 != 0;
        const int digits = static_cast<int>(random() % 3);
        for (int d = 0; d < digits; ++d)
            a.MarginText += static_cast<char>('0' + random() % 10);
    }
    return actions;
}

// Writes one token per action, separated by blanks, in the form Type reads back.
std::string Describe(const std::vector<Action>& actions) {
    std::string script;
    for (const Action& a : actions) {
        if (!script.empty())
            script += ' ';
        switch (a.What) {
        case Act::Press:
            if (a.K == Key::Approx)
                script += "A:" + (a.MarginOk ? a.MarginText : std::string("cancel"));
            else
                script += TokenOf(a.K);
            break;
        case Act::Undo:
            script += "Undo";
            break;
        case Act::Redo:
            script += "Redo";
            break;
        case Act::PasteCopy:
            script += "Paste";
            break;
        case Act::PasteDamaged:
            script += "Paste~" + std::to_string(a.Damage);
            break;
        case Act::Correct:
            script += "Correct~" + std::to_string(a.Damage);
            break;
        }
    }
    return script;
}

namespace {

// Builds "0", an optional "-" one time in five, then 1 to 999, and a decimal ".1" to ".9" one time
// in three, for example "0-37.4". The value is never zero.
std::string RandomNumberText(std::mt19937& random) {
    std::string text = "0";
    if (random() % 5 == 0)
        text += '-';
    text += std::to_string(1 + random() % 999);
    if (random() % 3 == 0)
        text += "." + std::to_string(1 + random() % 9);
    return text;
}

} // namespace

std::optional<Correction> RandomCorrection(const CalcState& state, std::uint32_t seed) {
    std::vector<std::size_t> typed;
    for (std::size_t i = 0; i < state.Entries.size(); ++i)
        if (IsCorrectable(state, i))
            typed.push_back(i);
    if (typed.empty())
        return std::nullopt;
    std::mt19937 random(seed);
    Correction c;
    c.Index = typed[random() % typed.size()];
    c.Replacement = FreshEntry();
    if (!CalcState::IsNumberSlot(static_cast<int>(c.Index))) {
        c.Replacement.Sign = "+-*/"[random() % 4];
        c.Replacement.Definitely = random() % 3 != 0;
        return c;
    }
    c.Replacement.XText = RandomNumberText(random);
    switch (random() % 3) {
    case 0:
        break;
    case 1:
        c.Replacement.Exactly = false;
        c.Replacement.Margin = static_cast<std::int16_t>(1 + random() % 99);
        break;
    default:
        c.Replacement.Exactly = false;
        c.Replacement.Between = true;
        // Divisors whose range holds zero come up now and then.
        c.Replacement.YText = random() % 4 == 0 ? "0" : RandomNumberText(random);
        break;
    }
    return c;
}

// Replays entries on a fresh calculator, stopping at the first message. Numbers are pasted as
// their rendered text, and signs are pressed as keys followed by Possibly when not definite.
// `from` is the corrected index: solutions after it are skipped, since the calculator computes
// those itself. The result is the rendered tape with solution marks cleared, or Typeable false for
// an "=" that no key can reproduce.
TypedAnew TypeAnew(const std::vector<CalcEntry>& entries, std::size_t from) {
    FakeWindow window;
    CalcEngine calc(window);
    calc.Load();
    for (std::size_t i = 0; i < entries.size() && window.Messages.empty(); ++i) {
        const CalcEntry& e = entries[i];
        if (CalcState::IsNumberSlot(static_cast<int>(i))) {
            if (i > from && entries[i - 1].Sign == '=')
                continue; // the calculator works the solution out itself
            std::string shown;
            AppendNumberText(shown, e, true);
            if (shown.empty()) {
                // "." and zeros show as nothing, which no paste reads: typed instead.
                calc.Press(Key::Point);
                // For the stored text "0.00" this presses Point and then D0 twice, once for each
                // character after the leading "0.".
                for (std::size_t z = 2; z < e.XText.size(); ++z)
                    calc.Press(Key::D0);
                continue;
            }
            calc.Paste(ReadPastedText(shown));
            continue;
        }
        if (e.Sign == '=') {
            // A pasted tape may hold an "=" after a lone number, which no key can type.
            const std::size_t before = calc.State().Entries.size();
            calc.Press(Key::Equals);
            // An "=" that added no entry and showed no message cannot be typed. The caller then
            // accepts whatever the engine did.
            if (window.Messages.empty() && calc.State().Entries.size() == before) {
                TypedAnew untypeable;
                untypeable.Typeable = false;
                return untypeable;
            }
            // An "=" whose solution was taken off again by CE.
            if (i + 1 == entries.size() && window.Messages.empty())
                calc.Press(Key::CE);
            // A solution before the corrected entry stays as it stands on the tape, typed-over
            // digits and all: the tape's number is pasted over it.
            continue;
        }
        switch (e.Sign) {
        case '+':
            calc.Press(Key::Plus);
            break;
        case '-':
            calc.Press(Key::Minus);
            break;
        case '*':
            calc.Press(Key::Times);
            break;
        default:
            calc.Press(Key::Divide);
            break;
        }
        if (!e.Definitely)
            calc.Press(Key::Possibly);
    }
    TypedAnew result;
    if (!window.Messages.empty())
        result.Failure = window.Messages.front().Id;
    std::vector<CalcEntry> shown = calc.State().Entries;
    // Clearing the marks renders each solution in its one-line form, as the tape shows it once the
    // solution has been shown.
    for (CalcEntry& e : shown)
        e.Solution = false;
    result.Tape = BuildDisplayText(shown);
    return result;
}

// Applies one to three random edits. Each edit deletes, inserts or replaces one character from
// `pieces`, doubles or drops the line holding the chosen position, or cuts the text off there. On
// an empty text the position is 0, and the edits that need a character do nothing.
std::string Damage(std::string text, std::uint32_t seed) {
    std::mt19937 random(seed);
    static constexpr std::string_view pieces =
        "0123456789.,-+*/=E \r\nLOWHIAVG:BetweenandPossibly()%";
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int c = 0; c < changes; ++c) {
        const std::size_t at = text.empty() ? 0 : random() % text.size();
        const char piece = pieces[random() % pieces.size()];
        // The line runs from just after the last '\n' at or before `at` to the next '\n', or to
        // the end of the text.
        const std::size_t lineStart =
            text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
        std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        switch (random() % 6) {
        case 0:
            if (!text.empty())
                text.erase(at, 1);
            break;
        case 1:
            text.insert(at, 1, piece);
            break;
        case 2:
            if (!text.empty())
                text[at] = piece;
            break;
        case 3: // the line doubled
            text.insert(lineStart, text.substr(lineStart, lineEnd - lineStart) + "\r\n");
            break;
        case 4: // the line dropped, with its break
            // The min covers a last line with no break after it, where lineEnd + 1 would pass the
            // end.
            text.erase(lineStart, std::min(text.size(), lineEnd + 1) - lineStart);
            break;
        default:
            text.resize(at);
            break;
        }
    }
    return text;
}

// Records only the first problem. The caret is checked on every tape refresh, and the full-render
// comparison and line count only when CheckDisplay is set.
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
    // Lines are counted as the '\n' characters plus one, so "a\r\nb" has two.
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (lines != ExpectedLines(state.Entries))
        Problem = "display text has " + std::to_string(lines) + " lines, the entries imply " +
                  std::to_string(ExpectedLines(state.Entries));
}

void KeyDriver::CheckingWindow::ShowMessage(quorvane::Message message) {
    FakeWindow::ShowMessage(message);
    if (!IsAllowedMessage(Messages.back().Text) && Problem.empty())
        Problem = "unexpected message: " + Messages.back().Text;
}

namespace {

// The history is checked against whole copies of the state while the tape is this short.
constexpr std::size_t ModelledTape = 1000;
constexpr std::size_t ModelledStates = 64;

} // namespace

// states_ starts with the loaded state as history position 0.
KeyDriver::KeyDriver(std::size_t historyBudget) : calc_(window_, historyBudget) {
    calc_.Load();
    states_.push_back(calc_.State());
}

// Checks invariants of the state. The tape is not empty, its last index is the current index, it
// holds at most MaxEntries, and CalcError is clear. Memory and entry texts must be in stored
// number form. Odd entries must be signs and not ranges, and even entries not both exact and a
// range. No solution mark may remain. With `full` false, only the last entry is checked.
std::optional<std::string> ProblemIn(const CalcState& state, bool full) {
    const auto& entries = state.Entries;
    if (entries.empty())
        return "the tape is empty";
    if (static_cast<int>(entries.size()) - 1 != state.CurrentIndex)
        return "the last index is not the current index";
    if (static_cast<int>(entries.size()) > CalcState::MaxEntries)
        return "the tape holds more than 32,768 entries";
    if (state.CalcError)
        return "CalcError left set";
    for (const std::string* t : {&state.MemoryEntry.XText, &state.MemoryEntry.YText})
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

// An unchanged state must record no step. A change must become the newest step, with the undo
// position at the top and at most one past its old value. Then states_ is cut back to the position
// undoBefore and the new state appended. base is the history position of states_.front(): with
// stepsBefore 10 and four held states it is 7, and undoBefore 9 keeps positions 7 to 9 before the
// new state becomes 10.
std::optional<std::string> KeyDriver::CheckHistory(const CalcState& before, std::size_t stepsBefore,
                                                   std::size_t undoBefore, bool mayChange) {
    const History& history = calc_.Steps();
    const bool changed = !(calc_.State() == before);
    if (!changed) {
        if (history.Steps() != stepsBefore || history.UndoSteps() != undoBefore)
            return "a step was recorded for an action that changed nothing";
        return std::nullopt;
    }
    if (!mayChange)
        return "a refused paste changed the state";
    if (history.UndoSteps() != history.Steps() || history.Steps() > undoBefore + 1)
        return "a change was not recorded as the newest step";
    // The states after undoBefore are gone; the new one follows it.
    const std::size_t base = stepsBefore + 1 - states_.size();
    // When the undo position lies before every held state, all of them are dropped.
    states_.resize(undoBefore >= base ? undoBefore - base + 1 : 0);
    states_.push_back(calc_.State());
    // Trimmed to ModelledStates and to no more than the history holds, since the history may drop
    // old steps to stay within its budget.
    while (states_.size() > ModelledStates || states_.size() > history.Steps() + 1)
        states_.pop_front();
    return std::nullopt;
}

// A refused correction must match the failure message that typing it anew shows, and must change
// nothing. An accepted one must render the same tape as the replay and then pass the history
// check. When the replay cannot type the tape, either outcome is accepted.
std::optional<std::string> KeyDriver::CheckCorrection(std::uint32_t seed) {
    const CalcState before = calc_.State();
    const std::optional<Correction> c = RandomCorrection(before, seed);
    if (!c)
        return std::nullopt;
    const std::size_t steps = calc_.Steps().Steps();
    const std::size_t undo = calc_.Steps().UndoSteps();
    const std::size_t messages = window_.Messages.size();
    const bool accepted = calc_.Correct(c->Index, c->Replacement);
    ++corrections_;
    if (!window_.Problem.empty())
        return window_.Problem;

    std::vector<CalcEntry> corrected = before.Entries;
    corrected[c->Index] = c->Replacement;
    // Passing the corrected index keeps solutions before it as they stand on the tape.
    const TypedAnew oracle = TypeAnew(corrected, c->Index);
    const std::string where = "correcting entry " + std::to_string(c->Index) + ": ";
    if (!accepted) {
        if (!oracle.Typeable)
            return std::nullopt;
        if (window_.Messages.size() != messages + 1 || !oracle.Failure ||
            window_.Messages.back().Id != *oracle.Failure)
            return where + "refused, but typing it anew gives no such message";
        if (!(calc_.State() == before) || calc_.Steps().Steps() != steps)
            return where + "a refused correction changed something";
        return std::nullopt;
    }
    if (!oracle.Typeable)
        return CheckHistory(before, steps, undo, true);
    if (oracle.Failure)
        return where +
               "accepted, but typing it anew shows: " + std::string(MessageText(*oracle.Failure)) +
               "\n" + window_.TapeText;
    // Both as they show once shown: a fresh solution's five lines are a matter of the moment.
    if (BuildDisplayText(calc_.State().Entries) != oracle.Tape)
        return where + "the tape differs from the calculation typed anew:\n" +
               BuildDisplayText(calc_.State().Entries) + "\n-- typed anew --\n" + oracle.Tape;
    return CheckHistory(before, steps, undo, true);
}

std::optional<std::string> KeyDriver::PasteText(const std::string& text) {
    // Above ModelledTape entries no copy of the state is taken, and the held states are dropped
    // afterwards.
    const bool model = calc_.State().Entries.size() <= ModelledTape;
    const CalcState before = model ? calc_.State() : CalcState{};
    const std::size_t steps = calc_.Steps().Steps();
    const std::size_t undo = calc_.Steps().UndoSteps();
    const std::size_t messages = window_.Messages.size();
    calc_.Paste(ReadPastedText(text));
    ++pastes_;
    if (!window_.Problem.empty())
        return window_.Problem;
    // A new message means the paste was refused, and then no step may be recorded.
    const bool refused = window_.Messages.size() != messages;
    if (refused && (calc_.Steps().Steps() != steps || calc_.Steps().UndoSteps() != undo))
        return "a refused paste recorded a step";
    if (model)
        return CheckHistory(before, steps, undo, !refused);
    states_.clear();
    return std::nullopt;
}

// Performs one action and returns the first problem found: the window's recorded problem first,
// then the action's own check, then ProblemIn over the resulting state.
std::optional<std::string> KeyDriver::Press(const Action& action) {
    const bool model = calc_.State().Entries.size() <= ModelledTape;
    const CalcState before = model ? calc_.State() : CalcState{};
    const std::size_t steps = calc_.Steps().Steps();
    const std::size_t undo = calc_.Steps().UndoSteps();
    // The history position of states_.front(), clamped so it cannot wrap below zero when more
    // states are held than steps + 1.
    const std::size_t base = steps + 1 - std::min(states_.size(), steps + 1);
    // The state at history position i, where the driver still holds it.
    auto expectState = [&](std::size_t i, const char* what) -> std::optional<std::string> {
        if (!model || states_.empty() || i < base || i - base >= states_.size())
            return std::nullopt;
        if (!(calc_.State() == states_[i - base]))
            return std::string(what) + " did not give back the state of step " + std::to_string(i);
        return std::nullopt;
    };

    std::optional<std::string> problem;
    switch (action.What) {
    case Act::Press: {
        // Exactly one answer is queued. A key that opens no dialog leaves it unused, and the queue
        // is cleared before the next press.
        window_.MarginAnswers.clear();
        if (action.MarginOk)
            window_.MarginAnswers.push_back(action.MarginText);
        else
            window_.MarginAnswers.push_back(std::nullopt);
        const std::size_t length = calc_.State().Entries.size();
        testing::Press(calc_, action.K);
        // An "=" that added two entries, the sign and its solution, is counted as a solution.
        if (action.K == Key::Equals && calc_.State().Entries.size() == length + 2)
            ++solutions_;
        if (window_.Problem.empty() && model)
            problem = CheckHistory(before, steps, undo, true);
        break;
    }
    case Act::Undo:
        ++undos_;
        // Undo's return says whether there was a step, which must match undo > 0. The state must
        // then equal the held state one position back.
        if (calc_.Undo() != (undo > 0))
            problem = "undo answered wrongly whether there was a step";
        else if (undo > 0)
            problem = expectState(undo - 1, "undo");
        else if (model && !(calc_.State() == before))
            problem = "undo with nothing to undo changed the state";
        break;
    case Act::Redo:
        if (calc_.Redo() != (undo < steps))
            problem = "redo answered wrongly whether there was a step";
        else if (undo < steps)
            problem = expectState(undo + 1, "redo");
        else if (model && !(calc_.State() == before))
            problem = "redo with nothing to redo changed the state";
        break;
    case Act::PasteCopy: {
        // Copy takes the box's text; before the first refresh that is its initial text.
        const std::string copy = window_.TapeText;
        // Before the first refresh the box holds its initial text, so the pasted result is not
        // expected to show that same text again.
        const bool initial = window_.Refreshes == 0;
        problem = PasteText(copy);
        if (!problem && !initial && window_.TapeText != copy)
            problem = "a paste of the tape's own copy shows another text";
        break;
    }
    case Act::PasteDamaged:
        problem = PasteText(Damage(window_.TapeText, action.Damage));
        break;
    case Act::Correct:
        if (model)
            problem = CheckCorrection(action.Damage);
        break;
    }
    // Undo and redo only move within the history, so the step count must not change.
    if (!problem && (action.What == Act::Undo || action.What == Act::Redo) &&
        calc_.Steps().Steps() != steps)
        problem = "an undo or redo dropped a step";
    // After every action the history's bytes must stay within its budget.
    if (!problem && calc_.Steps().Bytes() > calc_.Steps().Budget())
        problem = "the history is over its budget";
    if (!model)
        states_.clear();
    longest_ = std::max(longest_, calc_.State().Entries.size());
    if (!window_.Problem.empty())
        return window_.Problem;
    if (problem)
        return problem;
    return ProblemIn(calc_.State(), window_.CheckDisplay);
}

// Sets CheckDisplay on every fullCheckEvery-th action, or on every action when that is 0 or 1.
// Returns the index and message of the first failure.
std::optional<std::pair<std::size_t, std::string>>
KeyDriver::Run(const std::vector<Action>& actions, std::size_t fullCheckEvery) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        window_.CheckDisplay = fullCheckEvery <= 1 || i % fullCheckEvery == 0;
        if (std::optional<std::string> problem = Press(actions[i]))
            return std::make_pair(i, *problem);
    }
    return std::nullopt;
}

// Without a custom test, the list is first cut right after the first failure. Then chunks of half,
// a quarter and so on down to single actions are removed wherever the list still fails without
// them. The list is never left empty. With 8 actions the chunks tried are 4, 2 and 1.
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
        // start does not advance after a removal, since the next chunk now begins there.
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
