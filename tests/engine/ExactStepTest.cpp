#include "SwingTracks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quorvane::swing {
namespace {

// One value of a group: a decimal and the double nearest to it, as the fold holds it.
struct Value {
    Decimal Exact;
    double Held = 0.0;
};

// The exact decimal result of the step on X, as the lemma has it: X op C, with "/" multiplying
// by the reciprocal that ends.
std::optional<Decimal> ExactResult(char op, const Decimal& x, const Decimal& c) {
    switch (op) {
    case '+':
        return Add(x, c);
    case '-':
        return Add(x, Negated(c));
    case '*':
        return Multiply(x, c);
    default:
        if (const auto reciprocal = Reciprocal(c))
            return Multiply(x, *reciprocal);
        return std::nullopt;
    }
}

std::string Show(const Decimal& d) {
    return std::to_string(static_cast<long long>(d.Mantissa)) + "E" + std::to_string(d.Exponent);
}

// Random steps on random groups: typed decimals across the magnitudes, hulls that hold zero or
// come next to it, values as they join (up to 17 digits), differences that cancel, divisors
// that end and that do not. Wherever ExactStep says the step is exact, every value of the hull
// sampled (its ends, the values next to zero, values between) rounds, as the fold rounds it, to
// the double nearest its exact decimal result, which lies in the hull after the step and has no
// more places than it says.
TEST(ExactStep, WhereItSaysExactTheFoldGivesTheExactDecimal) {
    std::mt19937_64 random(53);
    auto pick = [&](std::uint64_t n) { return static_cast<int>(random() % n); };
    auto integer = [&](int digits) {
        Wide k = static_cast<Wide>(random() % static_cast<std::uint64_t>(WideTen(digits)));
        return pick(2) ? -k : k;
    };
    auto places = [&]() { return pick(4) == 0 ? pick(40) - 20 : pick(8) - 2; };
    auto normalized = [](Decimal d) {
        Normalize(d);
        return d;
    };
    auto stepNumber = [&](char op, const Decimal& groupEnd, int groupPlaces) -> Decimal {
        switch (pick(10)) {
        case 0:
            return {};
        case 1:
            return {pick(2) ? 1 : -1, 0};
        case 2: {
            static const Decimal ending[] = {{8, 0},  {25, -2}, {5, -1}, {125, -3}, {3, 0},
                                             {7, -1}, {16, 2},  {-4, 0}, {1, 300},  {1, -300}};
            return ending[pick(std::size(ending))];
        }
        case 3:
        case 4:
            if (op == '+' || op == '-') {
                // Lands next to zero: minus the group's end, give or take a few units.
                const Decimal near = normalized({pick(101) - 50, -groupPlaces});
                const auto c = Add(op == '+' ? Negated(groupEnd) : groupEnd, near);
                if (c)
                    return *c;
            }
            [[fallthrough]];
        default:
            return normalized({integer(1 + pick(pick(4) == 0 ? 15 : 6)), -places()});
        }
    };

    std::size_t exactSteps = 0;
    std::size_t checked = 0;
    std::size_t cancelling = 0;
    std::size_t byOp[4] = {};
    for (int run = 0; run < 60000; ++run) {
        // The group's values, and the hull they share.
        std::vector<Value> values;
        std::optional<int> mostPlaces;
        Wide low = 0;
        Wide high = 0;
        int p = places();
        const int kind = pick(4);
        if (kind == 2) {
            // Values as they join: a quotient's shortest decimal has up to 17 digits.
            for (int i = 0; i < 2; ++i) {
                const double v = static_cast<double>(integer(1 + pick(6))) / (1 + pick(99)) *
                                 std::pow(10.0, pick(10) - 5);
                values.push_back({*FromDouble(v), v});
                if (const auto pl = Places(values.back().Exact))
                    mostPlaces = mostPlaces ? std::max(*mostPlaces, *pl) : pl;
            }
        } else {
            const int digits = 1 + pick(15);
            low = kind == 1 ? -pick(50) * (pick(2) ? 1 : 0) : integer(digits);
            high = kind == 1 ? pick(50) : integer(digits);
            if (low > high)
                std::swap(low, high);
            // Its ends, next to zero where it holds zero, and between.
            std::vector<Wide> ks = {low, high};
            for (Wide k : {Wide{0}, Wide{1}, Wide{-1}})
                if (k >= low && k <= high)
                    ks.push_back(k);
            for (int i = 0; i < 6 && high > low; ++i)
                ks.push_back(
                    low + static_cast<Wide>(random() % static_cast<std::uint64_t>(
                                                           std::min<Wide>(high - low, INT64_MAX))));
            for (Wide k : ks) {
                const Decimal x = normalized({k, -p});
                const auto held = ToDouble(x);
                if (!held)
                    break;
                values.push_back({x, *held});
            }
            if (values.size() != ks.size())
                continue; // beyond the doubles
            if (low != 0 || high != 0)
                mostPlaces = p;
        }
        if (values.empty())
            continue;
        GroupState before;
        before.Hull = {values[0].Held, values[0].Held};
        for (const Value& v : values)
            before.Hull = {std::min(before.Hull.Low, v.Held), std::max(before.Hull.High, v.Held)};
        if (kind == 3) // as after an exact step: widened a little beyond its values
            before.Hull = {before.Hull.Low - 6e-15 * std::fabs(before.Hull.Low),
                           before.Hull.High + 6e-15 * std::fabs(before.Hull.High)};
        before.MostPlaces = mostPlaces;

        const char op = "+-*/"[pick(4)];
        const Decimal endNearZero = std::fabs(values[0].Held) < std::fabs(values[1].Held)
                                        ? values[0].Exact
                                        : values[1].Exact;
        const Decimal c = stepNumber(op, endNearZero, mostPlaces.value_or(0));
        const auto number = ToDouble(c);
        if (!number)
            continue;
        const CertainStep step{op, *number};
        const std::optional<GroupState> after = ExactStep(step, RuleOf(step), before);
        if (!after)
            continue;
        ++exactSteps;
        ++byOp[std::string_view("+-*/").find(op)];
        const double addend = op == '+' ? *number : -*number;
        if ((op == '+' || op == '-') &&
            ((before.Hull.Low < 0 && addend > 0) || (before.Hull.High > 0 && addend < 0)))
            ++cancelling;

        for (const Value& x : values) {
            SCOPED_TRACE(Show(x.Exact) + " " + op + " " + Show(c));
            Bounds folded{x.Held, x.Held};
            ASSERT_EQ(CombineRounded(folded, op, true, {*number, *number}), CombineFailure::None);
            const std::optional<Decimal> r = ExactResult(op, x.Exact, c);
            ASSERT_TRUE(r);
            const std::optional<double> nearest = ToDouble(*r);
            ASSERT_TRUE(nearest) << Show(*r) << " has more than 15 digits";
            ASSERT_EQ(folded.Low, *nearest) << Show(*r);
            ASSERT_EQ(std::signbit(folded.Low), std::signbit(*nearest));
            ASSERT_GE(folded.Low, after->Hull.Low);
            ASSERT_LE(folded.Low, after->Hull.High);
            if (const auto pl = Places(*r)) {
                ASSERT_TRUE(after->MostPlaces);
                ASSERT_LE(*pl, *after->MostPlaces);
            }
            ++checked;
        }
    }
    // Not vacuous: many steps of every kind passed, cancelling ones among them.
    EXPECT_GT(exactSteps, 10000u);
    EXPECT_GT(checked, 50000u);
    EXPECT_GT(cancelling, 500u);
    for (std::size_t n : byOp)
        EXPECT_GT(n, 1000u);
}

} // namespace
} // namespace quorvane::swing
