#include "engine/Breakdown.h"

#include "engine/CalcState.h"
#include "engine/NumberText.h"

#include "SwingTracks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace quorvane {
namespace {

bool Same(const Bounds& a, const Bounds& b) {
    return a.Low == b.Low && a.High == b.High;
}

double Width(const Bounds& b) {
    return b.High - b.Low;
}

// A certain step x op c as x * m + t, without its rounding (NaN where it is no such map).
std::pair<double, double> AffineStep(char op, double c) {
    switch (op) {
    case '+':
        return {1.0, c};
    case '-':
        return {1.0, -c};
    case '*':
        return {c, 0.0};
    case '/':
        return {c == 0.0 ? NAN : 1.0 / c, 0.0};
    default:
        return {NAN, 0.0};
    }
}

// The number text that reads back as exactly this finite value: its shortest decimal, which may
// have up to 17 significant digits.
std::string ExactNumberText(double value) {
    if (value == 0.0)
        return "0";
    char buffer[40];
    char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string text = "0" + std::string(buffer, end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

// The middle of [low, high] as a number text inside it. Written to 15 significant digits, as
// every computed number is, unless that rounding would carry it out of the range (a bound of
// more than 15 digits, or a subnormal one): then the middle exactly. A pinned number outside
// its own range could make a solution wider, which range arithmetic otherwise never does.
std::string MiddleText(double low, double high) {
    const double middle = std::clamp(0.5 * low + 0.5 * high, low, high);
    // RoundedValue is what that text reads back as, without writing it.
    const NumberValue rounded = RoundedValue(middle);
    if (rounded.Ok() && rounded.Value >= low && rounded.Value <= high)
        return ComputedNumberText(middle);
    return ExactNumberText(middle);
}

} // namespace

std::optional<RangeCalculation> LatestRangeCalculation(const std::vector<CalcEntry>& entries) {
    const int size = static_cast<int>(entries.size());
    for (int i = size - 2; i >= 1; --i) {
        if (entries[static_cast<std::size_t>(i)].Sign != '=' || i % 2 == 0)
            continue;
        if (!entries[static_cast<std::size_t>(i + 1)].Between)
            continue;
        RangeCalculation calc;
        calc.Equals = i;
        // The calculation begins after the "=" before it, as "=" itself looks for it.
        calc.Start = CalcState::CalculationStart(entries, i - 1);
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

CalcEntry PinnedEntry(const CalcEntry& entry) {
    CalcEntry pinned = entry;
    if (entry.Exactly)
        return pinned;
    if (entry.Between) {
        NumberValue x = WholeTextValue(entry.XText);
        NumberValue y = WholeTextValue(entry.YText);
        if (x.Ok() && y.Ok())
            pinned.XText = MiddleText(std::min(x.Value, y.Value), std::max(x.Value, y.Value));
    }
    pinned.Exactly = true;
    pinned.Between = false;
    pinned.YText = "0";
    return pinned;
}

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
    ReadSteps(entries);
    FoldPrefixes();
    items_.reserve(calc_.Items.size());
    for (int entry : calc_.Items) {
        ItemFigures item;
        item.Entry = entry;
        items_.push_back(item);
    }
    unsettled_ = items_.size();

    // Every swing as the plain solve gives it, all of them where the steps stay exact decimal
    // arithmetic; the rest estimated, to be settled later.
    std::vector<std::optional<Bounds>> starts(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (Bounds start; SwingStart(PlaceOf(items_[i].Entry), start))
            starts[i] = start;
    }
    FollowSwings(starts);
    EstimateSwings(starts);
    Sort();
    Settle(settleNow);
}

void RangeBreakdown::ReadSteps(const std::vector<CalcEntry>& entries) {
    const int count = (calc_.Equals - calc_.Start + 1) / 2; // numbers
    steps_.resize(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        Step& step = steps_[static_cast<std::size_t>(j)];
        const CalcEntry& number = entries[static_cast<std::size_t>(calc_.Start + 2 * j)];
        if (j > 0) {
            const CalcEntry& sign = entries[static_cast<std::size_t>(calc_.Start + 2 * j - 1)];
            step.Op = sign.Sign;
            step.Definitely = sign.Definitely;
        }
        if (EntryBounds(number, step.Number) != CombineFailure::None ||
            EntryBounds(PinnedEntry(number), step.PinnedNumber) != CombineFailure::None)
            ok_ = false;
    }
}

void RangeBreakdown::FoldPrefixes() {
    plain_.resize(steps_.size());
    pinned_.resize(steps_.size());
    pinnedOk_.assign(steps_.size(), false);
    if (ok_ && !steps_.empty()) {
        plain_[0] = steps_[0].Number;
        pinned_[0] = steps_[0].PinnedNumber;
        pinnedOk_[0] = true;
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
    ok_ = ok_ && !steps_.empty();
    if (ok_)
        solution_ = plain_.back();
}

void RangeBreakdown::FollowSwings(const std::vector<std::optional<Bounds>>& starts) {
    if (!ok_ || !pinnedOk_.back())
        return;
    std::vector<swing::CertainStep> certain(steps_.size());
    for (std::size_t j = 1; j < steps_.size(); ++j)
        certain[j] = {steps_[j].Op, steps_[j].PinnedNumber.Low};
    std::vector<swing::Track> tracks;
    std::vector<std::size_t> tracked; // the item of each track
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (starts[i]) {
            tracks.push_back({static_cast<int>(PlaceOf(items_[i].Entry).Step), *starts[i]});
            tracked.push_back(i);
        }
    }
    const std::vector<std::optional<Bounds>> swings =
        swing::FollowTracks(certain, tracks, PlainStepsPerItem * tracks.size() + PlainStepsAtLeast);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        if (swings[t]) {
            items_[tracked[t]].Swing = *swings[t];
            items_[tracked[t]].SwingExact = true;
        }
    }
}

void RangeBreakdown::EstimateSwings(const std::vector<std::optional<Bounds>>& starts) {
    if (std::all_of(items_.begin(), items_.end(),
                    [](const ItemFigures& i) { return i.SwingExact; }))
        return;
    // With every other item certain, the steps after an item are x + c, x - c, x * c or x / c
    // with exact c, an affine map composed once from the end, applied without the rounding of
    // the steps in between.
    std::vector<double> scale(steps_.size(), 1.0);
    std::vector<double> shift(steps_.size(), 0.0);
    for (std::size_t j = steps_.size(); j-- > 1;) {
        const auto [m, t] = AffineStep(steps_[j].Op, steps_[j].PinnedNumber.Low);
        scale[j - 1] = scale[j] * m;
        shift[j - 1] = scale[j] * t + shift[j];
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        ItemFigures& item = items_[i];
        if (item.SwingExact)
            continue;
        const std::size_t j = PlaceOf(item.Entry).Step;
        if (starts[i]) {
            const double a = scale[j] * starts[i]->Low + shift[j];
            const double b = scale[j] * starts[i]->High + shift[j];
            if (std::isfinite(a) && std::isfinite(b)) {
                item.Swing = {std::min(a, b), std::max(a, b)};
                continue;
            }
        }
        // No estimate: settled now.
        SettleItem(item);
        --unsettled_;
    }
}

RangeBreakdown::Place RangeBreakdown::PlaceOf(int entry) const {
    const int offset = entry - calc_.Start;
    return {static_cast<std::size_t>((offset + 1) / 2), offset % 2 == 1};
}

bool RangeBreakdown::SwingStart(Place place, Bounds& start) const {
    if (!ok_)
        return false;
    if (place.Step == 0) {
        start = steps_[0].Number;
        return true;
    }
    if (!pinnedOk_[place.Step - 1])
        return false;
    const Step& s = steps_[place.Step];
    start = pinned_[place.Step - 1];
    return CombineRounded(start, s.Op, place.Sign ? s.Definitely : true,
                          place.Sign ? s.PinnedNumber : s.Number) == CombineFailure::None;
}

bool RangeBreakdown::FoldWithItem(Place place, bool itemCertain, Bounds& result) const {
    // The other items are all certain or all not: that fold is stored, step by step, so this one
    // starts from it before the item's step and ends where it meets it again.
    const bool othersCertain = !itemCertain;
    const std::vector<Bounds>& stored = othersCertain ? pinned_ : plain_;
    auto storedOk = [&](std::size_t k) { return !othersCertain || pinnedOk_[k]; };
    const std::size_t j = place.Step;
    const std::size_t last = steps_.size() - 1;

    if (j == 0) {
        result = itemCertain ? steps_[0].PinnedNumber : steps_[0].Number;
    } else {
        if (!storedOk(j - 1))
            return false;
        const Step& s = steps_[j];
        // A sign item's number belongs to the others, a number item's sign too.
        const bool signCertain = place.Sign ? itemCertain : othersCertain;
        const bool numberCertain = place.Sign ? othersCertain : itemCertain;
        result = stored[j - 1];
        if (CombineRounded(result, s.Op, signCertain || s.Definitely,
                           numberCertain ? s.PinnedNumber : s.Number) != CombineFailure::None)
            return false;
    }
    for (std::size_t k = j + 1; k <= last; ++k) {
        if (storedOk(k - 1) && Same(result, stored[k - 1])) {
            if (!storedOk(last))
                return false;
            result = stored[last];
            return true;
        }
        const Step& s = steps_[k];
        if (CombineRounded(result, s.Op, othersCertain || s.Definitely,
                           othersCertain ? s.PinnedNumber : s.Number) != CombineFailure::None)
            return false;
    }
    return true;
}

void RangeBreakdown::SettleItem(ItemFigures& item) const {
    item.Settled = true;
    item.Unbounded = true;
    const Place place = PlaceOf(item.Entry);
    Bounds swing = item.Swing; // every other item certain
    Bounds narrow;             // this item alone certain
    if (!ok_ || (!item.SwingExact && !FoldWithItem(place, false, swing)) ||
        !FoldWithItem(place, true, narrow))
        return;
    item.Unbounded = false;
    item.Swing = swing;
    item.SwingExact = true;
    item.Narrow = narrow;
    // Range arithmetic is inclusion-monotone, so only a rounding residue can be negative.
    item.Gain = std::max(0.0, Width(solution_) - Width(narrow));
}

bool RangeBreakdown::Settle(std::size_t count) {
    if (unsettled_ == 0)
        return false;
    std::size_t done = 0;
    bool reorder = false; // a swing changed, or an item turned out unbounded
    for (ItemFigures& item : items_) {
        if (done == count)
            break;
        if (item.Settled)
            continue;
        const bool wasExact = item.SwingExact;
        SettleItem(item);
        reorder = reorder || !wasExact || item.Unbounded;
        --unsettled_;
        ++done;
    }
    if (reorder)
        Sort();
    return unsettled_ > 0;
}

void RangeBreakdown::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const ItemFigures& a, const ItemFigures& b) {
        if (a.Unbounded != b.Unbounded)
            return a.Unbounded;
        if (!a.Unbounded && Width(a.Swing) != Width(b.Swing))
            return Width(a.Swing) > Width(b.Swing);
        return a.Entry < b.Entry;
    });
}

} // namespace quorvane
