/*
 * Generates a repeatable number sequence from one 64-bit state, with every typed draw built on
 * nextU64.
 */
#include "engine/Random.h"

#include "engine/Clock.h"

namespace eng {

Random::Random(std::uint64_t seed) {
    reseed(seed);
}

Random Random::fromTickCount(const IClock& clock) {
    return Random(static_cast<std::uint64_t>(clock.tickCountMillis()));
}

void Random::reseed(std::uint64_t seed) {
    state_ = seed ^ 0x9E3779B97F4A7C15ull;
}

std::uint64_t Random::nextU64() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::next(int maxExclusive) {
    // An empty range returns without a draw, so the sequence doesn't advance.
    if (maxExclusive <= 0) return 0;
    return static_cast<int>(nextU64() % static_cast<std::uint64_t>(maxExclusive));
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // range(5, 8) adds 0, 1 or 2 to 5.
    return min + next(maxExclusive - min);
}

float Random::range(float min, float max) {
    // 24 random bits over [0, 1] inclusive of both ends.
    float u = static_cast<float>(nextU64() >> 40) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * u;
}

double Random::nextDouble() {
    // Keeps 53 bits, which a double holds exactly, and divides by 2^53, so the result stays below
    // 1.
    return static_cast<double>(nextU64() >> 11) / 9007199254740992.0;
}

} // namespace eng
