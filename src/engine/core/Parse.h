#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// Reads numbers and booleans from text the way stored settings and typed input write them, in
// the invariant culture, the same on every machine whatever its locale.
//   integers  surrounding white space, at most one sign, decimal digits
//   floats    the same, then digits with at most one '.', at least one digit, and an optional
//             exponent ("1.5e-3"); or "Infinity" or "NaN" in any case. No group separators.
//   booleans  "True" or "False" in any case, with surrounding white space
// White space is space, tab, line feed, vertical tab, form feed and carriage return.
// The plain forms throw FormatException for text of the wrong shape and OverflowException for a
// value beyond the type's range (a float whose magnitude is too small to hold reads as zero);
// the Try forms return false instead and leave `value` unchanged.
class Parse {
public:
    static std::int32_t Int32(std::string_view text);
    static std::int64_t Int64(std::string_view text);
    static float Float(std::string_view text);
    static double Double(std::string_view text);
    static bool Bool(std::string_view text);

    static bool TryInt32(std::string_view text, std::int32_t& value);
    static bool TryInt64(std::string_view text, std::int64_t& value);
    static bool TryFloat(std::string_view text, float& value);
    static bool TryDouble(std::string_view text, double& value);
    static bool TryBool(std::string_view text, bool& value);
};

}  // namespace Engine
