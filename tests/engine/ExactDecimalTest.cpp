/*
 * Checks Decimal arithmetic (a Wide mantissa times a power of ten) against exact integer
 * arithmetic. Big is a minimal signed integer of 32-bit limbs with construction, multiplication,
 * addition, equality and powers of ten. SameValue uses it to compare a Decimal with an exact
 * result by scaling both to the lower exponent. One test runs fixed edge cases with expected
 * values or refusals. Another runs 20000 random pairs, checking that products, sums, quotients and
 * reciprocals are exact and normalized and are refused only where they cannot be held. The last
 * round-trips values through doubles, checked against std::from_chars.
 */
#include "ExactDecimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quorvane::swing {
namespace {

using Unsigned = unsigned __int128;

// A signed integer of any size, just enough to hold the exact results the decimals must match.
struct Big {
    // Sign and magnitude are held apart. Zero is an empty Limbs with Negative false, and Of and
    // Trim keep that form so that == can compare fields directly.
    bool Negative = false;
    std::vector<std::uint32_t> Limbs; // least significant first, no leading zero limbs

    // The negation is done in Unsigned, where 0 - v wraps to the magnitude. This holds even for
    // the most negative Wide, whose negation Wide cannot hold. For example, -5 gives Negative true
    // and Limbs {5}.
    static Big Of(Wide v) {
        Big b;
        b.Negative = v < 0;
        Unsigned m =
            v < 0 ? static_cast<Unsigned>(0) - static_cast<Unsigned>(v) : static_cast<Unsigned>(v);
        // Takes 32 bits at a time, least significant first, stopping once the rest is zero, so no
        // leading zero limb is made.
        for (; m != 0; m >>= 32)
            b.Limbs.push_back(static_cast<std::uint32_t>(m));
        if (b.Limbs.empty())
            b.Negative = false;
        return b;
    }
    bool Zero() const { return Limbs.empty(); }
};

// Ignores signs. With no leading zero limbs, more limbs always means a larger magnitude, and equal
// lengths are compared from the top limb down.
int CompareMagnitude(const Big& a, const Big& b) {
    if (a.Limbs.size() != b.Limbs.size())
        return a.Limbs.size() < b.Limbs.size() ? -1 : 1;
    for (std::size_t i = a.Limbs.size(); i-- > 0;) {
        if (a.Limbs[i] != b.Limbs[i])
            return a.Limbs[i] < b.Limbs[i] ? -1 : 1;
    }
    return 0;
}

// Multiplication and addition can leave zero limbs at the top. Removing them, and clearing the
// sign of zero, restores the form the comparisons rely on.
void Trim(Big& b) {
    while (!b.Limbs.empty() && b.Limbs.back() == 0)
        b.Limbs.pop_back();
    if (b.Limbs.empty())
        b.Negative = false;
}

// Schoolbook multiplication. Each t fits in 64 bits: at most (2^32-1)^2 + 2(2^32-1) = 2^64-1.
Big operator*(const Big& a, const Big& b) {
    Big out;
    out.Limbs.assign(a.Limbs.size() + b.Limbs.size(), 0);
    for (std::size_t i = 0; i < a.Limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.Limbs.size(); ++j) {
            const std::uint64_t t =
                std::uint64_t{a.Limbs[i]} * b.Limbs[j] + out.Limbs[i + j] + carry;
            out.Limbs[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // Row i is the first to reach position i + b.size(), so assigning the carry there loses
        // nothing.
        out.Limbs[i + b.Limbs.size()] = static_cast<std::uint32_t>(carry);
    }
    // A zero product gets its sign cleared by Trim.
    out.Negative = a.Negative != b.Negative;
    Trim(out);
    return out;
}

// With equal signs the magnitudes add, and the last carry becomes a new limb that Trim drops if it
// is zero. Otherwise the smaller magnitude is subtracted from the larger and takes the larger's
// sign: 5 + (-7) gives magnitude 2, negative.
Big operator+(const Big& a, const Big& b) {
    Big out;
    if (a.Negative == b.Negative) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(a.Limbs.size(), b.Limbs.size()); ++i) {
            const std::uint64_t t = carry + (i < a.Limbs.size() ? a.Limbs[i] : 0) +
                                    (i < b.Limbs.size() ? b.Limbs[i] : 0);
            out.Limbs.push_back(static_cast<std::uint32_t>(t));
            carry = t >> 32;
        }
        out.Limbs.push_back(static_cast<std::uint32_t>(carry));
        out.Negative = a.Negative;
    } else {
        // With equal magnitudes a is taken as the larger, the difference is zero and Trim clears
        // its sign.
        const bool aLarger = CompareMagnitude(a, b) >= 0;
        const Big& large = aLarger ? a : b;
        const Big& small = aLarger ? b : a;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < large.Limbs.size(); ++i) {
            std::int64_t t = std::int64_t{large.Limbs[i]} - borrow -
                             (i < small.Limbs.size() ? small.Limbs[i] : 0);
            borrow = t < 0;
            // A negative t is brought back into range by adding 2^32, and the borrow is carried
            // into the next limb.
            out.Limbs.push_back(static_cast<std::uint32_t>(t + (borrow << 32)));
        }
        out.Negative = large.Negative;
    }
    Trim(out);
    return out;
}

bool operator==(const Big& a, const Big& b) {
    return a.Negative == b.Negative && a.Limbs == b.Limbs;
}

// Multiplies by ten n times; any n <= 0 gives 1.
Big TenTo(int n) {
    Big p = Big::Of(1);
    const Big ten = Big::Of(10);
    for (int i = 0; i < n; ++i)
        p = p * ten;
    return p;
}

// Whether |b| lies within the mantissas a Decimal may hold.
bool FitsMantissa(const Big& b) {
    // The magnitude is compared against WideMax, so -2^127 does not fit, matching the edge cases
    // that refuse it.
    return CompareMagnitude(b, Big::Of(WideMax)) <= 0;
}

// a and b as integers over a common power of ten: whether they are the same number.
bool SameValue(const Decimal& a, const Big& mantissa, int exponent) {
    const int low = std::min(a.Exponent, exponent);
    // For example, 12E1 against 120E0 gives low 0, and compares 12 * 10 with 120 * 1.
    return Big::Of(a.Mantissa) * TenTo(a.Exponent - low) == mantissa * TenTo(exponent - low);
}

bool IsNormalized(const Decimal& d) {
    // Zero must carry exponent 0. Any other mantissa must not end in a zero digit.
    return d.Mantissa == 0 ? d.Exponent == 0 : d.Mantissa % 10 != 0;
}

Decimal D(Wide mantissa, int exponent) {
    return {mantissa, exponent};
}

Wide Pow(Wide base, int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= base;
    return p;
}

// Writes the mantissa's digits, an "E" and the exponent, such as "-12E2". std::from_chars reads
// this form back as a double in the round-trip test.
std::string Show(const Decimal& d) {
    std::string digits;
    Unsigned m = d.Mantissa < 0 ? static_cast<Unsigned>(0) - static_cast<Unsigned>(d.Mantissa)
                                : static_cast<Unsigned>(d.Mantissa);
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    return (d.Mantissa < 0 ? "-" : "") + digits + "E" + std::to_string(d.Exponent);
}

TEST(ExactDecimal, EdgeCases) {
    const Wide two63 = Pow(2, 63);
    const Wide two64 = Pow(2, 64);
    struct Case {
        const char* Name;
        std::optional<Decimal> Got;
        std::optional<Decimal> Expected;
    };
    // Empty optional means the operation refuses. 2^63 * 2^63 = 2^126 still fits, while 2^127 is
    // past WideMax. 1E39 cannot be aligned to exponent 0, since 10^39 exceeds 2^127. The cases put
    // the quotient limit at 20 places: 1/2^20 = 5^20E-20 ends in time, 1/2^21 does not.
    const Case cases[] = {
        {"0.1 read", FromDouble(0.1), D(1, -1)},
        {"-0 reads as 0", FromDouble(-0.0), D(0, 0)},
        {"1E+300 read", FromDouble(1e300), D(1, 300)},
        {"the least subnormal read", FromDouble(5e-324), D(5, -324)},
        {"the largest double read", FromDouble(1.7976931348623157e308), D(17976931348623157, 292)},
        {"17 digits read", FromDouble(0.1 + 0.2), D(30000000000000004, -17)},
        {"-1200 read", FromDouble(-1200.0), D(-12, 2)},
        {"infinity", FromDouble(HUGE_VAL), std::nullopt},
        {"NaN", FromDouble(std::nan("")), std::nullopt},
        {"a product of 2^126", Multiply(D(two63, 0), D(two63, -3)), D(two63 * two63, -3)},
        {"a product of 2^127, past the largest", Multiply(D(two64, 0), D(two63, 0)), std::nullopt},
        {"a product of -2^127, which has no negation", Multiply(D(-two64, 0), D(two63, 0)),
         std::nullopt},
        {"a product that loses its zeros", Multiply(D(25, -1), D(4, 3)), D(1, 4)},
        {"a sum that carries into a zero", Add(D(5, -1), D(5, -1)), D(1, 0)},
        {"a sum to zero", Add(D(1, 0), D(-1, 0)), D(0, 0)},
        {"a sum with zero keeps the other", Add(D(0, 0), D(-7, 40)), D(-7, 40)},
        {"a sum 38 decades apart", Add(D(1, 38), D(1, 0)), D(WideTen(38) + 1, 0)},
        {"a sum 39 decades apart", Add(D(1, 39), D(1, 0)), std::nullopt},
        {"a sum past the largest", Add(D(WideMax, 0), D(1, 0)), std::nullopt},
        {"a sum to -2^127, which has no negation", Add(D(-WideMax, 0), D(-1, 0)), std::nullopt},
        {"a quotient that ends", Quotient(D(1, 0), D(8, 0)), D(125, -3)},
        {"a quotient with signs and exponents", Quotient(D(-9, 2), D(4, -1)), D(-225, 1)},
        {"a quotient that does not end", Quotient(D(1, 0), D(3, 0)), std::nullopt},
        {"a quotient ending after 20 places", Quotient(D(1, 0), D(Pow(2, 20), 0)),
         D(Pow(5, 20), -20)},
        {"a quotient ending after 21 places", Quotient(D(1, 0), D(Pow(2, 21), 0)), std::nullopt},
        {"a quotient by zero", Quotient(D(1, 0), D(0, 0)), std::nullopt},
        {"a quotient whose scaling overflows", Quotient(D(WideMax / 5, 0), D(8, 0)), std::nullopt},
        {"the reciprocal of 8", Reciprocal(D(8, 0)), D(125, -3)},
        {"the reciprocal of -250", Reciprocal(D(-25, 1)), D(-4, -3)},
        {"the reciprocal of 2^50", Reciprocal(D(Pow(2, 50), 0)), D(Pow(5, 50), -50)},
        {"the reciprocal of 2^51, whose 5^51 is past the limit", Reciprocal(D(Pow(2, 51), 0)),
         std::nullopt},
        {"the reciprocal of 5^54", Reciprocal(D(Pow(5, 54), 0)), D(Pow(2, 54), -54)},
        {"the reciprocal of 3", Reciprocal(D(3, 0)), std::nullopt},
        {"the reciprocal of 0", Reciprocal(D(0, 0)), std::nullopt},
        // Not normalized: 128,000 = 2^7 * 10^3, so 1 / 128,000 = 7.8125E-06.
        {"the reciprocal of a mantissa with zeros", Reciprocal(D(128000, 0)), D(78125, -10)},
        {"the reciprocal of 2^100 * 5^100", Reciprocal(D(WideTen(30), 0)), D(1, -30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The presence of a value is checked first; a mismatch prints the value got, or "nothing".
        ASSERT_EQ(c.Got.has_value(), c.Expected.has_value()) << (c.Got ? Show(*c.Got) : "nothing");
        if (c.Got) {
            EXPECT_EQ(*c.Got, *c.Expected) << Show(*c.Got) << " against " << Show(*c.Expected);
        }
    }

    // Normalizing moves trailing zeros into the exponent without changing the value: -12000E-3
    // becomes -12E0, and zero becomes 0E0 whatever its exponent.
    Decimal d{-12000, -3};
    Normalize(d);
    EXPECT_EQ(d, D(-12, 0));
    d = {0, 17};
    Normalize(d);
    EXPECT_EQ(d, D(0, 0));
    d = {WideTen(30), 2};
    Normalize(d);
    EXPECT_EQ(d, D(1, 32));
    d = {WideMax, 0}; // ends in 7
    Normalize(d);
    EXPECT_EQ(d, D(WideMax, 0));

    // Places counts digits after the point, negative for whole tens: 7E2 gives -2, and zero has
    // none. LeadingExponent is the power of ten of the first digit: 123.45 gives 2.
    EXPECT_EQ(Places(D(5, -3)), 3);
    EXPECT_EQ(Places(D(7, 2)), -2);
    EXPECT_EQ(Places(D(0, 0)), std::nullopt);
    EXPECT_EQ(LeadingExponent(D(12345, -2)), 2);
    EXPECT_EQ(LeadingExponent(D(-9, -5)), -5);

    struct ToDoubleCase {
        Decimal Value;
        std::optional<double> Expected;
    };
    // Values of more than 15 digits after normalizing, or outside the doubles, are refused. 10^15
    // has 16 digits but normalizes to 1E15.
    const ToDoubleCase doubles[] = {
        {D(1, -1), 0.1},
        {D(123456789012345, -2), 1234567890123.45},
        {D(WideTen(15), 0), 1e15}, // normalizes to one digit
        {D(-999999999999999, 290), -9.99999999999999e304},
        {D(-999999999999999, 300), std::nullopt}, // beyond the doubles
        {D(1, -300), 1e-300},
        {D(1234567890123456, 0), std::nullopt}, // 16 digits
        {D(1, 400), std::nullopt},
        {D(0, 0), 0.0},
    };
    for (const ToDoubleCase& c : doubles) {
        SCOPED_TRACE(Show(c.Value));
        const std::optional<double> got = ToDouble(c.Value);
        ASSERT_EQ(got.has_value(), c.Expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.Expected);
            // Zero must come back as +0.0, never -0.0.
            EXPECT_FALSE(std::signbit(*got) && *got == 0.0);
        }
    }
}

// Random decimals, many of them with mantissas near the limit, against exact integer
// arithmetic: every result that comes is exact and normalized, and nothing comes only where the
// exact result cannot be held.
TEST(ExactDecimal, AgreesWithExactArithmetic) {
    // A fixed seed makes every run draw the same decimals.
    std::mt19937_64 random(20261213);
    auto mantissa = [&]() -> Wide {
        // From a single digit up to 127 bits, so products and sums cross the limit often.
        const int bits = 1 + static_cast<int>(random() % 127);
        // 128 random bits are masked to the low bits chosen above, so the mantissa is below 2^127
        // and its negation fits.
        Unsigned m = (static_cast<Unsigned>(random()) << 64) | random();
        m &= (static_cast<Unsigned>(1) << bits) - 1;
        if (random() % 4 == 0) {
            // Some with trailing zeros, some made of twos and fives only.
            m = static_cast<Unsigned>(random() % 1000) *
                static_cast<Unsigned>(WideTen(static_cast<int>(random() % 30)));
        } else if (random() % 4 == 0) {
            // The largest such product, 2^59 * 5^19, is about 1.1E31, well within a Wide.
            m = static_cast<Unsigned>(Pow(2, static_cast<int>(random() % 60)) *
                                      Pow(5, static_cast<int>(random() % 20)));
        }
        const Wide w = static_cast<Wide>(m);
        return random() % 2 ? -w : w;
    };
    auto decimal = [&]() {
        // Exponents run from -40 to 40, and half the decimals stay unnormalized, so normalization
        // of the inputs is exercised too.
        Decimal d{mantissa(), static_cast<int>(random() % 81) - 40};
        if (random() % 2)
            Normalize(d);
        return d;
    };
    std::size_t products = 0;
    std::size_t sums = 0;
    std::size_t quotients = 0;
    for (int i = 0; i < 20000; ++i) {
        const Decimal a = decimal();
        const Decimal b = decimal();
        SCOPED_TRACE(Show(a) + " and " + Show(b));

        Decimal n = a;
        Normalize(n);
        ASSERT_TRUE(IsNormalized(n));
        // Normalizing must keep the value of a exactly.
        ASSERT_TRUE(SameValue(n, Big::Of(a.Mantissa), a.Exponent));

        const Big product = Big::Of(a.Mantissa) * Big::Of(b.Mantissa);
        if (const auto p = Multiply(a, b)) {
            ++products;
            ASSERT_TRUE(IsNormalized(*p));
            ASSERT_TRUE(SameValue(*p, product, a.Exponent + b.Exponent)) << Show(*p);
        } else {
            // A refused product must have an exact mantissa product outside the mantissa range.
            ASSERT_FALSE(FitsMantissa(product));
        }

        const int low = std::min(a.Exponent, b.Exponent);
        const Big sum = Big::Of(a.Mantissa) * TenTo(a.Exponent - low) +
                        Big::Of(b.Mantissa) * TenTo(b.Exponent - low);
        if (const auto s = Add(a, b)) {
            ++sums;
            // A sum with a zero operand may return the other unchanged, and so unnormalized.
            ASSERT_TRUE(IsNormalized(*s) || a.Mantissa == 0 || b.Mantissa == 0);
            ASSERT_TRUE(SameValue(*s, sum, low)) << Show(*s);
        } else {
            // Only where one operand is not zero and aligning it or the sum leaves the limit.
            ASSERT_TRUE(a.Mantissa != 0 && b.Mantissa != 0);
            const bool aHigher = a.Exponent >= b.Exponent;
            const Big scaled = Big::Of(aHigher ? a.Mantissa : b.Mantissa) *
                               TenTo(std::abs(a.Exponent - b.Exponent));
            // A refused sum must come from an exponent gap beyond WideTenMax, from the higher
            // operand's mantissa overflowing when aligned, or from the sum itself not fitting.
            ASSERT_TRUE(std::abs(a.Exponent - b.Exponent) > WideTenMax || !FitsMantissa(scaled) ||
                        !FitsMantissa(sum));
        }

        // a / b: it ends within t places exactly where b's mantissa, without what it shares
        // with a's, is 2^i 5^j with i, j <= t.
        if (b.Mantissa != 0) {
            Unsigned x = static_cast<Unsigned>(Magnitude(a.Mantissa));
            Unsigned y = static_cast<Unsigned>(Magnitude(b.Mantissa));
            // Euclid's algorithm leaves y as the gcd of the two mantissas. If a's mantissa is
            // zero, the loop does not run and y is |b|, so rest is 1 and no places are needed.
            while (x != 0) {
                const Unsigned r = y % x;
                y = x;
                x = r;
            }
            Unsigned rest = static_cast<Unsigned>(Magnitude(b.Mantissa)) / (y == 0 ? 1 : y);
            int twos = 0;
            int fives = 0;
            for (; rest % 2 == 0; rest /= 2)
                ++twos;
            for (; rest % 5 == 0; rest /= 5)
                ++fives;
            // For example, 3 / 12: the gcd is 3 and rest is 4 = 2^2, so 2 places, and indeed 0.25.
            // Any other prime factor left means the quotient never ends, marked by 1000.
            const int needed = rest == 1 ? std::max(twos, fives) : 1000;
            const bool expected =
                needed <= QuotientPlaces && FitsMantissa(Big::Of(a.Mantissa) * TenTo(needed));
            const auto q = Quotient(a, b);
            ASSERT_EQ(q.has_value(), expected);
            if (q) {
                ++quotients;
                ASSERT_TRUE(IsNormalized(*q));
                // q * b = a, exactly.
                const Big back = Big::Of(q->Mantissa) * Big::Of(b.Mantissa);
                const int e = q->Exponent + b.Exponent;
                const int common = std::min(e, a.Exponent);
                // Both sides are scaled to their common lower exponent and compared as integers.
                ASSERT_TRUE(back * TenTo(e - common) ==
                            Big::Of(a.Mantissa) * TenTo(a.Exponent - common))
                    << Show(*q);
            }
        }

        if (const auto r = Reciprocal(a)) {
            const Big one = Big::Of(r->Mantissa) * Big::Of(a.Mantissa);
            // r times a must equal exactly 1.
            ASSERT_TRUE(SameValue(Decimal{1, 0}, one, r->Exponent + a.Exponent)) << Show(*r);
            ASSERT_TRUE(IsNormalized(*r));
        } else if (a.Mantissa != 0) {
            Unsigned m = static_cast<Unsigned>(Magnitude(a.Mantissa));
            int twos = 0;
            int fives = 0;
            for (; m % 2 == 0; m /= 2)
                ++twos;
            for (; m % 5 == 0; m /= 5)
                ++fives;
            // A refused reciprocal needs a prime factor other than 2 and 5, or more twos beyond
            // the fives than ReciprocalTwosMax allows. 128000 = 2^10 * 5^3, for example, has 7
            // twos beyond its fives.
            ASSERT_TRUE(m != 1 || twos - std::min(twos, fives) > ReciprocalTwosMax);
        }
    }
    // These counts show that many operations actually succeeded, not only refusals.
    EXPECT_GT(products, 2000u);
    EXPECT_GT(sums, 2000u);
    EXPECT_GT(quotients, 500u);
}

// Every decimal of at most 15 digits goes to the double its text reads as, and every finite
// double comes back from its shortest decimal.
TEST(ExactDecimal, RoundTripsThroughDoubles) {
    std::mt19937_64 random(15);
    for (int i = 0; i < 50000; ++i) {
        // Mantissas of up to 15 digits, with exponents from -300 to 300.
        const auto m = static_cast<Wide>(random() % 1000000000000000ULL) * (random() % 2 ? 1 : -1);
        const Decimal d{m, static_cast<int>(random() % 601) - 300};
        const std::string text = Show(d);
        SCOPED_TRACE(text);
        double read = 0.0;
        const bool readable =
            std::from_chars(text.data(), text.data() + text.size(), read).ec == std::errc();
        const std::optional<double> got = ToDouble(d);
        ASSERT_EQ(got.has_value(), readable && std::isfinite(read));
        if (got) {
            ASSERT_EQ(*got, read);
        }

        std::uint64_t bits = random();
        double value = 0.0;
        // Random bit patterns reach every kind of double, subnormals included; infinities and NaNs
        // are skipped.
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        const std::optional<Decimal> back = FromDouble(value);
        ASSERT_TRUE(back);
        const std::string shortest = Show(*back);
        double again = 0.0;
        std::from_chars(shortest.data(), shortest.data() + shortest.size(), again);
        // The decimal FromDouble gives, read back as text, must give the very same double.
        ASSERT_EQ(again, value) << shortest;
    }
}

} // namespace
} // namespace quorvane::swing
