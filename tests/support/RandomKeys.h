#pragma once

#include "engine/CalcEngine.h"
#include "support/FakeWindow.h"
#include "support/KeyScript.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// One press of a key; for Approx. also the answer of the margin dialog.
struct Action {
    Action(Key k = Key::D0, bool marginOk = true, std::string marginText = {})
        : K(k), MarginOk(marginOk), MarginText(std::move(marginText)) {}
    Key K;
    bool MarginOk;
    std::string MarginText; // zero to two digits
};

// Random presses of the 29 keys. `weights` (29 values) favour some keys; empty means alike.
std::vector<Action> RandomActions(std::uint64_t seed, std::size_t count,
                                  const std::vector<int>& weights = {});

// The actions as a key script of the kind Type() reads.
std::string Describe(const std::vector<Action>& actions);

// Presses keys on a fresh calculator and checks after every key what must always hold: the
// tape's shape, its number texts and the memory's, the tape limit, the display text (against
// a full rendering) and that every message shown is one the calculator may show.
class KeyDriver {
public:
    KeyDriver();
    // The first broken rule, if any.
    std::optional<std::string> Press(const Action& action);
    // Runs the actions; the index and description of the first failure, if any. With
    // `fullCheckEvery` above 1, the costly whole-tape checks run only on every n-th key.
    std::optional<std::pair<std::size_t, std::string>> Run(const std::vector<Action>& actions,
                                                           std::size_t fullCheckEvery = 1);

    CalcEngine& Calc() { return calc_; }
    std::size_t Messages() const { return window_.Messages.size(); }
    std::size_t Solutions() const { return solutions_; }
    std::size_t LongestTape() const { return longest_; }

private:
    struct CheckingWindow : FakeWindow {
        bool CheckDisplay = true;
        std::string Problem;
        void Show(const CalcState& state, const ShowParts& parts) override;
        MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) override;
    };
    std::optional<std::string> CheckState(bool full) const;

    CheckingWindow window_;
    CalcEngine calc_;
    std::size_t solutions_ = 0;
    std::size_t longest_ = 1;
};

// Shortens a failing run: drops chunks of actions while `fails` still holds (by default: the
// key driver finds a broken rule).
using FailTest = std::function<bool(const std::vector<Action>&)>;
std::vector<Action> Shrink(std::vector<Action> actions, const FailTest& fails = {});

} // namespace quorvane::testing
