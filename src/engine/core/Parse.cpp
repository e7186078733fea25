/*
 * Turns text into numbers and booleans by rules that do not depend on the locale. The readers trim
 * white space, check the grammar themselves and report an Outcome, writing the value only when it
 * is Ok. Two thin layers share them: the plain methods go through ParseOrThrow, which turns a
 * failure into an exception, and the Try methods reduce the Outcome to true or false.
 */
#include "engine/core/Parse.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exception.h"

namespace Engine {
namespace {

// Overflow is well-formed text whose value does not fit, kept apart from Malformed because the two
// throw different exceptions.
enum class Outcome { Ok, Malformed, Overflow };

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Only the text is folded, and only its ASCII letters, so word must be given in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// Takes one leading sign off; true when it was a minus.
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    const bool negative = text[0] == '-';
    text.remove_prefix(1);
    return negative;
}

// Takes white space around one optional sign and at least one digit. All characters are checked
// before any arithmetic, so a long number with a stray letter is Malformed rather than Overflow.
template <class T>
Outcome ReadInteger(std::string_view text, T& value) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    if (text.empty()) return Outcome::Malformed;
    for (char c : text) {
        if (!IsDigit(c)) return Outcome::Malformed;
    }
    // Accumulated towards the negative end, which holds one more value than the positive.
    T result = 0;
    for (char c : text) {
        const T digit = c - '0';
        // Tests before multiplying, as signed overflow is undefined. For 32 bits, with -214748364
        // so far, a digit 8 gives the limit -214748364 and passes, reaching the minimum exactly; a
        // 9 gives -214748363 and is refused.
        if (result < (std::numeric_limits<T>::min() + digit) / 10) return Outcome::Overflow;
        result = static_cast<T>(result * 10 - digit);
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 2147483648 without a minus does not fit 32
        // bits and must not be negated.
        if (result == std::numeric_limits<T>::min()) return Outcome::Overflow;
        result = -result;
    }
    value = result;
    return Outcome::Ok;
}

// Takes the sign off first because from_chars accepts no leading plus; it is put back at the end.
// A second sign fails the digit check. The words for infinity and NaN are matched before the
// grammar, and a sign on NaN is ignored.
template <class T>
Outcome ReadFloating(std::string_view text, T& value) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    if (EqualsIgnoringCase(text, "infinity")) {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return Outcome::Ok;
    }
    if (EqualsIgnoringCase(text, "nan")) {
        value = std::numeric_limits<T>::quiet_NaN();
        return Outcome::Ok;
    }
    // The grammar is checked here; from_chars alone would take "inf", hexadecimal and the like.
    std::size_t i = 0;
    // These counts leave out the point and serve only to find the magnitude if from_chars reports
    // a value out of range. In "0.05" there are three digits, one of them integer, and the first
    // non-zero one has index 2.
    long digits = 0;
    long integerDigits = 0;
    long firstNonZero = -1;  // its index among the digits
    bool afterPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c)) break;
        if (firstNonZero < 0 && c != '0') firstNonZero = digits;
        ++digits;
        if (!afterPoint) ++integerDigits;
    }
    if (digits == 0) return Outcome::Malformed;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string_view power = text.substr(i + 1);
        const bool negativePower = TakeSign(power);
        if (power.empty()) return Outcome::Malformed;
        for (char c : power) {
            if (!IsDigit(c)) return Outcome::Malformed;
            // Stops growing once it reaches six digits, so an endless exponent cannot overflow the
            // long; the remaining characters are still checked.
            if (exponent < 100'000) exponent = exponent * 10 + (c - '0');
        }
        if (negativePower) exponent = -exponent;
        i = text.size();
    }
    if (i != text.size()) return Outcome::Malformed;

    T result = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), result);
    if (read.ec == std::errc::result_out_of_range) {
        // Too large, or too small to hold: the magnitude tells which.
        // The value is 0.d... times ten to the power of `magnitude`.
        const long magnitude = integerDigits - firstNonZero + exponent;
        // "1e400" has magnitude 1 - 0 + 400 = 401 and overflows a double. "0.001e-400" has 1 - 3 -
        // 400 = -402, is too small to hold and reads as zero.
        if (firstNonZero >= 0 && magnitude > 0) return Outcome::Overflow;
        result = 0;
    } else if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return Outcome::Malformed;
    }
    // Negating the result keeps the sign of zero, so "-0" reads as negative zero.
    value = negative ? -result : result;
    return Outcome::Ok;
}

Outcome ReadBool(std::string_view text, bool& value) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) {
        value = true;
    } else if (EqualsIgnoringCase(text, "false")) {
        value = false;
    } else {
        return Outcome::Malformed;
    }
    return Outcome::Ok;
}

// The messages quote the text as it was passed in, since the reader trims only its own view.
template <class T, class Reader>
T ParseOrThrow(std::string_view text, Reader reader, std::string_view typeName) {
    T value{};
    switch (reader(text, value)) {
        case Outcome::Ok: return value;
        case Outcome::Overflow:
            throw OverflowException(
                fmt::format("\"{}\" is too large or too small for {}.", text, typeName));
        default: throw FormatException(fmt::format("\"{}\" is not a valid {}.", text, typeName));
    }
}

}  // namespace

std::int32_t Parse::Int32(std::string_view text) {
    return ParseOrThrow<std::int32_t>(text, ReadInteger<std::int32_t>, "Int32");
}

std::int64_t Parse::Int64(std::string_view text) {
    return ParseOrThrow<std::int64_t>(text, ReadInteger<std::int64_t>, "Int64");
}

float Parse::Float(std::string_view text) {
    return ParseOrThrow<float>(text, ReadFloating<float>, "Single");
}

double Parse::Double(std::string_view text) {
    return ParseOrThrow<double>(text, ReadFloating<double>, "Double");
}

bool Parse::Bool(std::string_view text) {
    return ParseOrThrow<bool>(text, ReadBool, "Boolean");
}

// On failure this and the other Try methods leave value as the caller set it, because the readers
// assign it only on success.
bool Parse::TryInt32(std::string_view text, std::int32_t& value) {
    return ReadInteger(text, value) == Outcome::Ok;
}

bool Parse::TryInt64(std::string_view text, std::int64_t& value) {
    return ReadInteger(text, value) == Outcome::Ok;
}

bool Parse::TryFloat(std::string_view text, float& value) {
    return ReadFloating(text, value) == Outcome::Ok;
}

bool Parse::TryDouble(std::string_view text, double& value) {
    return ReadFloating(text, value) == Outcome::Ok;
}

bool Parse::TryBool(std::string_view text, bool& value) {
    return ReadBool(text, value) == Outcome::Ok;
}

}  // namespace Engine
