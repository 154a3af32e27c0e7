#pragma once

// Exact decimals for following swings: a 128-bit mantissa and a power of ten, with the few
// operations the follower needs, each of which either gives the exact result or says it cannot.
// Private to the engine.

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#if !defined(__SIZEOF_INT128__)
#error "Exact decimals need the compiler's 128-bit integer, __int128 (GCC or Clang)."
#endif
#if !defined(__has_builtin)
#error "Exact decimals need __has_builtin to check for __builtin_mul_overflow."
#elif !__has_builtin(__builtin_mul_overflow) || !__has_builtin(__builtin_add_overflow)
#error "Exact decimals need __builtin_mul_overflow and __builtin_add_overflow."
#endif

namespace quorvane::swing {

using Wide = __int128;
static_assert(sizeof(Wide) == 16 && static_cast<Wide>(-1) < 0, "a signed 128-bit integer");

// The largest mantissa magnitude: every mantissa lies in [-WideMax, WideMax], so it can always
// be negated (the one value below, -2^127, is never produced).
constexpr Wide WideMax = static_cast<Wide>((static_cast<unsigned __int128>(1) << 127) - 1);

// Mantissa * 10^Exponent, held exactly. Normalized (as every operation here leaves it): no
// trailing zeros in the mantissa, and zero is {0, 0}.
struct Decimal {
    Wide Mantissa = 0;
    int Exponent = 0;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

inline constexpr double DoubleTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The largest n for which 10^n is a Wide.
constexpr int WideTenMax = 38;

// 10^n for n from 0 to WideTenMax.
inline Wide WideTen(int n) {
    static constexpr auto powers = [] {
        std::array<Wide, WideTenMax + 1> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    return powers[static_cast<std::size_t>(n)];
}

inline Wide Magnitude(Wide m) {
    return m < 0 ? -m : m;
}

inline void Normalize(Decimal& d) {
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

// Decimal places (negative for a multiple of ten); none for zero, which has no places to add.
inline std::optional<int> Places(const Decimal& d) {
    if (d.Mantissa == 0)
        return std::nullopt;
    return -d.Exponent;
}

// The decimal exponent of the leading digit (0 for zero).
inline int LeadingExponent(const Decimal& d) {
    int digits = 0;
    for (Wide m = Magnitude(d.Mantissa); m >= 10; m /= 10)
        ++digits;
    return d.Exponent + digits;
}

// The shortest decimal that reads back as the value: the value is the double nearest to it. At
// most 17 significant digits. Nothing for infinity or NaN; -0 gives 0.
inline std::optional<Decimal> FromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    Decimal d;
    if (value == 0.0)
        return d;
    char buffer[40];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return std::nullopt;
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
    return d;
}

// The double nearest to a decimal of at most 15 significant digits, as reading its text gives;
// nothing for a longer decimal or one beyond the doubles. Zero gives +0.
inline std::optional<double> ToDouble(Decimal d) {
    Normalize(d);
    if (Magnitude(d.Mantissa) >= WideTen(15))
        return std::nullopt;
    const auto mantissa = static_cast<std::int64_t>(d.Mantissa);
    double out = 0.0;
    if (d.Exponent >= 0 && d.Exponent <= 22) {
        // Both factors are exact doubles, so one rounding: the nearest double.
        out = static_cast<double>(mantissa) * DoubleTens[d.Exponent];
    } else if (d.Exponent < 0 && d.Exponent >= -22) {
        out = static_cast<double>(mantissa) / DoubleTens[-d.Exponent];
    } else {
        char buffer[48];
        char* end = std::to_chars(buffer, buffer + 24, mantissa).ptr;
        *end++ = 'e';
        end = std::to_chars(end, buffer + sizeof buffer, d.Exponent).ptr;
        if (std::from_chars(buffer, end, out).ec != std::errc())
            return std::nullopt;
    }
    if (!std::isfinite(out))
        return std::nullopt;
    return out;
}

// a * b, or nothing where the product of the mantissas leaves [-WideMax, WideMax].
inline std::optional<Decimal> Multiply(const Decimal& a, const Decimal& b) {
    Wide m = 0;
    if (__builtin_mul_overflow(a.Mantissa, b.Mantissa, &m) || m < -WideMax)
        return std::nullopt;
    Decimal out{m, a.Exponent + b.Exponent};
    Normalize(out);
    return out;
}

// a + b, or nothing where aligning the exponents or the sum leaves [-WideMax, WideMax].
inline std::optional<Decimal> Add(Decimal a, Decimal b) {
    if (a.Mantissa == 0 || b.Mantissa == 0)
        return a.Mantissa == 0 ? b : a;
    if (a.Exponent < b.Exponent)
        std::swap(a, b);
    const int shift = a.Exponent - b.Exponent;
    Wide scaled = 0;
    Wide sum = 0;
    if (shift > WideTenMax || __builtin_mul_overflow(a.Mantissa, WideTen(shift), &scaled) ||
        __builtin_add_overflow(scaled, b.Mantissa, &sum) || sum < -WideMax)
        return std::nullopt;
    Decimal out{sum, b.Exponent};
    Normalize(out);
    return out;
}

inline Decimal Negated(Decimal d) {
    d.Mantissa = -d.Mantissa;
    return d;
}

// The most places a quotient may add and still count as ending.
constexpr int QuotientPlaces = 20;

// num / den where that is a decimal ending within QuotientPlaces more places than num has;
// nothing otherwise (or for den zero).
inline std::optional<Decimal> Quotient(const Decimal& num, const Decimal& den) {
    if (den.Mantissa == 0)
        return std::nullopt;
    for (int t = 0; t <= QuotientPlaces; ++t) {
        Wide scaled = 0;
        if (__builtin_mul_overflow(num.Mantissa, WideTen(t), &scaled))
            return std::nullopt;
        if (scaled % den.Mantissa == 0) {
            Decimal out{scaled / den.Mantissa, num.Exponent - t - den.Exponent};
            Normalize(out);
            return out;
        }
    }
    return std::nullopt;
}

// The largest power of two whose reciprocal, 5^a / 10^a, still has a Wide mantissa.
constexpr int ReciprocalTwosMax = 50;

// 1 / d where that decimal ends: d is 2^a or 5^b times a power of ten (a at most
// ReciprocalTwosMax); nothing otherwise. Factors of ten in the mantissa are set aside first, so
// only one of a and b is not zero, and 5^a (or 2^b, b below 55) fits a Wide.
inline std::optional<Decimal> Reciprocal(const Decimal& d) {
    Wide m = Magnitude(d.Mantissa);
    if (m == 0)
        return std::nullopt;
    int tens = 0;
    while (m % 10 == 0) {
        m /= 10;
        ++tens;
    }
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
    if (m != 1 || twos > ReciprocalTwosMax)
        return std::nullopt;
    // 1 / (2^a 5^b 10^e) = 5^a 2^b / 10^(a + b + e).
    Wide r = 1;
    for (int i = 0; i < twos; ++i)
        r *= 5;
    for (int i = 0; i < fives; ++i)
        r *= 2;
    Decimal out{d.Mantissa < 0 ? -r : r, -(twos + fives) - tens - d.Exponent};
    Normalize(out);
    return out;
}

} // namespace quorvane::swing
