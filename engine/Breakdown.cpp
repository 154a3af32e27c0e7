/*
 * Works out, for the latest calculation whose solution is a range, how much each uncertain item (a
 * number not given exactly, or a sign not given definitely) widens that range. The constructor
 * splits the calculation into steps of number plus preceding sign and folds them twice: once as
 * typed (plain_) and once with every item made certain (pinned_). From those folds it estimates
 * each item's swing, meaning the range it spans with all other items certain, and then tightens
 * the estimates with swing::FollowTracks. It computes the swing and gain for a batch of items at
 * once. Settle computes the rest in later batches, and Sort keeps the widest swings first.
 */
#include "engine/Breakdown.h"

#include "engine/NumberText.h"

#include "SwingTracks.h"

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

bool Same(const Bounds& a, const Bounds& b) {
    return a.Low == b.Low && a.High == b.High;
}

double Width(const Bounds& b) {
    return b.High - b.Low;
}

} // namespace

// Finds the last "=" whose solution is a range. It returns where that calculation starts, where
// its "=" is, and which tape entries in it are uncertain. It returns nothing when no "=" on the
// tape has a range solution.
std::optional<RangeCalculation> LatestRangeCalculation(const std::vector<CalcEntry>& entries) {
    const int size = static_cast<int>(entries.size());
    // It starts at size - 2 so that the solution at i + 1 exists. Signs are at odd indices, so
    // even i are skipped.
    for (int i = size - 2; i >= 1; --i) {
        if (entries[static_cast<std::size_t>(i)].Sign != '=' || i % 2 == 0)
            continue;
        if (!entries[static_cast<std::size_t>(i + 1)].Between)
            continue;
        RangeCalculation calc;
        calc.Equals = i;
        // The calculation begins after the "=" before it, as "=" itself looks for it.
        for (int k = i - 1; k >= 0; --k) {
            if (entries[static_cast<std::size_t>(k)].Sign == '=') {
                calc.Start = k + 1;
                break;
            }
        }
        // Within the calculation, numbers are at even offsets and signs at odd ones. An item is a
        // number without Exactly or a sign without Definitely.
        for (int k = calc.Start; k < calc.Equals; ++k) {
            const CalcEntry& e = entries[static_cast<std::size_t>(k)];
            const bool sign = (k - calc.Start) % 2 == 1;
            if (sign ? !e.Definitely : !e.Exactly)
                calc.Items.push_back(k);
        }
        return calc;
    }
    return std::nullopt;
}

// Makes an entry certain. A range "between 2 and 4" becomes exactly 3, its midpoint. If either end
// does not parse, the x text is kept. An approximate number just gains Exactly.
CalcEntry PinnedEntry(const CalcEntry& entry) {
    CalcEntry pinned = entry;
    if (entry.Exactly)
        return pinned;
    if (entry.Between) {
        NumberValue x = WholeTextValue(entry.XText);
        NumberValue y = WholeTextValue(entry.YText);
        if (x.Ok() && y.Ok())
            pinned.XText = ComputedNumberText(0.5 * x.Value + 0.5 * y.Value);
    }
    pinned.Exactly = true;
    pinned.Between = false;
    pinned.YText = "0";
    return pinned;
}

// Solves the calculation with the tape entries listed in `pinned` made certain: signs become
// definite and numbers are pinned. Each index must lie in [Start, Equals), because it is taken
// relative to Start in the copy.
CombineOutcome SolvePinned(const std::vector<CalcEntry>& entries, const RangeCalculation& calc,
                           const std::vector<int>& pinned) {
    std::vector<CalcEntry> copy(entries.begin() + calc.Start, entries.begin() + calc.Equals);
    for (int index : pinned) {
        CalcEntry& e = copy[static_cast<std::size_t>(index - calc.Start)];
        const bool sign = (index - calc.Start) % 2 == 1;
        if (sign)
            e.Definitely = true;
        else
            e = PinnedEntry(e);
    }
    return FoldCalculation(static_cast<int>(copy.size()), [&](int k) -> const CalcEntry& {
        return copy[static_cast<std::size_t>(k)];
    });
}

RangeBreakdown::RangeBreakdown(const std::vector<CalcEntry>& entries, RangeCalculation calc,
                               std::size_t settleNow)
    : calc_(std::move(calc)) {
    // Start 0 and Equals 3 cover entries 0, 1, 2, giving (3 + 1) / 2 = 2 steps.
    const int count = (calc_.Equals - calc_.Start + 1) / 2; // numbers
    steps_.resize(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        Step& step = steps_[static_cast<std::size_t>(j)];
        const CalcEntry& number = entries[static_cast<std::size_t>(calc_.Start + 2 * j)];
        if (j > 0) {
            const CalcEntry& sign = entries[static_cast<std::size_t>(calc_.Start + 2 * j - 1)];
            step.Op = sign.Sign;
            step.Definitely = sign.Definitely;
            step.SignItem = !sign.Definitely;
        }
        step.NumberItem = !number.Exactly;
        // If either bound fails to compute, the whole breakdown is marked unusable (ok_ false).
        if (EntryBounds(number, step.Number) != CombineFailure::None ||
            EntryBounds(PinnedEntry(number), step.PinnedNumber) != CombineFailure::None)
            ok_ = false;
    }

    plain_.resize(steps_.size());
    pinned_.resize(steps_.size());
    pinnedOk_.assign(steps_.size(), false);
    if (ok_ && count > 0) {
        plain_[0] = steps_[0].Number;
        pinned_[0] = steps_[0].PinnedNumber;
        pinnedOk_[0] = true;
        // A plain failure stops the loop, leaving the remaining pinnedOk_ false. pinnedOk_[j]
        // stays false once any earlier pinned step has failed.
        for (std::size_t j = 1; j < steps_.size() && ok_; ++j) {
            const Step& s = steps_[j];
            plain_[j] = plain_[j - 1];
            ok_ = CombineRounded(plain_[j], s.Op, s.Definitely, s.Number) == CombineFailure::None;
            pinned_[j] = pinned_[j - 1];
            pinnedOk_[j] =
                pinnedOk_[j - 1] &&
                CombineRounded(pinned_[j], s.Op, true, s.PinnedNumber) == CombineFailure::None;
        }
    }
    ok_ = ok_ && count > 0;
    if (ok_)
        solution_ = plain_.back();

    // With every other item certain, the steps after an item are x + c, x - c, x * c or x / c
    // with exact c: an affine map, composed once from the end. It gives each swing in O(1),
    // without the rounding of the steps in between; Settle replaces it by the plain solve.
    std::vector<double> scale(steps_.size(), 1.0);
    std::vector<double> shift(steps_.size(), 0.0);
    // For 2 + 3 * 4, scale[2] = 1 and shift[2] = 0. Step 2 (*4) gives scale[1] = 4 and shift[1] =
    // 0. Step 1 (+3) gives scale[0] = 4 and shift[0] = 12, so x maps to 4x + 12.
    for (std::size_t j = steps_.size(); j-- > 1;) {
        const Step& s = steps_[j];
        const double c = s.PinnedNumber.Low;
        double m = 1.0;
        double t = 0.0;
        switch (s.Op) {
        case '+':
            t = c;
            break;
        case '-':
            t = -c;
            break;
        case '*':
            m = c;
            break;
        case '/':
            // A division by zero or an unknown sign makes the map NaN. The estimates built on it
            // are then not finite, so those items are settled by the plain fold.
            m = c == 0.0 ? NAN : 1.0 / c;
            break;
        default:
            m = NAN;
            break;
        }
        scale[j - 1] = scale[j] * m;
        shift[j - 1] = scale[j] * t + shift[j];
    }

    // Where an item enters the fold, with every other item certain.
    std::vector<swing::Track> tracks;
    std::vector<std::size_t> tracked; // the item of each track

    items_.reserve(calc_.Items.size());
    for (int entry : calc_.Items) {
        ItemFigures item;
        item.Entry = entry;
        items_.push_back(item);
    }
    unsettled_ = items_.size();
    for (ItemFigures& item : items_) {
        const int offset = item.Entry - calc_.Start;
        // A number at offset 2j and the sign at offset 2j - 1 both map to step j.
        const std::size_t j = static_cast<std::size_t>((offset + 1) / 2);
        const bool signItem = offset % 2 == 1;
        bool estimated = false;
        // The item's own step is combined onto the all-certain prefix. A sign item keeps its
        // uncertainty on the certain number; a number item keeps its bounds under a definite sign.
        if (ok_ && (j == 0 || pinnedOk_[j - 1])) {
            Bounds first = steps_[0].Number;
            CombineFailure failure = CombineFailure::None;
            if (j > 0) {
                const Step& s = steps_[j];
                first = pinned_[j - 1];
                failure = CombineRounded(first, s.Op, signItem ? s.Definitely : true,
                                         signItem ? s.PinnedNumber : s.Number);
            }
            if (failure == CombineFailure::None) {
                double a = scale[j] * first.Low + shift[j];
                double b = scale[j] * first.High + shift[j];
                if (std::isfinite(a) && std::isfinite(b)) {
                    // A negative scale turns the interval around, hence min and max.
                    item.Swing = {std::min(a, b), std::max(a, b)};
                    estimated = true;
                }
                // The track is kept even when the estimate is not finite, so FollowTracks may
                // still give an exact swing.
                tracks.push_back({static_cast<int>(j), first});
                // This position is valid only because items_ is neither grown nor sorted until the
                // tracks have been read back.
                tracked.push_back(static_cast<std::size_t>(&item - items_.data()));
            }
        }
        if (!estimated) {
            SettleItem(item);
            --unsettled_;
        }
    }
    // The estimates above skip the rounding between the steps; this gives the plain fold's
    // swings, all of them where the steps stay exact decimal arithmetic.
    if (ok_ && pinnedOk_.back() && !tracks.empty()) {
        std::vector<swing::CertainStep> certain(steps_.size());
        for (std::size_t j = 1; j < steps_.size(); ++j)
            certain[j] = {steps_[j].Op, steps_[j].PinnedNumber.Low};
        const std::vector<std::optional<Bounds>> swings = swing::FollowTracks(
            certain, tracks, PlainStepsPerItem * tracks.size() + PlainStepsAtLeast);
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            if (swings[t] && !items_[tracked[t]].Settled) {
                items_[tracked[t]].Swing = *swings[t];
                items_[tracked[t]].SwingExact = true;
            }
        }
    }
    // Sorting waits until here because `tracked` holds positions in items_.
    Sort();
    Settle(settleNow);
}

// The swing by the plain fold: the item's own step, then every later one certain.
bool RangeBreakdown::SettleSwing(std::size_t j, bool signItem, Bounds& swing) const {
    // Returns false when any prefix or step fails to combine. The caller then leaves the item
    // unbounded.
    const std::size_t last = steps_.size() - 1;
    swing = steps_[0].Number;
    if (j > 0) {
        if (!pinnedOk_[j - 1])
            return false;
        const Step& s = steps_[j];
        swing = pinned_[j - 1];
        if (CombineRounded(swing, s.Op, signItem ? s.Definitely : true,
                           signItem ? s.PinnedNumber : s.Number) != CombineFailure::None)
            return false;
    }
    for (std::size_t k = j + 1; k <= last; ++k) {
        // Once the swing equals the all-certain fold at the same step, the remaining steps give
        // that fold's result, so the loop ends early.
        if (pinnedOk_[k - 1] && Same(swing, pinned_[k - 1])) {
            // From here on it is the fold with every item certain.
            if (!pinnedOk_[last])
                return false;
            swing = pinned_[last];
            break;
        }
        if (CombineRounded(swing, steps_[k].Op, true, steps_[k].PinnedNumber) !=
            CombineFailure::None)
            return false;
    }

    return true;
}

void RangeBreakdown::SettleItem(ItemFigures& item) const {
    // These are set first, so every early return leaves the item settled but unbounded.
    item.Settled = true;
    item.Unbounded = true;
    if (!ok_)
        return;
    const int offset = item.Entry - calc_.Start;
    const std::size_t j = static_cast<std::size_t>((offset + 1) / 2);
    const bool signItem = offset % 2 == 1;
    const std::size_t last = steps_.size() - 1;

    // The swing: every other item certain.
    Bounds swing = item.Swing;
    if (!item.SwingExact && !SettleSwing(j, signItem, swing))
        return;

    // The gain: this item alone certain.
    Bounds narrow = steps_[0].PinnedNumber;
    // Gain starts from the fold as typed. Only this item's own step is made certain: a sign item
    // becomes definite, and a number item takes its pinned value under its own sign.
    if (j > 0) {
        const Step& s = steps_[j];
        narrow = plain_[j - 1];
        if (CombineRounded(narrow, s.Op, signItem ? true : s.Definitely,
                           signItem ? s.Number : s.PinnedNumber) != CombineFailure::None)
            return;
    }
    for (std::size_t k = j + 1; k <= last; ++k) {
        // If this fold rejoins the plain fold, the rest equals the plain solution.
        if (Same(narrow, plain_[k - 1])) {
            narrow = plain_[last];
            break;
        }
        if (CombineRounded(narrow, steps_[k].Op, steps_[k].Definitely, steps_[k].Number) !=
            CombineFailure::None)
            return;
    }

    // A solution 10 wide with a narrowed width of 6 gives a gain of 4.
    item.Unbounded = false;
    item.Swing = swing;
    // Range arithmetic is inclusion-monotone, so only a rounding residue can be negative.
    item.Gain = std::max(0.0, Width(solution_) - Width(narrow));
}

// Settles up to `count` unsettled items in their current sorted order, then re-sorts. It returns
// whether any item is left. A count of 0 only re-sorts.
bool RangeBreakdown::Settle(std::size_t count) {
    if (unsettled_ == 0)
        return false;
    std::size_t done = 0;
    for (ItemFigures& item : items_) {
        if (done == count)
            break;
        if (item.Settled)
            continue;
        SettleItem(item);
        --unsettled_;
        ++done;
    }
    Sort();
    return unsettled_ > 0;
}

void RangeBreakdown::Sort() {
    // Unbounded items come first, then wider swings. Equal swings keep tape order.
    std::stable_sort(items_.begin(), items_.end(), [](const ItemFigures& a, const ItemFigures& b) {
        if (a.Unbounded != b.Unbounded)
            return a.Unbounded;
        if (!a.Unbounded && Width(a.Swing) != Width(b.Swing))
            return Width(a.Swing) > Width(b.Swing);
        return a.Entry < b.Entry;
    });
}

} // namespace quorvane
