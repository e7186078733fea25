#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Engine {

// One argument of Format(). Integers keep their width, so that "{0:X}" of -1 gives FFFFFFFF for
// an int and sixteen Fs for an int64; floats keep theirs, so that 0.1f prints as 0.1.
class FormatArgument {
public:
    // Integers of up to 32 bits format as an int when signed, wider ones as an int64.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArgument(T value) {  // NOLINT: arguments convert implicitly
        if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(int)) {
            value_ = static_cast<int>(value);
        } else {
            value_ = static_cast<std::int64_t>(value);
        }
    }
    FormatArgument(float value) : value_(value) {}
    FormatArgument(double value) : value_(value) {}
    FormatArgument(bool value) : value_(value) {}
    FormatArgument(std::string_view value) : value_(value) {}
    FormatArgument(const std::string& value) : value_(std::string_view(value)) {}
    // A null pointer formats as nothing.
    FormatArgument(const char* value)
        : value_(value ? std::string_view(value) : std::string_view()) {}
    // A char is a character, not a number.
    FormatArgument(char value) : value_(value) {}

    // Appends the value as "{0:pattern}" would write it; throws FormatException for a pattern that
    // does not apply to the value's type.
    void AppendTo(std::string& out, std::string_view pattern) const;

private:
    std::variant<int, std::int64_t, float, double, bool, char, std::string_view> value_;
};

// Composite formatting: "{index[,alignment][:pattern]}" items in literal text, "{{" and "}}" for
// braces. A positive alignment pads on the left to that width, a negative one on the right.
// Patterns, each with an optional precision digit count:
//   D  integers only, at least that many digits, zero-padded ("{0:D3}" of 7 is "007")
//   X  integers only, upper-case hexadecimal of the two's complement; x for lower case
//   F  fixed point, 2 decimals by default; N the same with "," between thousands
//   G  general: without a precision the shortest text that reads back to the same value,
//      in exponent form ("1E+15") from 10^15 on (10^7 for float) and below 10^-4
// Rounding is of the exact binary value, halves away from zero; a result that rounds to zero
// carries no sign. Non-finite values print as "Infinity", "-Infinity" and "NaN". Booleans print
// "True"/"False", strings and chars themselves, whatever the pattern. Only invariant-culture
// output. A malformed format, an unknown pattern or an index past the arguments throws
// FormatException.
std::string Format(std::string_view format, std::initializer_list<FormatArgument> arguments);

template <class... Args>
std::string Format(std::string_view format, const Args&... arguments) {
    return Format(format, {FormatArgument(arguments)...});
}

}  // namespace Engine
