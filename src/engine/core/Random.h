#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace Engine {

// A small, fast generator (xoshiro128**). The same seed gives the same numbers on every machine.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) { Seed(seed); }

    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    // [0, 1], both ends reachable.
    float Value();
    // An integer in [minInclusive, maxExclusive); min itself when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

    // Fisher-Yates, from the back.
    template <class T>
    void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint32_t state_[4] = {};
};

}  // namespace Engine
