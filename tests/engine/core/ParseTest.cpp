/*
 * Drives the Parse functions for integers, floating-point numbers and booleans through one
 * table-based checker. Each row gives a text, the expected outcome and, on success, the value;
 * Check hands the text to the throwing function and to its Try counterpart. The tables cover
 * signs, surrounding white space, the limits of each range and malformed text. The last test
 * prints doubles with 17 digits and reads them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exception.h"
#include "engine/core/Parse.h"

using namespace Engine;

namespace {

// Format is for text that is not a value of the type, Overflow for a well-formed number outside
// its range. Check maps them to FormatException and OverflowException.
enum class Result { Ok, Format, Overflow };

// Rows that expect a failure leave the value out, which makes it zero or false. Check then uses it
// only to choose the boolean sentinel.
template <class T>
struct Case {
    // A std::string and not a C string, so that a text can hold a NUL: the Int32 table has a
    // two-byte one that must be refused, not read as 1.
    std::string text;
    Result result;
    T value{};
};

// Runs both forms on each case: the plain one must return the value or throw the right exception,
// the Try form must agree and leave its output alone on failure.
template <class T, class ParseFn, class TryFn>
void Check(const std::vector<Case<T>>& cases, ParseFn parse, TryFn tryParse) {
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        // The sentinel has to differ from zero or false, the values a failing Try function would
        // most likely write. For a failing bool row the value is false, so the sentinel is true.
        // No numeric row expects 99, so on success an output left untouched is noticed too.
        T sentinel{};
        if constexpr (std::is_same_v<T, bool>) {
            sentinel = !c.value;
        } else {
            sentinel = static_cast<T>(99);
        }
        T tried = sentinel;
        switch (c.result) {
            case Result::Ok:
                if constexpr (std::is_floating_point_v<T>) {
                    // NaN equals nothing, itself included, so only isnan can confirm it, and the
                    // break skips the comparisons below.
                    if (std::isnan(c.value)) {
                        EXPECT_TRUE(std::isnan(parse(c.text)));
                        break;
                    }
                    // 0.0 == -0.0 holds, so equality alone would miss a lost sign. The rows "-0"
                    // and "-1e-400" depend on this line.
                    EXPECT_EQ(std::signbit(parse(c.text)), std::signbit(c.value));
                }
                EXPECT_EQ(parse(c.text), c.value);
                EXPECT_TRUE(tryParse(c.text, tried));
                EXPECT_EQ(tried, c.value);
                break;
            case Result::Format:
                EXPECT_THROW(parse(c.text), FormatException);
                EXPECT_FALSE(tryParse(c.text, tried));
                EXPECT_EQ(tried, sentinel);
                break;
            case Result::Overflow:
                EXPECT_THROW(parse(c.text), OverflowException);
                EXPECT_FALSE(tryParse(c.text, tried));
                EXPECT_EQ(tried, sentinel);
                break;
        }
    }
}

TEST(ParseTest, Int32) {
    // The type is spelled out because it cannot be deduced from a braced list. -2147483648 must
    // pass although 2147483648 overflows, so a parser that read the digits into a positive int and
    // then negated it would fail here.
    Check<std::int32_t>(
        {
            {"0", Result::Ok, 0},
            {"42", Result::Ok, 42},
            {"  -17\t\n", Result::Ok, -17},
            {"+5", Result::Ok, 5},
            {"007", Result::Ok, 7},
            {"-0", Result::Ok, 0},
            {"2147483647", Result::Ok, 2147483647},
            {"-2147483648", Result::Ok, std::numeric_limits<std::int32_t>::min()},
            {"2147483648", Result::Overflow},
            {"-2147483649", Result::Overflow},
            {"99999999999999999999", Result::Overflow},
            {"", Result::Format},
            {"   ", Result::Format},
            {"-", Result::Format},
            {"+-1", Result::Format},
            {"--1", Result::Format},
            {"1 2", Result::Format},
            {"1.0", Result::Format},
            {"1e3", Result::Format},
            {"0x10", Result::Format},
            {"1,000", Result::Format},
            {"12a", Result::Format},
            {std::string("1\0", 2), Result::Format},
        },
        Parse::Int32, Parse::TryInt32);
}

TEST(ParseTest, Int64) {
    // 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32 bits on the
    // way.
    Check<std::int64_t>(
        {
            {"9223372036854775807", Result::Ok, std::numeric_limits<std::int64_t>::max()},
            {" -9223372036854775808 ", Result::Ok, std::numeric_limits<std::int64_t>::min()},
            {"4294967296", Result::Ok, 4294967296},
            {"9223372036854775808", Result::Overflow},
            {"-9223372036854775809", Result::Overflow},
            {"- 1", Result::Format},
        },
        Parse::Int64, Parse::TryInt64);
}

TEST(ParseTest, Double) {
    const double inf = std::numeric_limits<double>::infinity();
    // A result too small for the type is a success and gives a zero with its sign; only one too
    // large overflows. The size of the exponent alone does not decide: 0.000e999999 is 0, while
    // -0.001e312 is -1e309 and overflows.
    Check<double>(
        {
            {"1.5", Result::Ok, 1.5},
            {" -0.25 ", Result::Ok, -0.25},
            {"+3", Result::Ok, 3},
            {".5", Result::Ok, 0.5},
            {"5.", Result::Ok, 5},
            {"1e3", Result::Ok, 1000},
            {"1.5E-3", Result::Ok, 0.0015},
            {"2e+2", Result::Ok, 200},
            {"0.1", Result::Ok, 0.1},
            {"-0", Result::Ok, -0.0},
            {"Infinity", Result::Ok, inf},
            {"-infinity", Result::Ok, -inf},
            {"NaN", Result::Ok, std::nan("")},
            {"1e-400", Result::Ok, 0},
            {"-1e-400", Result::Ok, -0.0},
            {"0.000e999999", Result::Ok, 0},
            {"1.7976931348623157e308", Result::Ok, std::numeric_limits<double>::max()},
            {"1e309", Result::Overflow},
            {"-0.001e312", Result::Overflow},
            {"", Result::Format},
            {".", Result::Format},
            {"e5", Result::Format},
            {"1e", Result::Format},
            {"1e+", Result::Format},
            {"1.2.3", Result::Format},
            {"1,5", Result::Format},
            {"inf", Result::Format},
            {"0x1p3", Result::Format},
            {"1 .5", Result::Format},
            {"--1", Result::Format},
        },
        Parse::Double, Parse::TryDouble);
}

TEST(ParseTest, Float) {
    // 1e39 fits a double but not a float, so the range check has to be the float's own. 1e-50
    // rounds to zero and succeeds.
    Check<float>(
        {
            {"0.1", Result::Ok, 0.1f},
            {"3.4028235e38", Result::Ok, std::numeric_limits<float>::max()},
            {"1e-50", Result::Ok, 0.0f},
            {"1e39", Result::Overflow},
            {"-4e38", Result::Overflow},
            {"1f", Result::Format},
        },
        Parse::Float, Parse::TryFloat);
}

TEST(ParseTest, Bool) {
    // Letter case and surrounding white space do not matter, but the word must be whole and alone.
    Check<bool>(
        {
            {"True", Result::Ok, true},
            {"false", Result::Ok, false},
            {"  TRUE \r\n", Result::Ok, true},
            {"fAlSe", Result::Ok, false},
            {"1", Result::Format},
            {"yes", Result::Format},
            {"", Result::Format},
            {"true false", Result::Format},
            {"truee", Result::Format},
        },
        Parse::Bool, Parse::TryBool);
}

TEST(ParseTest, FormattedNumbersReadBack) {
    // Parse is the inverse of the shortest text, bit for bit.
    for (double value : {0.1, 1.0 / 3.0, 6.02214076e23, 5e-324, -123.456}) {
        char text[64];
        // 17 significant digits are enough to identify any double, so the comparison can be exact,
        // even for 5e-324, the smallest subnormal.
        std::snprintf(text, sizeof text, "%.17g", value);
        EXPECT_EQ(Parse::Double(text), value) << text;
    }
}

}  // namespace
