#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Engine {

// A fact about dynamic types, found by `find` (casts, say) the first time a type is asked about
// and then looked up by the address of its type_info, which is one object a type in a program.
// For per-frame passes over many objects, where a failed cast walks the class tree and compares
// type names: a look-up costs a hash and a compare, and never allocates. Once the table is full,
// each new type is found afresh every time.
template <class Value, int Bits = 9>
class TypeTable {
public:
    template <class Find>
    Value Of(const std::type_info& type, Find find) {
        const auto key = reinterpret_cast<std::uintptr_t>(&type);
        std::size_t slot =
            static_cast<std::size_t>(((key >> 4) * 0x9E3779B97F4A7C15ULL) >> (64 - Bits));
        for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            if (types_[slot] == &type) return values_[slot];
            if (!types_[slot]) {
                types_[slot] = &type;
                values_[slot] = find();
                return values_[slot];
            }
        }
        return find();
    }

private:
    static constexpr std::size_t kSlots = std::size_t{1} << Bits;
    std::array<const std::type_info*, kSlots> types_{};
    std::array<Value, kSlots> values_{};
};

}  // namespace Engine
