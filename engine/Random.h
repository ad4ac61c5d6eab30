// Pseudo-random numbers. Outcome rolls create a new generator seeded from the clock's millisecond
// tick count; cosmetic randomness uses the game's shared generator. Under the fake clock both are
// deterministic.
#pragma once

#include <cstdint>

namespace eng {

class IClock;

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5eed);
    static Random fromTickCount(const IClock& clock);
    void reseed(std::uint64_t seed);
    std::uint64_t nextU64();
    // 0 <= result < maxExclusive (0 when maxExclusive <= 0).
    int next(int maxExclusive);
    // min <= result < maxExclusive (min when the range is empty).
    int range(int min, int maxExclusive);
    // min <= result <= max (both bounds included).
    float range(float min, float max);
    double nextDouble(); // 0 <= result < 1

  private:
    std::uint64_t state_;
};

} // namespace eng
