#include "SwingTracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace quorvane::swing {

// Lemma (an exact step). A certain step computes v = fl(x op c), the double operation, and then
// rounds v to 15 significant digits and reads that back: round15(v). Let x and c be the doubles
// nearest to decimals X and C, and r = X op C exactly (for "/", X times 1/C, which must end).
// If
//   (N) X and C are zero or normal doubles' decimals, so |x - X| <= u|X| and |c - C| <= u|C|,
//       u = 2^-53;
//   (P) r has at most P decimal places and |r| < 10^(15 - P), so r has at most 15 significant
//       digits;
//   (E) |v - r| < DigitsMargin * |r|, under half a unit of r's 15th digit (also just below a
//       power of ten, where the 15-digit decimals are ten times finer),
// then round15(v) = r: the step gives the double nearest to the exact decimal result, and a run
// of such steps is exact decimal arithmetic x -> P * x + S, which composes.
//
// ExactStep shows the conditions once for every value of a group, on the group's hull:
//   (N) `OperandsNormal`: a decimal of at most NormalPlaces places that is not zero is at least
//       1E-307, above the subnormal doubles. Only X and C need it: r has at most 15 places by (P).
//   (P) `PlacesAfter` gives P, which bounds the places of every value's r: places add under * and
//       /, take the larger under + and -. `FitsFifteenDigits` checks the largest |r| of the hull
//       against 10^(15 - P).
//   (E) `RoundingError`: the double operation's error, each a multiple of u with the padding
//       stated at its constant. For * and / and for a sum of like signs it is always under
//       DigitsMargin |r|; for a sum that cancels, the operands' own errors u(|X| + |C|) can be
//       large beside r, and the check is made at the end of the hull nearest zero, where the
//       error relative to |r| is largest (with c fixed, (|x| + |c| + |r|) / |r| falls as |r|
//       grows). A hull whose results reach zero is never exact.
// Every value the step computes lies in CombineBounds of the hull (correct rounding is
// monotone), and round15 moves it by at most HullRoundingPad of itself, so the widened hull
// holds every value after the step without rounding the hull itself.
//
// What the follower then relies on: every value of a group is within its hull and has at most
// MostPlaces places; `ComposeMap` keeps P and S exact, with |P| < 10^17 so that P / P0 times a
// 17-digit mantissa still fits 128 bits when a value is worked out at the end.

namespace {

constexpr double UnitRoundoff = 0x1p-53; // u

// Half a unit of the 15th digit, as a share of |r|: the most error rounding to 15 digits
// forgives.
constexpr double DigitsMargin = 0.5e-15;
// (1 + u)(1 + u) - 1 on a like-signed sum: 2u + u^2 = 2.22e-16, padded by 3.6%.
constexpr double LikeSignSumError = 2.3e-16;
// Three roundings on a product or quotient: 3u + 3u^2 + u^3 = 3.33e-16, padded by 5%.
constexpr double ProductError = 3.5e-16;
// A cancelling sum is within u(|X| + |C|) + u|x + c| <= u(1 + u)(|X| + |C| + |r|); the factor
// u(1 + u) = 1.11e-16 is padded by 8% to cover |x| standing in for |X|.
constexpr double CancellingSumError = 1.2e-16;
// DigitsMargin less 10%, against the lower bound of |r| at the hull's end nearest zero.
constexpr double CancellingMargin = 0.45e-15;
// round15 moves a value by at most 5e-15 of itself and reading it back by u more: 5.11e-15,
// padded by 17%.
constexpr double HullRoundingPad = 6e-15;
// (1 + 9u) on the magnitude check, for the roundings of the check's own arithmetic.
constexpr double MagnitudeCheckPad = 1e-15;
// std::pow(10, n) is within a few units in the last place of 10^n; 1e-14 is about 90u.
constexpr double PowerOfTenPad = 1e-14;
// A decimal that is not zero and has at most this many places is at least 1E-307, above the
// subnormal doubles (below 2.2E-308), where the error is no longer relative.
constexpr int NormalPlaces = 307;
// The largest |P| of a group's map, so that values can be worked out at the end in 128 bits.
constexpr int ProductDigitsMax = 17;

static_assert(LikeSignSumError >= 2 * UnitRoundoff + UnitRoundoff * UnitRoundoff &&
              LikeSignSumError < DigitsMargin);
static_assert(ProductError >= 3 * UnitRoundoff * (1 + UnitRoundoff) * (1 + UnitRoundoff) &&
              ProductError < DigitsMargin);
static_assert(CancellingSumError >= UnitRoundoff * (1 + UnitRoundoff));
static_assert(CancellingMargin < DigitsMargin);
static_assert(HullRoundingPad >= 5e-15 + UnitRoundoff);

// Condition (N) for the values of the group and the step's number.
bool OperandsNormal(const StepRule& rule, const GroupState& before) {
    const auto normal = [](const std::optional<int>& places) {
        return !places || *places <= NormalPlaces;
    };
    return rule.Usable && normal(before.MostPlaces) && normal(Places(rule.Number));
}

bool Additive(char op) {
    return op == '+' || op == '-';
}

// The most places any value's exact result can have; none where every one is zero.
std::optional<int> PlacesAfter(const CertainStep& step, const StepRule& rule,
                               const GroupState& before) {
    if (Additive(step.Op)) {
        if (!before.MostPlaces || !rule.NumberPlaces)
            return before.MostPlaces ? before.MostPlaces : rule.NumberPlaces;
        return std::max(*before.MostPlaces, *rule.NumberPlaces);
    }
    if (!before.MostPlaces)
        return std::nullopt;
    return *before.MostPlaces + rule.AddedPlaces;
}

// Condition (E): a bound on |v - r| over the hull, for the magnitude check, or nothing where a
// cancelling sum could miss r's 15 digits.
std::optional<double> RoundingError(const CertainStep& step, const GroupState& before,
                                    const Bounds& computed, double largestOut) {
    if (!Additive(step.Op))
        return ProductError * largestOut;
    const double addend = step.Op == '+' ? step.Number : -step.Number;
    const bool sameSign =
        (before.Hull.Low >= 0.0 && addend >= 0.0) || (before.Hull.High <= 0.0 && addend <= 0.0);
    if (sameSign)
        return LikeSignSumError * largestOut;
    if (!(computed.Low > 0.0 || computed.High < 0.0))
        return std::nullopt;
    const bool positive = computed.Low > 0.0;
    const double nearest = positive ? computed.Low : -computed.High;
    const double x = positive ? before.Hull.Low : before.Hull.High;
    const double worst = CancellingSumError * (std::fabs(x) + std::fabs(addend) + nearest);
    if (!(worst < CancellingMargin * (nearest - worst)))
        return std::nullopt;
    return DigitsMargin * largestOut;
}

// Condition (P): every r, at most `largestOut + error` in magnitude, is below 10^(15 - places).
bool FitsFifteenDigits(const std::optional<int>& places, double largestOut, double error) {
    double limit = std::numeric_limits<double>::max();
    if (places) {
        const int room = 15 - *places;
        if (room < 0)
            return false;
        // Beyond 10^22 a power of ten is no double; a hair less than the nearest one will do.
        if (room <= 22)
            limit = DoubleTens[room];
        else if (room <= 308)
            limit = std::pow(10.0, room) * (1.0 - PowerOfTenPad);
    }
    return (largestOut + error) * (1.0 + MagnitudeCheckPad) < limit;
}

// The group's map after the step, kept exact and small enough to apply at the end.
bool ComposeMap(const CertainStep& step, const StepRule& rule, const GroupState& before,
                GroupState& after) {
    if (Additive(step.Op)) {
        after.Product = before.Product;
        const auto shift = Add(before.Shift, step.Op == '+' ? rule.Number : Negated(rule.Number));
        if (!shift)
            return false;
        after.Shift = *shift;
        return true;
    }
    const auto product = Multiply(before.Product, rule.Multiplier);
    if (!product || Magnitude(product->Mantissa) >= WideTen(ProductDigitsMax))
        return false;
    const auto shift = Multiply(before.Shift, rule.Multiplier);
    if (!shift)
        return false;
    after.Product = *product;
    after.Shift = *shift;
    return true;
}

} // namespace

StepRule RuleOf(const CertainStep& step) {
    StepRule rule;
    const auto number = FromDouble(step.Number);
    if (!number)
        return rule;
    rule.Number = *number;
    switch (step.Op) {
    case '+':
    case '-':
        rule.NumberPlaces = Places(rule.Number);
        break;
    case '*':
        if (rule.Number.Mantissa == 0)
            return rule;
        rule.Multiplier = rule.Number;
        rule.AddedPlaces = *Places(rule.Number);
        break;
    case '/': {
        const auto reciprocal = Reciprocal(rule.Number);
        if (!reciprocal)
            return rule;
        rule.Multiplier = *reciprocal;
        rule.AddedPlaces = *Places(rule.Multiplier);
        break;
    }
    default:
        return rule;
    }
    rule.Usable = true;
    return rule;
}

std::optional<GroupState> ExactStep(const CertainStep& step, const StepRule& rule,
                                    const GroupState& before) {
    if (!OperandsNormal(rule, before))
        return std::nullopt;
    const std::optional<int> places = PlacesAfter(step, rule, before);

    // Every value the step computes, before its rounding, lies in this hull: the operations
    // are monotone in the accumulator.
    Bounds computed;
    if (CombineBounds(before.Hull, step.Op, true, {step.Number, step.Number}, computed) !=
        CombineFailure::None)
        return std::nullopt;
    const double largestOut = std::max(std::fabs(computed.Low), std::fabs(computed.High));

    const std::optional<double> error = RoundingError(step, before, computed, largestOut);
    if (!error || !FitsFifteenDigits(places, largestOut, *error))
        return std::nullopt;

    GroupState after;
    if (!ComposeMap(step, rule, before, after))
        return std::nullopt;
    after.Hull = {computed.Low - HullRoundingPad * std::fabs(computed.Low),
                  computed.High + HullRoundingPad * std::fabs(computed.High)};
    if (!std::isfinite(after.Hull.Low) || !std::isfinite(after.Hull.High))
        return std::nullopt;
    after.MostPlaces = places;
    return after;
}

namespace {

// One bound of a track in play: its value where it joined its group, and the group's map then.
// The two bounds go their own ways: each step is monotone, so a track's bounds after a step
// are the step applied to each bound.
// Kept small: there is one for each bound of every item.
struct Member {
    std::size_t BoundIndex = 0; // 2 * track, + 1 for the high bound
    double Value = 0.0;         // the value where it joined, which may have up to 17 digits
    std::int64_t Mantissa = 0;  // the same as a decimal, Mantissa * 10^Exponent
    int Exponent = 0;
    std::uint32_t MapIndex = 0; // the group's map then, in Group::Maps
};

// A group's map x -> Product * x + Shift at some moment, and how many exact steps the group
// had taken then.
struct Map {
    Decimal Product;
    Decimal Shift;
    std::uint32_t StepsTaken = 0;
};

// What values must share to be in one group: their decimal places, their sign and, for values
// with nearly 15 digits, the exponent of their leading digit.
struct GroupKey {
    std::optional<int> Places;
    int Sign = 0;
    std::optional<int> Leading;
    friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

// Bounds grouped as they join by their key, so that values that are alike go through a step
// alike: long decimals (a quotient that does not end) growing into a longer number, or values
// coming near zero, make their own group fold plainly where it is needed, and leave the rest
// exact.
//
// What it buys is exactness, not time. Measured with bench_engine at 16,384 numbers, one group
// for every value against these groups in alternating runs: WidestFirst (53-74 against 62-78 ms
// of CPU) and RoundingEverywhere (64-81 against 65-80 ms) take the same time and follow the same
// swings, but BM_BreakdownReady follows only 14,186 of its 19,660 swings exactly at once
// instead of all of them; the other 5,474 would be estimates until settled. Grouping by sign
// alone also gives 14,186: the decimal places are what keep values of many places (quotients that
// do not end) from holding back the rest.
struct Group {
    GroupKey Key;
    GroupState State;
    std::uint32_t StepsTaken = 0; // exact steps since the group last emptied
    std::vector<Member> Members;
    std::vector<Map> Maps; // the maps members joined at, each kept once
};

int SignOf(double v) {
    return (v > 0.0) - (v < 0.0);
}

// The follower: every track's bounds, grouped, carried step by step through the fold.
class Follower {
public:
    Follower(const std::vector<CertainStep>& steps, const std::vector<Track>& tracks,
             std::size_t budget)
        : steps_(steps), tracks_(tracks), budget_(budget), count_(static_cast<int>(steps.size())),
          ends_(2 * tracks.size(), 0.0), lost_(tracks.size(), 0) {}

    std::vector<std::optional<Bounds>> Run() {
        std::vector<std::optional<Bounds>> result(tracks_.size());
        if (count_ == 0)
            return result;
        OrderTracksByStep();
        MarkTracksWithoutStep();
        PlanPlainSteps();
        JoinTracksAt(0);
        for (int k = 1; k < count_; ++k) {
            TakeStep(k);
            JoinTracksAt(k);
        }
        WorkOutEnds();
        for (std::size_t t = 0; t < tracks_.size(); ++t) {
            if (!lost_[t])
                result[t] = Bounds{std::min(ends_[2 * t], ends_[2 * t + 1]),
                                   std::max(ends_[2 * t], ends_[2 * t + 1])};
        }
        return result;
    }

private:
    void OrderTracksByStep() {
        order_.resize(tracks_.size());
        std::iota(order_.begin(), order_.end(), std::size_t{0});
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            return tracks_[a].Step < tracks_[b].Step;
        });
    }

    void MarkTracksWithoutStep() {
        for (std::size_t t = 0; t < tracks_.size(); ++t) {
            if (tracks_[t].Step < 0 || tracks_[t].Step >= count_)
                lost_[t] = 1;
        }
    }

    // A step that is no exact decimal arithmetic for anything (a quotient that does not end) is
    // folded plainly for every bound in play. Those steps are known beforehand, so the budget
    // goes to the tracks that join latest, which meet the fewest of them, rather than being
    // spent on early tracks that would run out of it before the end anyway. Half of it is kept
    // for the steps that cannot be foreseen.
    void PlanPlainSteps() {
        rules_.resize(steps_.size());
        std::vector<std::size_t> plainAfter(steps_.size() + 1, 0); // such steps after step k
        for (int k = count_ - 1; k >= 0; --k) {
            const auto at = static_cast<std::size_t>(k);
            if (k > 0)
                rules_[at] = RuleOf(steps_[at]);
            plainAfter[at] = plainAfter[at + 1] + (k + 1 < count_ && !rules_[at + 1].Usable);
        }
        std::size_t foreseen = 0;
        for (auto t = order_.rbegin(); t != order_.rend(); ++t) {
            if (lost_[*t])
                continue;
            foreseen += 2 * plainAfter[static_cast<std::size_t>(tracks_[*t].Step)];
            if (foreseen > budget_ / 2) {
                firstFollowed_ = tracks_[*t].Step + 1;
                break;
            }
        }
    }

    // The tracks that leave step k join; those the budget will not reach are given up.
    void JoinTracksAt(int k) {
        for (; nextTrack_ < order_.size() && tracks_[order_[nextTrack_]].Step <= k; ++nextTrack_) {
            const std::size_t t = order_[nextTrack_];
            if (tracks_[t].Step != k)
                continue;
            if (k < firstFollowed_) {
                lost_[t] = 1;
            } else {
                Join(2 * t, tracks_[t].Value.Low);
                Join(2 * t + 1, tracks_[t].Value.High);
            }
        }
    }

    Group& GroupFor(const GroupKey& key) {
        auto g = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& group) { return group.Key == key; });
        if (g == groups_.end())
            g = groups_.insert(groups_.end(), Group{key, {}, 0, {}, {}});
        return *g;
    }

    void Join(std::size_t bound, double value) {
        const std::optional<Decimal> start = FromDouble(value);
        if (!start) {
            lost_[bound / 2] = 1;
            return;
        }
        const std::optional<int> places = Places(*start);
        // The leading digit matters only where a value has nearly all of its 15 (a long
        // decimal).
        const int leading = LeadingExponent(*start);
        const bool longDecimal = places && leading + 1 + *places >= 13;
        Group& g =
            GroupFor({places, SignOf(value), longDecimal ? std::optional(leading) : std::nullopt});
        if (g.Members.empty()) {
            g.State = {{value, value}, places, {1, 0}, {}};
            g.StepsTaken = 0;
            g.Maps.clear();
        }
        if (g.Maps.empty() || g.Maps.back().StepsTaken != g.StepsTaken ||
            g.Maps.back().Product != g.State.Product || g.Maps.back().Shift != g.State.Shift)
            g.Maps.push_back({g.State.Product, g.State.Shift, g.StepsTaken});
        g.State.Hull = {std::min(g.State.Hull.Low, value), std::max(g.State.Hull.High, value)};
        if (places)
            g.State.MostPlaces =
                g.State.MostPlaces ? std::max(*g.State.MostPlaces, *places) : places;
        // A shortest decimal has at most 17 digits: it fits 64 bits.
        g.Members.push_back({bound, value, static_cast<std::int64_t>(start->Mantissa),
                             start->Exponent, static_cast<std::uint32_t>(g.Maps.size() - 1)});
    }

    // Step k for every group: exact for the whole group where ExactStep shows it, otherwise
    // folded plainly for each member, which then joins a group again from its result.
    void TakeStep(int k) {
        const CertainStep& step = steps_[static_cast<std::size_t>(k)];
        const StepRule& rule = rules_[static_cast<std::size_t>(k)];
        carried_.clear();
        for (Group& g : groups_) {
            if (g.Members.empty())
                continue;
            if (std::optional<GroupState> after = ExactStep(step, rule, g.State)) {
                g.State = *after;
                ++g.StepsTaken;
                continue;
            }
            FoldPlainly(g, step);
        }
        for (const auto& [bound, value] : carried_)
            Join(bound, value);
    }

    void FoldPlainly(Group& g, const CertainStep& step) {
        const bool affordable = work_ + g.Members.size() <= budget_;
        if (affordable)
            work_ += g.Members.size();
        for (const Member& m : g.Members) {
            double v = 0.0;
            Bounds value;
            if (affordable && ValueNow(g, m, v) &&
                CombineRounded(value = {v, v}, step.Op, true, {step.Number, step.Number}) ==
                    CombineFailure::None)
                carried_.emplace_back(m.BoundIndex, value.Low);
            else
                lost_[m.BoundIndex / 2] = 1;
        }
        g.Members.clear();
    }

    // A member's value now, as the plain fold has it: the group's map since it joined applied
    // to its value then, Start * P / P0 + (Shift - Shift0 * P / P0), to the nearest double.
    static bool ValueNow(const Group& g, const Member& m, double& value) {
        const Map& then = g.Maps[m.MapIndex];
        if (then.StepsTaken == g.StepsTaken) {
            value = m.Value; // no step since it joined: as it was, whatever its digits
            return true;
        }
        // At least one step rounded it, so the nearest double to the exact decimal: the same
        // where the map is the identity (a step of + 0 or * 1), except that it turns -0 into 0
        // as that rounding does.
        const std::optional<Decimal> factor = Quotient(g.State.Product, then.Product);
        if (!factor)
            return false;
        const std::optional<Decimal> shiftThen = Multiply(*factor, then.Shift);
        if (!shiftThen)
            return false;
        const std::optional<Decimal> shift = Add(g.State.Shift, Negated(*shiftThen));
        if (!shift)
            return false;
        const std::optional<Decimal> scaled = Multiply(*factor, {m.Mantissa, m.Exponent});
        if (!scaled)
            return false;
        const std::optional<Decimal> now = Add(*scaled, *shift);
        if (!now)
            return false;
        const std::optional<double> nearest = ToDouble(*now);
        if (!nearest)
            return false;
        value = *nearest;
        return true;
    }

    void WorkOutEnds() {
        for (const Group& g : groups_) {
            for (const Member& m : g.Members) {
                if (!ValueNow(g, m, ends_[m.BoundIndex]))
                    lost_[m.BoundIndex / 2] = 1;
            }
        }
    }

    const std::vector<CertainStep>& steps_;
    const std::vector<Track>& tracks_;
    const std::size_t budget_;
    const int count_;

    std::vector<std::size_t> order_; // tracks by the step they leave
    std::size_t nextTrack_ = 0;      // in order_, the first not yet joined
    std::vector<StepRule> rules_;    // each step's, from step 1 on
    int firstFollowed_ = 0;          // tracks leaving earlier steps are not followed
    std::size_t work_ = 0;           // plain steps taken, against the budget
    std::vector<Group> groups_;
    std::vector<std::pair<std::size_t, double>> carried_; // bounds folded plainly this step
    std::vector<double> ends_;                            // where each bound is after the last step
    std::vector<char> lost_;                              // a failed bound fails its track
};

} // namespace

std::vector<std::optional<Bounds>> FollowTracks(const std::vector<CertainStep>& steps,
                                                const std::vector<Track>& tracks,
                                                std::size_t budget) {
    return Follower(steps, tracks, budget).Run();
}

} // namespace quorvane::swing
