/*
 * Spreads a 32-bit seed over four words of state and steps them once for each draw; floats and
 * ranges are scaled from that one output. Every draw moves the shared state, so the order of calls
 * decides the numbers.
 */
#include "engine/core/Random.h"

namespace Engine {
namespace {

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& word : state_) word = SplitMix(x);
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

float Random::Value() {
    // The top 24 bits fit a float exactly; 16777215 is the largest of them and gives 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the difference of two ints can overflow an int. With a span of 6, an
    // output of 0x80000000 draws 3.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for spans far below 2^32.
    const std::uint64_t draw = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Engine
