/*
 * Fills templates such as "{0,-8:F2}" with typed arguments. Format() scans the template once and,
 * for each item, has the argument append itself to the output, then pads what was added.
 * AppendTo() parses the specifier and picks the path by type. Numbers that need rounding, grouping
 * or an exponent go through Decimal, a string of decimal digits with a point position, so integers
 * and floating values share the same rounding and layout. Anything malformed throws
 * FormatException.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Exception.h"

namespace Engine {
namespace {

// Both limits are exclusive, 999999 being the largest number accepted, and low enough that reading
// one more digit cannot overflow an int.
constexpr int kMaximumIndex = 1'000'000;
constexpr int kMaximumWidth = 1'000'000;

// A parsed specifier: "x4" becomes letter 'X', lower, precision 4.
struct Pattern {
    char letter = 'G';  // upper case
    bool lower = false;
    int precision = -1;  // none given
};

Pattern ParsePattern(std::string_view text) {
    Pattern pattern;
    // No specifier means G without a precision.
    if (text.empty()) return pattern;
    const char first = text[0];
    const bool isLetter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    // One letter and at most two digits, so a precision lies between 0 and 99.
    bool valid = isLetter && text.size() <= 3;
    for (std::size_t i = 1; valid && i < text.size(); ++i) valid = text[i] >= '0' && text[i] <= '9';
    if (!valid) throw FormatException(fmt::format("Unknown format specifier \"{}\".", text));
    // Enough to tell the case, as the character is known to be a letter by now.
    pattern.lower = first >= 'a';
    pattern.letter = static_cast<char>(pattern.lower ? first - 'a' + 'A' : first);
    if (text.size() > 1) {
        pattern.precision = 0;
        for (char c : text.substr(1)) pattern.precision = pattern.precision * 10 + (c - '0');
    }
    switch (pattern.letter) {
        case 'D':
        case 'X':
        case 'F':
        case 'N':
        case 'G': return pattern;
        default: throw FormatException(fmt::format("Unknown format specifier \"{}\".", text));
    }
}

// A decimal number as digits without leading or trailing zeros (none for zero) and the place of
// the decimal point counted from the first digit: 123.45 is "12345" at 3, 0.0012 is "12" at -2.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    // Each leading zero removed moves the point with it: "00012" at 1 becomes "12" at -2. Trailing
    // zeros carry no place, so dropping them leaves the point alone. The other functions rely on
    // zero having no digits.
    void Normalise() {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        point -= static_cast<int>(lead);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) point = 0;
    }

    // Keeps `count` digits from the first, rounding half away from zero on those dropped.
    void Keep(int count) {
        const int size = static_cast<int>(digits.size());
        // Nothing to drop; missing places are filled with zeros at output.
        if (count >= size) return;
        // A count of 0 can still round up into a new digit, 0.6 becoming 1. Below 0 the first
        // dropped place is a zero ahead of the digits, so 0.06 at no decimals gives 0.
        const bool up = count >= 0 && digits[static_cast<std::size_t>(count)] >= '5';
        digits.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
        if (up) {
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                // All the digits kept were nines. 9.96 cut to two digits goes from "99" to "00",
                // then "100" with the point moved from 1 to 2, which is 10.
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        Normalise();
    }
};

Decimal FromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest value, which
    // has no positive counterpart in int64.
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = fmt::format("{}", magnitude);
    d.point = static_cast<int>(d.digits.size());
    d.Normalise();
    return d;
}

// Every digit of a finite double: a binary fraction of k bits has exactly k decimals.
Decimal Exact(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    // Zero has no set bit, so the loop below would not end.
    if (value == 0) return d;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);
    // The mantissa lies in [0.5, 1) and has at most 53 bits, so this scaling makes it a whole
    // number without loss.
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    // Dropping the low zero bits leaves the true count of fraction bits. 0.375 comes down to 3
    // with exponent -3, so three decimals print it in full.
    while ((bits & 1) == 0) {
        bits >>= 1;
        ++exponent;
    }
    const int decimals = exponent < 0 ? -exponent : 0;
    std::string text = fmt::format("{:.{}f}", std::fabs(value), decimals);
    const std::size_t dot = text.find('.');
    d.point = static_cast<int>(dot == std::string::npos ? text.size() : dot);
    if (dot != std::string::npos) text.erase(dot, 1);
    d.digits = std::move(text);
    d.Normalise();
    return d;
}

// The fewest digits that read back to the same value.
template <class T>
Decimal Shortest(T value) {
    // Works on T itself: a float widened to double would need more digits to read back, and 0.1f
    // would no longer come out as 0.1.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Decimal d;
    d.negative = std::signbit(value);
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits.push_back(c);
    }
    int exponent = 0;
    const std::string_view power = text.substr(e + 1);
    // from_chars takes a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(power.data() + (power[0] == '+' ? 1 : 0), power.data() + power.size(),
                    exponent);
    // Scientific notation has one digit before the point: 1500 reads "1.5e+03", giving "15" at 4.
    d.point = exponent + 1;
    d.Normalise();
    return d;
}

void AppendSign(std::string& out, const Decimal& d) {
    // A negative value that was rounded to nothing loses its sign, so -0.001 as F2 prints "0.00".
    if (d.negative && !d.digits.empty()) out.push_back('-');
}

// Expects `d` to be rounded already; digits past `decimals` are simply left out.
void AppendFixed(std::string& out, const Decimal& d, int decimals, bool grouped) {
    AppendSign(out, d);
    const int size = static_cast<int>(d.digits.size());
    // Places outside the digits read as zero, on either side. "12" at -2 with four decimals asks
    // for places -2 to 1 and gives "0.0012".
    auto digitAt = [&](int i) { return i >= 0 && i < size ? d.digits[std::size_t(i)] : '0'; };
    if (d.point <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < d.point; ++i) {
            // Counted back from the point: with five whole digits the comma falls before the
            // third, as in "12,345".
            if (grouped && i > 0 && (d.point - i) % 3 == 0) out.push_back(',');
            out.push_back(digitAt(i));
        }
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(digitAt(d.point + i));
    }
}

// Fixed notation for exponents in [-4, limit), else "1.5E+20".
void AppendGeneral(std::string& out, const Decimal& d, int limit, bool lower) {
    if (d.digits.empty()) {
        out.push_back('0');
        return;
    }
    const int exponent = d.point - 1;
    if (exponent >= -4 && exponent < limit) {
        // 123.45 has five digits at 3, so two decimals; 1200 is "12" at 4, which gives -2 and so
        // none.
        const int decimals = static_cast<int>(d.digits.size()) - d.point;
        AppendFixed(out, d, decimals > 0 ? decimals : 0, false);
        return;
    }
    AppendSign(out, d);
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
        out.push_back('.');
        out.append(d.digits, 1);
    }
    out.push_back(lower ? 'e' : 'E');
    out.push_back(exponent < 0 ? '-' : '+');
    fmt::format_to(std::back_inserter(out), "{:02}", exponent < 0 ? -exponent : exponent);
}

// F, N and G for any number, given its exact digits (`shortest` for G without a precision).
void AppendNumber(std::string& out, Decimal d, const Pattern& pattern, const Decimal& shortest,
                  int generalLimit) {
    switch (pattern.letter) {
        case 'F':
        case 'N': {
            const int decimals = pattern.precision < 0 ? 2 : pattern.precision;
            // Counts from the first digit to the last decimal wanted: 123.456 at two decimals
            // keeps 3 + 2 digits and becomes 123.46.
            d.Keep(d.point + decimals);
            AppendFixed(out, d, decimals, pattern.letter == 'N');
            return;
        }
        default:
            // G0 means the same as G alone.
            if (pattern.precision <= 0) {
                AppendGeneral(out, shortest, generalLimit, pattern.lower);
            } else {
                d.Keep(pattern.precision);
                // The precision is the limit as well: 1234.5 as G3 keeps "123" at 4, and its
                // exponent 3 is not below 3, so it prints "1.23E+03".
                AppendGeneral(out, d, pattern.precision, pattern.lower);
            }
    }
}

template <class T>
void AppendInteger(std::string& out, T value, const Pattern& pattern) {
    using Unsigned = std::make_unsigned_t<T>;
    const int width = pattern.precision < 0 ? 0 : pattern.precision;
    switch (pattern.letter) {
        case 'D': {
            // Unsigned negation, so that the lowest value of the type keeps its magnitude.
            const auto magnitude = value < 0 ? Unsigned(0) - static_cast<Unsigned>(value)
                                             : static_cast<Unsigned>(value);
            // The sign stands outside the padding: -5 as D3 is "-005".
            if (value < 0) out.push_back('-');
            fmt::format_to(std::back_inserter(out), "{:0{}}", magnitude, width);
            return;
        }
        case 'X':
            // Hexadecimal shows the bits of the type, so a negative number has no sign: a 32-bit
            // -1 is "ffffffff".
            if (pattern.lower) {
                fmt::format_to(std::back_inserter(out), "{:0{}x}", static_cast<Unsigned>(value),
                               width);
            } else {
                fmt::format_to(std::back_inserter(out), "{:0{}X}", static_cast<Unsigned>(value),
                               width);
            }
            return;
        case 'G':
            if (pattern.precision <= 0) {
                fmt::format_to(std::back_inserter(out), "{}", value);
                return;
            }
            [[fallthrough]];
        default: {
            const Decimal d = FromInteger(value);
            // Whole digits are exact and shortest at once, so `d` serves for both. G without a
            // precision was printed above, so the limit plays no part.
            AppendNumber(out, d, pattern, d, std::numeric_limits<int>::max());
        }
    }
}

template <class T>
void AppendFloating(std::string& out, T value, const Pattern& pattern) {
    // Checked before the value is looked at, so D and X fail for NaN and infinity too.
    if (pattern.letter == 'D' || pattern.letter == 'X') {
        throw FormatException(
            fmt::format("The format specifier '{}' applies to integers only.", pattern.letter));
    }
    if (std::isnan(value)) {
        out.append("NaN");
    } else if (std::isinf(value)) {
        out.append(value < 0 ? "-Infinity" : "Infinity");
    } else {
        // Exponents from this limit on use scientific notation: a float of ten million prints
        // "1E+07", a double prints "10000000".
        const int limit = std::is_same_v<T, float> ? 7 : 15;
        // Rounding uses the exact stored value, not its short form: 2.675 is held slightly below
        // that, so F2 gives "2.67".
        AppendNumber(out, Exact(static_cast<double>(value)), pattern, Shortest(value), limit);
    }
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    // Skips UTF-8 continuation bytes, whose top bits are 10, so a two-byte letter counts once.
    // This counts code points, not columns on screen.
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

[[noreturn]] void Malformed(std::string_view format, std::size_t at) {
    throw FormatException(
        fmt::format("The format \"{}\" is malformed at character {}.", format, at));
}

}  // namespace

void FormatArgument::AppendTo(std::string& out, std::string_view text) const {
    // Parsed before the type is known, so a bad specifier throws even for text, characters and
    // booleans, which otherwise ignore it.
    const Pattern pattern = ParsePattern(text);
    std::visit(
        [&](auto value) {
            using V = decltype(value);
            if constexpr (std::is_same_v<V, bool>) {
                out.append(value ? "True" : "False");
            } else if constexpr (std::is_same_v<V, std::string_view>) {
                out.append(value);
            } else if constexpr (std::is_same_v<V, char>) {
                out.push_back(value);
            } else if constexpr (std::is_floating_point_v<V>) {
                AppendFloating(out, value, pattern);
            } else {
                AppendInteger(out, value, pattern);
            }
        },
        value_);
}

std::string Format(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    std::string out;
    out.reserve(format.size() + 8 * arguments.size());
    std::size_t i = 0;
    const std::size_t size = format.size();
    // Reads digits at `i` and moves past them; the lambdas and the main loop share that position.
    auto readNumber = [&](int limit) {
        const std::size_t start = i;
        int value = 0;
        while (i < size && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + (format[i] - '0');
            // Tested after each digit, so the value is below the limit before it is multiplied
            // again.
            if (value >= limit) Malformed(format, start);
            ++i;
        }
        if (i == start) Malformed(format, start);
        return value;
    };
    auto skipSpaces = [&] {
        while (i < size && format[i] == ' ') ++i;
    };
    while (i < size) {
        const char c = format[i];
        if (c == '}') {
            // A closing brace outside an item must be doubled; a lone one is an error.
            if (i + 1 >= size || format[i + 1] != '}') Malformed(format, i);
            out.push_back('}');
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < size && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const std::size_t itemStart = i++;
        const int index = readNumber(kMaximumIndex);
        skipSpaces();
        int alignment = 0;
        if (i < size && format[i] == ',') {
            ++i;
            skipSpaces();
            const bool left = i < size && format[i] == '-';
            if (left) ++i;
            // The sign carries the side: "{0,-8}" gives -8, text at the left of eight places. No
            // space may stand between the minus and the digits.
            alignment = readNumber(kMaximumWidth) * (left ? -1 : 1);
            skipSpaces();
        }
        std::string_view pattern;
        if (i < size && format[i] == ':') {
            const std::size_t start = ++i;
            // Everything up to the closing brace belongs to the specifier, spaces too, so "{0:
            // F2}" is refused by ParsePattern().
            while (i < size && format[i] != '}') {
                if (format[i] == '{') Malformed(format, i);
                ++i;
            }
            pattern = format.substr(start, i - start);
        }
        if (i >= size || format[i] != '}') Malformed(format, itemStart);
        ++i;
        // Reached only by a well-formed item, so a syntax error in it is reported ahead of a
        // missing argument.
        if (static_cast<std::size_t>(index) >= arguments.size()) {
            throw FormatException(
                fmt::format("The format \"{}\" refers to argument {}, but there {} {}.", format,
                            index, arguments.size() == 1 ? "is" : "are", arguments.size()));
        }
        // The argument is written straight to the output, and this mark tells where it begins for
        // measuring and padding.
        const std::size_t start = out.size();
        arguments.begin()[index].AppendTo(out, pattern);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CountCharacters(std::string_view(out).substr(start));
        // Longer text is left whole, not cut. With alignment 4 the value 7 gets three spaces in
        // front, with -4 three behind.
        if (length < width) {
            if (alignment > 0) {
                out.insert(start, width - length, ' ');
            } else {
                out.append(width - length, ' ');
            }
        }
    }
    return out;
}

}  // namespace Engine
