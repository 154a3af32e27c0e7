#include "SwingTracks.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string_view>
#include <utility>

namespace quorvane::swing {
namespace {

using Wide = __int128;

// A decimal Mantissa * 10^Exponent, held exactly, without trailing zeros in the mantissa.
struct Decimal {
    Wide Mantissa = 0;
    int Exponent = 0;
};

// Zero has no decimal places to add; this keeps it out of every maximum.
constexpr int NoPlaces = -100000;

constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^n for n from 0 to 38, all that a Wide holds.
Wide WideTen(int n) {
    static const auto powers = [] {
        std::array<Wide, 39> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    return powers[static_cast<std::size_t>(n)];
}

Wide Magnitude(Wide m) {
    return m < 0 ? -m : m;
}

void Normalize(Decimal& d) {
    if (d.Mantissa == 0) {
        d.Exponent = 0;
        return;
    }
    // Most mantissas fit 64 bits, where dividing is far cheaper.
    while (d.Mantissa % 10 == 0 && (d.Mantissa > INT64_MAX || d.Mantissa < -INT64_MAX)) {
        d.Mantissa /= 10;
        ++d.Exponent;
    }
    if (d.Mantissa <= INT64_MAX && d.Mantissa >= -INT64_MAX) {
        auto m = static_cast<std::int64_t>(d.Mantissa);
        while (m % 10 == 0) {
            m /= 10;
            ++d.Exponent;
        }
        d.Mantissa = m;
    }
}

// Decimal places (negative for a multiple of ten).
int Places(const Decimal& d) {
    return d.Mantissa == 0 ? NoPlaces : -d.Exponent;
}

// The shortest decimal that reads back as the value: the value is the double nearest to it.
bool FromDouble(double value, Decimal& d) {
    if (!std::isfinite(value))
        return false;
    d = {};
    if (value == 0.0)
        return true;
    char buffer[40];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return false;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    std::int64_t mantissa = 0;
    int digits = 0;
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
        }
    }
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.starts_with('+'))
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    d.Mantissa = text.front() == '-' ? -mantissa : mantissa;
    d.Exponent = exponent - (digits - 1);
    Normalize(d);
    return true;
}

// The double nearest to a decimal of at most 15 significant digits, as reading its text gives.
bool ToDouble(Decimal d, double& out) {
    Normalize(d);
    if (Magnitude(d.Mantissa) >= WideTen(15))
        return false;
    const auto mantissa = static_cast<std::int64_t>(d.Mantissa);
    if (d.Exponent >= 0 && d.Exponent <= 22) {
        // Both factors are exact doubles, so one rounding: the nearest double.
        out = static_cast<double>(mantissa) * Tens[d.Exponent];
    } else if (d.Exponent < 0 && d.Exponent >= -22) {
        out = static_cast<double>(mantissa) / Tens[-d.Exponent];
    } else {
        char buffer[48];
        char* end = std::to_chars(buffer, buffer + 24, mantissa).ptr;
        *end++ = 'e';
        end = std::to_chars(end, buffer + sizeof buffer, d.Exponent).ptr;
        if (std::from_chars(buffer, end, out).ec != std::errc())
            return false;
    }
    return std::isfinite(out);
}

bool Multiply(const Decimal& a, const Decimal& b, Decimal& out) {
    Wide m = 0;
    if (__builtin_mul_overflow(a.Mantissa, b.Mantissa, &m))
        return false;
    out = {m, a.Exponent + b.Exponent};
    Normalize(out);
    return true;
}

bool Add(Decimal a, Decimal b, Decimal& out) {
    if (a.Mantissa == 0 || b.Mantissa == 0) {
        out = a.Mantissa == 0 ? b : a;
        return true;
    }
    if (a.Exponent < b.Exponent)
        std::swap(a, b);
    const int shift = a.Exponent - b.Exponent;
    Wide scaled = 0;
    Wide sum = 0;
    if (shift > 38 || __builtin_mul_overflow(a.Mantissa, WideTen(shift), &scaled) ||
        __builtin_add_overflow(scaled, b.Mantissa, &sum))
        return false;
    out = {sum, b.Exponent};
    Normalize(out);
    return true;
}

Decimal Negated(Decimal d) {
    d.Mantissa = -d.Mantissa;
    return d;
}

// num / den, where that is a decimal that ends within 20 more places (false otherwise; the
// bound it was for is then folded plainly instead).
bool Quotient(const Decimal& num, const Decimal& den, Decimal& out) {
    if (den.Mantissa == 0)
        return false;
    for (int t = 0; t <= 20; ++t) {
        Wide scaled = 0;
        if (__builtin_mul_overflow(num.Mantissa, WideTen(t), &scaled))
            return false;
        if (scaled % den.Mantissa == 0) {
            out = {scaled / den.Mantissa, num.Exponent - t - den.Exponent};
            Normalize(out);
            return true;
        }
    }
    return false;
}

// 1 / d where that decimal ends: d is 2^a or 5^b times a power of ten.
bool Reciprocal(const Decimal& d, Decimal& out) {
    Wide m = Magnitude(d.Mantissa);
    if (m == 0)
        return false;
    int twos = 0;
    int fives = 0;
    while (m % 2 == 0) {
        m /= 2;
        ++twos;
    }
    while (m % 5 == 0) {
        m /= 5;
        ++fives;
    }
    if (m != 1 || twos > 50)
        return false;
    // 1 / (2^a 5^b) = 5^a 2^b / 10^(a + b).
    Wide r = 1;
    for (int i = 0; i < twos; ++i)
        r *= 5;
    for (int i = 0; i < fives; ++i)
        r *= 2;
    out = {d.Mantissa < 0 ? -r : r, -(twos + fives) - d.Exponent};
    Normalize(out);
    return true;
}

// What a certain step does to a value as a decimal map: + and - add the number, and may add
// its decimal places; * and / multiply by the number or its reciprocal, which must be a decimal
// that ends, and add that one's places.
struct StepRule {
    bool Usable = false;
    Decimal Number;
    Decimal Multiplier{1, 0};
    int AddedPlaces = 0;         // for * and /
    int NumberPlaces = NoPlaces; // for + and -
};

StepRule RuleOf(const CertainStep& step) {
    StepRule rule;
    Decimal& number = rule.Number;
    if (!FromDouble(step.Number, number))
        return rule;
    switch (step.Op) {
    case '+':
    case '-':
        rule.NumberPlaces = Places(number);
        break;
    case '*':
        if (number.Mantissa == 0)
            return rule;
        rule.Multiplier = number;
        rule.AddedPlaces = Places(number);
        break;
    case '/':
        if (!Reciprocal(number, rule.Multiplier))
            return rule;
        rule.AddedPlaces = Places(rule.Multiplier);
        break;
    default:
        return rule;
    }
    rule.Usable = true;
    return rule;
}

// What a group of bounds in play shares: the hull of their values, the most decimal places any
// of them has, and the exact map of the group's current run of exact steps, x -> Product * x +
// Shift.
struct InPlay {
    Bounds Hull;
    int MostPlaces = NoPlaces;
    Decimal Product{1, 0};
    Decimal Shift;
};

// Whether a step is exact decimal arithmetic for every value in the hull: the rounding after it
// gives back the exact decimal result. True with what the group shares after the step.
bool ExactStep(const CertainStep& step, const StepRule& rule, const InPlay& before, InPlay& after) {
    // Below 1E-307 a double may be a subnormal one, far coarser than 2^-53 of itself; a decimal
    // with at most 307 places that is not zero is no smaller.
    constexpr int NormalPlaces = 307;
    if (!rule.Usable || before.MostPlaces > NormalPlaces || Places(rule.Number) > NormalPlaces)
        return false;
    const bool additive = step.Op == '+' || step.Op == '-';
    const int places = additive ? std::max(before.MostPlaces, rule.NumberPlaces)
                                : before.MostPlaces + rule.AddedPlaces;

    // Every value the step computes, before its rounding, lies in this hull: the operations
    // are monotone in the accumulator.
    Bounds computed;
    if (CombineBounds(before.Hull, step.Op, true, {step.Number, step.Number}, computed) !=
        CombineFailure::None)
        return false;
    const double largestOut = std::max(std::fabs(computed.Low), std::fabs(computed.High));

    // How far a computed value can lie from the exact decimal result r: both operands are the
    // normal doubles nearest to decimals (each within 2^-53 of itself), and the operation rounds
    // once more. The rounding to 15 digits gives r back when that is under half a unit of the
    // 15th digit of r, which is more than 0.5e-15 |r| (also just below a power of ten, where
    // the digits are ten times finer). Sums of like signs stay within 2^-52 |r|, products and
    // quotients within 3 * 2^-53 |r|: always under that. `error` bounds |v - r| for the digits
    // check below.
    double error = 0.0;
    if (additive) {
        const double addend = step.Op == '+' ? step.Number : -step.Number;
        const bool sameSign =
            (before.Hull.Low >= 0.0 && addend >= 0.0) || (before.Hull.High <= 0.0 && addend <= 0.0);
        if (sameSign) {
            error = 2.3e-16 * largestOut;
        } else {
            // Cancelling: the operands' own errors, 2^-53 (|x| + |c|), can be large beside r.
            // Relative to r they are largest where r is nearest zero, at one end of the hull,
            // so that end decides for every value in it. It passes only where r keeps more than
            // about half of |x|.
            if (!(computed.Low > 0.0 || computed.High < 0.0))
                return false;
            const bool positive = computed.Low > 0.0;
            const double nearest = positive ? computed.Low : -computed.High;
            const double x = positive ? before.Hull.Low : before.Hull.High;
            const double worst = 1.2e-16 * (std::fabs(x) + std::fabs(addend) + nearest);
            if (!(worst < 0.45e-15 * (nearest - worst)))
                return false;
            error = 0.5e-15 * largestOut;
        }
    } else {
        error = 3.5e-16 * largestOut;
    }

    // r has at most 15 significant digits: at most `places` decimal places and
    // |r| < 10^(15 - places).
    const int room = 15 - places;
    if (room < 0)
        return false;
    // Beyond 10^22 a power of ten is no double; a hair less than the nearest one will do.
    const double limit = room <= 22   ? Tens[room]
                         : room > 308 ? std::numeric_limits<double>::max()
                                      : std::pow(10.0, room) * (1.0 - 1e-14);
    if (!((largestOut + error) * (1.0 + 1e-15) < limit))
        return false;

    if (additive) {
        after.Product = before.Product;
        if (!Add(before.Shift, step.Op == '+' ? rule.Number : Negated(rule.Number), after.Shift))
            return false;
    } else if (!Multiply(before.Product, rule.Multiplier, after.Product) ||
               Magnitude(after.Product.Mantissa) >= WideTen(17) ||
               !Multiply(before.Shift, rule.Multiplier, after.Shift)) {
        return false;
    }
    // Rounding to 15 digits moves a value by at most 5e-15 of itself; widening the hull by a
    // little more keeps every rounded value inside without rounding the hull itself.
    after.Hull = {computed.Low - 6e-15 * std::fabs(computed.Low),
                  computed.High + 6e-15 * std::fabs(computed.High)};
    if (!std::isfinite(after.Hull.Low) || !std::isfinite(after.Hull.High))
        return false;
    after.MostPlaces = places;
    return true;
}

// One bound of a track in play: its value where it joined its group, and the group's map then.
// The two bounds go their own ways: each step is monotone, so a track's bounds after a step
// are the step applied to each bound.
// Kept small: there is one for each bound of every item.
struct Active {
    std::size_t Bound = 0;     // 2 * track, + 1 for the high bound
    double Value = 0.0;        // the value where it joined, which may have up to 17 digits
    std::int64_t Mantissa = 0; // the same as a decimal, Mantissa * 10^Exponent
    int Exponent = 0;
    std::uint32_t Map = 0; // the group's map then, in Group::Maps
};

// A group's map x -> Product * x + Shift at some moment, and how many exact steps the group
// had taken then.
struct Map {
    Decimal Product;
    Decimal Shift;
    std::uint32_t StepsTaken = 0;
};

// Bounds grouped as they join by their decimal places, sign and, for values with nearly 15
// digits, their magnitude, so that values that are alike go through a step alike: long decimals
// (a quotient that does not end) growing into a longer number, or values coming near zero, make
// their own group fold plainly where it is needed, and leave the rest exact.
struct Group {
    int Places = 0;
    int Sign = 0;
    int Digits = 0;
    InPlay Shared;
    std::uint32_t StepsTaken = 0; // exact steps since the group last emptied
    std::vector<Active> Bounds;
    std::vector<Map> Maps; // the maps bounds joined at, each kept once
};

int SignOf(double v) {
    return (v > 0.0) - (v < 0.0);
}

// The decimal exponent of the leading digit.
int DigitsOf(const Decimal& d) {
    int digits = 0;
    for (Wide m = Magnitude(d.Mantissa); m >= 10; m /= 10)
        ++digits;
    return d.Exponent + digits;
}

} // namespace

std::vector<std::optional<Bounds>> FollowTracks(const std::vector<CertainStep>& steps,
                                                const std::vector<Track>& tracks,
                                                std::size_t budget) {
    std::vector<std::optional<Bounds>> result(tracks.size());
    const int count = static_cast<int>(steps.size());
    if (count == 0)
        return result;
    std::vector<std::size_t> order(tracks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return tracks[a].Step < tracks[b].Step; });

    std::vector<Group> groups;
    // Where each bound is after the last step; a failed bound fails its track.
    std::vector<double> ends(2 * tracks.size(), 0.0);
    std::vector<char> lost(tracks.size(), 0);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (tracks[t].Step < 0 || tracks[t].Step >= count)
            lost[t] = 1; // no such step
    }
    auto join = [&](std::size_t bound, double value) {
        Decimal start;
        if (!FromDouble(value, start)) {
            lost[bound / 2] = 1;
            return;
        }
        const int places = Places(start);
        const int sign = SignOf(value);
        // Digits matter only where a value has nearly all of its 15 (a long decimal).
        const int digits = DigitsOf(start) + 1 + places >= 13 ? DigitsOf(start) : NoPlaces;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
            return group.Places == places && group.Sign == sign && group.Digits == digits;
        });
        if (g == groups.end())
            g = groups.insert(groups.end(), Group{places, sign, digits, {}, 0, {}, {}});
        if (g->Bounds.empty()) {
            g->Shared = {{value, value}, places, {1, 0}, {}};
            g->StepsTaken = 0;
            g->Maps.clear();
        }
        const auto same = [](const Decimal& x, const Decimal& y) {
            return x.Mantissa == y.Mantissa && x.Exponent == y.Exponent;
        };
        if (g->Maps.empty() || g->Maps.back().StepsTaken != g->StepsTaken ||
            !same(g->Maps.back().Product, g->Shared.Product) ||
            !same(g->Maps.back().Shift, g->Shared.Shift))
            g->Maps.push_back({g->Shared.Product, g->Shared.Shift, g->StepsTaken});
        // A shortest decimal has at most 17 digits: it fits 64 bits.
        const Active a{bound, value, static_cast<std::int64_t>(start.Mantissa), start.Exponent,
                       static_cast<std::uint32_t>(g->Maps.size() - 1)};
        g->Shared.Hull = {std::min(g->Shared.Hull.Low, value),
                          std::max(g->Shared.Hull.High, value)};
        g->Shared.MostPlaces = std::max(g->Shared.MostPlaces, places);
        g->Bounds.push_back(a);
    };
    // A bound now, as the plain fold has it: the group's map since the bound joined, applied to
    // its value then, Start * P / P0 + (Shift - Shift0 * P / P0).
    auto valueAt = [&](const Group& g, const Active& a, double& value) {
        const Map& then = g.Maps[a.Map];
        if (then.StepsTaken == g.StepsTaken) {
            value = a.Value; // no step since it joined: as it was, whatever its digits
            return true;
        }
        // At least one step rounded it, so the nearest double to the exact decimal: the same
        // where the map is the identity (a step of + 0 or * 1), except that it turns -0 into 0
        // as that rounding does.
        Decimal factor;
        Decimal scaled;
        Decimal shift;
        Decimal d;
        if (!Quotient(g.Shared.Product, then.Product, factor) ||
            !Multiply(factor, then.Shift, shift) || !Add(g.Shared.Shift, Negated(shift), shift))
            return false;
        return Multiply(factor, {a.Mantissa, a.Exponent}, scaled) && Add(scaled, shift, d) &&
               ToDouble(d, value);
    };

    // A step that is no exact decimal arithmetic for anything (a quotient that does not end) is
    // folded plainly for every bound in play. Those steps are known beforehand, so the budget
    // goes to the tracks that join latest, which meet the fewest of them, rather than being
    // spent on early tracks that would run out of it before the end anyway. Half of it is kept
    // for the steps that cannot be foreseen.
    std::vector<StepRule> rules(steps.size());
    std::vector<std::size_t> plainAfter(steps.size() + 1, 0); // such steps after step k
    for (int k = count - 1; k >= 0; --k) {
        const auto at = static_cast<std::size_t>(k);
        if (k > 0)
            rules[at] = RuleOf(steps[at]);
        plainAfter[at] = plainAfter[at + 1] + (k + 1 < count && !rules[at + 1].Usable);
    }
    int firstFollowed = 0;
    std::size_t foreseen = 0;
    for (auto t = order.rbegin(); t != order.rend(); ++t) {
        if (lost[*t])
            continue;
        foreseen += 2 * plainAfter[static_cast<std::size_t>(tracks[*t].Step)];
        if (foreseen > budget / 2) {
            firstFollowed = tracks[*t].Step + 1;
            break;
        }
    }

    std::size_t next = 0;
    auto joinNew = [&](int k) {
        for (; next < order.size() && tracks[order[next]].Step <= k; ++next) {
            const Track& t = tracks[order[next]];
            if (t.Step == k && k < firstFollowed) {
                lost[order[next]] = 1;
            } else if (t.Step == k) {
                join(2 * order[next], t.Value.Low);
                join(2 * order[next] + 1, t.Value.High);
            }
        }
    };

    std::size_t work = 0;
    std::vector<std::pair<std::size_t, double>> carried;
    joinNew(0);
    for (int k = 1; k < count; ++k) {
        const CertainStep& step = steps[static_cast<std::size_t>(k)];
        const StepRule& rule = rules[static_cast<std::size_t>(k)];
        carried.clear();
        for (Group& g : groups) {
            if (g.Bounds.empty())
                continue;
            InPlay after;
            if (ExactStep(step, rule, g.Shared, after)) {
                g.Shared = after;
                ++g.StepsTaken;
                continue;
            }
            // Fold this step plainly for the group's bounds; they join again from its results.
            const bool affordable = work + g.Bounds.size() <= budget;
            if (affordable)
                work += g.Bounds.size();
            for (const Active& a : g.Bounds) {
                double v = 0.0;
                Bounds value;
                if (affordable && valueAt(g, a, v) &&
                    CombineRounded(value = {v, v}, step.Op, true, {step.Number, step.Number}) ==
                        CombineFailure::None)
                    carried.emplace_back(a.Bound, value.Low);
                else
                    lost[a.Bound / 2] = 1;
            }
            g.Bounds.clear();
        }
        for (const auto& [bound, value] : carried)
            join(bound, value);
        joinNew(k);
    }
    for (const Group& g : groups) {
        for (const Active& a : g.Bounds) {
            if (!valueAt(g, a, ends[a.Bound]))
                lost[a.Bound / 2] = 1;
        }
    }
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (!lost[t])
            result[t] = Bounds{std::min(ends[2 * t], ends[2 * t + 1]),
                               std::max(ends[2 * t], ends[2 * t + 1])};
    }
    return result;
}

} // namespace quorvane::swing
