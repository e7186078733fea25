/*
 * Checks Format against a table of one-argument patterns with their exact output, then against
 * argument order, malformed patterns and round trips. The table rows go through one loop, so a new
 * case needs only a new row. The failure tests require FormatException for bad syntax, for an
 * index without an argument and for integer patterns on floating-point values. The last test sends
 * random bit patterns through Format and back through Parse, so it fails when either side is off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Exception.h"
#include "engine/core/Format.h"
#include "engine/core/Parse.h"
#include "engine/core/Random.h"

using namespace Engine;

namespace {

struct Case {
    const char* format;
    // Holds the value already wrapped, so that integers, doubles, booleans, characters and strings
    // fit in one array.
    FormatArgument argument;
    const char* expected;
};

// One argument each: the pattern's effect on every type it applies to.
const Case kCases[] = {
    // Integers
    {"{0}", 42, "42"},
    {"{0}", -7, "-7"},
    {"{0:D3}", 7, "007"},
    {"{0:D3}", -7, "-007"},
    {"{0:D2}", 12345, "12345"},
    {"{0:D}", std::numeric_limits<int>::min(), "-2147483648"},
    {"{0:D20}", std::numeric_limits<std::int64_t>::min(), "-09223372036854775808"},
    {"{0:X}", 255, "FF"},
    {"{0:x4}", 255, "00ff"},
    {"{0:X}", -1, "FFFFFFFF"},
    {"{0:X}", std::int64_t{-1}, "FFFFFFFFFFFFFFFF"},
    {"{0:F2}", 3, "3.00"},
    {"{0:N0}", 1234567, "1,234,567"},
    {"{0:N}", -1234, "-1,234.00"},
    {"{0:N0}", 999, "999"},
    {"{0:G2}", 12345, "1.2E+04"},
    // Doubles and floats, default: shortest text that reads back
    {"{0}", 0.1, "0.1"},
    {"{0}", 0.1f, "0.1"},
    {"{0}", 0.1 + 0.2, "0.30000000000000004"},
    {"{0}", 1.5, "1.5"},
    {"{0}", 100.0, "100"},
    {"{0}", -0.0, "0"},
    {"{0}", 1e15, "1E+15"},
    {"{0}", 123456789012345.0, "123456789012345"},
    {"{0}", 1e7f, "1E+07"},
    {"{0}", 0.0001, "0.0001"},
    {"{0}", 0.00001, "1E-05"},
    {"{0}", -2.5e-300, "-2.5E-300"},
    {"{0:g}", 1e20, "1e+20"},
    {"{0:G3}", 3.14159, "3.14"},
    {"{0:G3}", 1234.5, "1.23E+03"},
    // Fixed point: rounding of the exact value, halves away from zero
    {"{0:F2}", 3.14159, "3.14"},
    {"{0:F2}", 0.125, "0.13"},
    {"{0:F2}", -0.125, "-0.13"},
    {"{0:F2}", 2.675, "2.67"},  // 2.67499999999999982236431605997495353221893310546875
    {"{0:F0}", 0.5, "1"},
    {"{0:F0}", 2.5, "3"},
    {"{0:F1}", 9.96, "10.0"},
    {"{0:F2}", -0.001, "0.00"},
    {"{0:F}", 1.0, "1.00"},
    {"{0:F3}", 1e-10, "0.000"},
    {"{0:F1}", 1e21, "1000000000000000000000.0"},
    {"{0:F2}", 0.1f, "0.10"},
    {"{0:N2}", 1234567.891, "1,234,567.89"},
    {"{0:N0}", 999.5, "1,000"},
    {"{0:N1}", -0.05, "-0.1"},
    {"{0:F2}", std::numeric_limits<double>::infinity(), "Infinity"},
    {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
    {"{0:N0}", std::nan(""), "NaN"},
    // Booleans and strings ignore the pattern
    {"{0}", true, "True"},
    {"{0:D3}", false, "False"},
    {"{0:F2}", "text", "text"},
    {"[{0}]", static_cast<const char*>(nullptr), "[]"},
    {"{0,3}", 'A', "  A"},
    {"{0:X}", std::uint8_t{200}, "C8"},
    // Alignment, in characters
    {"[{0,5}]", 42, "[   42]"},
    {"[{0,-5}]", 42, "[42   ]"},
    {"[{0,2}]", 12345, "[12345]"},
    {"[{0,6:F2}]", 1.0, "[  1.00]"},
    {"[{0 , -4 :D2}]", 3, "[03  ]"},
    {"[{0,4}]", "\xC3\xA9t\xC3\xA9", "[ \xC3\xA9t\xC3\xA9]"},
    // Braces
    {"{{{0}}}", 1, "{1}"},
    {"{{0}}", 1, "{0}"},
    {"}}{{", 1, "}{"},
};

TEST(FormatTest, FormatsEachSpecOverEveryArgumentType) {
    for (const Case& c : kCases) {
        EXPECT_EQ(Format(c.format, {c.argument}), c.expected) << "format " << c.format;
    }
}

TEST(FormatTest, TakesArgumentsByIndexInAnyOrderAndRepeated) {
    const std::string name = "Ann";
    EXPECT_EQ(Format("{1} scored {0:N0}; {1}!", 12000, name), "Ann scored 12,000; Ann!");
    // 'A' - 'A' has type int, so argument 1 prints as the number 0 and not as a character. 1 << 40
    // is 1099511627776, which would not survive a 32-bit path.
    EXPECT_EQ(Format("{0}/{1}/{2}", std::size_t{3}, 'A' - 'A', std::int64_t{1} << 40),
              "3/0/1099511627776");
    EXPECT_EQ(Format("plain"), "plain");
    EXPECT_EQ(Format(""), "");
}

TEST(FormatTest, MalformedFormatsAndMissingArgumentsThrow) {
    // Arguments 0 and 1 are both supplied below, so apart from {1000000} no row can throw merely
    // for want of an argument: its syntax or its specifier has to be the cause.
    const char* malformed[] = {
        "{",     "}",    "{0",    "0}",      "{x}",      "{-1}", "{0,}",      "{0,x}",
        "{0:D{", "{ 0}", "{0:Q}", "{0:F2x}", "{0:0.00}", "a}b",  "{0:D1234}", "{1000000}",
    };
    for (const char* format : malformed) {
        EXPECT_THROW(Format(format, 1, 2), FormatException) << format;
    }
    EXPECT_THROW(Format("{2}", 1, 2), FormatException);
    EXPECT_THROW(Format("{0}"), FormatException);
    // D and X take integers only. A floating-point argument must be refused, not cut to a whole
    // number.
    EXPECT_THROW(Format("{0:D}", 1.5), FormatException);
    EXPECT_THROW(Format("{0:X}", 1.5f), FormatException);
    try {
        // FAIL() is reached only if Format returns. The handler then checks that the message
        // quotes the item that could not be filled.
        Format("{3}", 1);
        FAIL() << "no exception";
    } catch (const FormatException& error) {
        EXPECT_NE(error.Message().find("{3}"), std::string::npos) << error.Message();
    }
}

TEST(FormatTest, DefaultTextOfAnyFiniteValueParsesBackBitForBit) {
    Random random(7);
    for (int i = 0; i < 10000; ++i) {
        // Two 32-bit draws make up the 64 bits of a double. Random bits reach very small and very
        // large exponents, which random values from a plain range would hardly ever do.
        const std::uint64_t bits = std::uint64_t{random.NextUInt()} << 32 | random.NextUInt();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Bits that spell infinity or NaN are skipped; a NaN would fail the equality below even if
        // it were read back correctly.
        if (!std::isfinite(value)) continue;
        const std::string text = Format("{0}", value);
        // Compares by value, so -0.0, which prints as 0, still counts as equal.
        ASSERT_EQ(Parse::Double(text), value) << text;
        // A double beyond the range of float becomes infinite here and is dropped by the next
        // check, while one that is too small becomes zero or a subnormal and is still tested.
        const auto single = static_cast<float>(value);
        if (std::isfinite(single)) {
            const std::string shortText = Format("{0}", single);
            ASSERT_EQ(Parse::Float(shortText), single) << shortText;
        }
    }
}

}  // namespace
