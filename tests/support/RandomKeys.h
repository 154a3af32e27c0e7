#pragma once

#include "engine/CalcEngine.h"
#include "support/FakeWindow.h"
#include "support/KeyScript.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// What the driver does next: press a key, undo, redo, or paste its own copy of the tape as it
// is or damaged.
enum class Act : std::uint8_t { Press, Undo, Redo, PasteCopy, PasteDamaged, Correct };

// One action; for Approx. also the answer of the margin dialog, for a damaged paste the seed
// of the damage.
struct Action {
    Action(Key k = Key::D0, bool marginOk = true, std::string marginText = {})
        : K(k), MarginOk(marginOk), MarginText(std::move(marginText)) {}
    static Action Other(Act what, std::uint32_t damage = 0) {
        Action a;
        a.What = what;
        a.Damage = damage;
        return a;
    }
    Act What = Act::Press;
    Key K;
    bool MarginOk;
    std::string MarginText; // zero to two digits
    std::uint32_t Damage = 0;
};

// Random actions. `weights` favour some keys: 29 values leave out undo, redo, paste and
// correction, 34 weigh undo, redo, the paste of the copy, the damaged paste and a random
// correction after the keys; empty means every key alike, with each of those as often as a key.
std::vector<Action> RandomActions(std::uint64_t seed, std::size_t count,
                                  const std::vector<int>& weights = {});

// The actions as a script: keys as Type() reads them, then "Undo", "Redo", "Paste",
// "Paste~seed" for a damaged paste and "Correct~seed" for a random correction.
std::string Describe(const std::vector<Action>& actions);

// A copy of a tape with one to three random changes: characters deleted, inserted or replaced,
// lines doubled, dropped or swapped, the end cut off.
std::string Damage(std::string text, std::uint32_t seed);

// The first rule that the state breaks, if any: the tape's shape, its number texts and the
// memory's, the tape limit, no error left set, no solution still marked after it was shown.
// With `full` false only the current entry of the tape is checked.
std::optional<std::string> ProblemIn(const CalcState& state, bool full);

// A correction that a user could make to the tape: an entry they typed, chosen by the seed,
// and a new number (exact, approximate or a range, negative at times) or sign for it. Nothing
// when the tape holds no such entry.
struct Correction {
    std::size_t Index = 0;
    CalcEntry Replacement;
};
std::optional<Correction> RandomCorrection(const CalcState& state, std::uint32_t seed);

// The oracle for a correction of the entry at `from`: the tape `entries` typed anew on a fresh
// calculator, numbers pasted as the tape shows them, signs pressed, "=" pressed where the tape
// has one; the solutions after `from` are left to the calculator, the ones before it are the
// tape's own, pasted over the calculator's. Gives the tape as it shows once shown (every
// solution on one line), or the first message.
struct TypedAnew {
    std::string Tape;
    std::optional<Message> Failure;
    bool Typeable = true; // false for a pasted tape that no keys could type
};
TypedAnew TypeAnew(const std::vector<CalcEntry>& entries, std::size_t from);

// Presses keys on a fresh calculator and checks after every action what must always hold: the
// tape's shape, its number texts and the memory's, the tape limit, the display text (against
// a full rendering) and that every message shown is one the calculator may show. It also
// keeps the states the history must give back: an undo returns exactly the earlier state, a
// redo the later one, an action that changes nothing records no step, a paste of the tape's
// own copy shows the same text again, and a refused paste changes nothing.
class KeyDriver {
public:
    explicit KeyDriver(std::size_t historyBudget = History::DefaultBudget);
    // The first broken rule, if any.
    std::optional<std::string> Press(const Action& action);
    // Runs the actions; the index and description of the first failure, if any. With
    // `fullCheckEvery` above 1, the costly whole-tape checks run only on every n-th key.
    std::optional<std::pair<std::size_t, std::string>> Run(const std::vector<Action>& actions,
                                                           std::size_t fullCheckEvery = 1);

    const CalcEngine& Calc() const { return calc_; }
    const FakeWindow& Window() const { return window_; }
    std::size_t Messages() const { return window_.Messages.size(); }
    std::size_t Solutions() const { return solutions_; }
    std::size_t LongestTape() const { return longest_; }
    std::size_t Undos() const { return undos_; }
    std::size_t Pastes() const { return pastes_; }
    std::size_t Corrections() const { return corrections_; }
    // Pastes a text as the main window pastes the clipboard's, with every check.
    std::optional<std::string> PasteText(const std::string& text);

private:
    struct CheckingWindow : FakeWindow {
        bool CheckDisplay = true;
        std::string Problem;
        void Show(const CalcState& state, const ShowParts& parts) override;
        void ShowMessage(quorvane::Message message) override;
    };
    std::optional<std::string> CheckCorrection(std::uint32_t seed);
    std::optional<std::string> CheckHistory(const CalcState& before, std::size_t stepsBefore,
                                            std::size_t undoBefore, bool mayChange);

    CheckingWindow window_;
    CalcEngine calc_;
    std::size_t solutions_ = 0;
    std::size_t longest_ = 1;
    std::size_t undos_ = 0;
    std::size_t pastes_ = 0;
    std::size_t corrections_ = 0;
    // The states at history positions [Steps() + 1 - size, Steps()], the newest few only.
    std::deque<CalcState> states_;
};

// Shortens a failing run: drops chunks of actions while `fails` still holds (by default: the
// key driver finds a broken rule).
using FailTest = std::function<bool(const std::vector<Action>&)>;
std::vector<Action> Shrink(std::vector<Action> actions, const FailTest& fails = {});

} // namespace quorvane::testing
