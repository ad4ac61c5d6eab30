/*
 * Checks time conversion and random draws against values worked out by hand. The clock test turns
 * one instant into local ticks and back, then sets a FakeClock to that instant and expects the
 * same ticks from it. The random tests look at the bounds of the ranges, and at how the clock's
 * tick count picks the sequence a generator gives.
 */
#include "engine/Clock.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace eng;

TEST(Clock, LocalTicksInUtcPlusNineMatchUnixSeconds) {
    // 2027-01-01 12:00 local in UTC+9 is 03:00 UTC = 1798772400.
    const std::int64_t offset = 9 * 3600;
    std::int64_t localNoon = unixSecondsToLocalTicks(1798772400, offset);
    EXPECT_EQ(localTicksToUnixSeconds(localNoon, offset), 1798772400);
    // 0001-01-01 to 2027-01-01 12:00 in ticks.
    EXPECT_EQ(localNoon, kUnixEpochTicks + (1798772400 + offset) * kTicksPerSecond);
    // FakeClock takes milliseconds, while the conversions above take seconds, hence the three
    // extra zeros for the same instant.
    FakeClock c(1798772400000, offset);
    EXPECT_EQ(c.localTicks(), localNoon);
    EXPECT_EQ(c.utcTicks(), localNoon - offset * kTicksPerSecond);
    c.advanceMillis(-60'000);
    EXPECT_EQ(c.localTicks(), localNoon - 60 * kTicksPerSecond) << "the wall clock may go back";
    auto tick = c.tickCountMillis();
    c.advanceMillis(-1000);
    EXPECT_EQ(c.tickCountMillis(), tick) << "the tick count never goes back";
}

TEST(Random, IntegerRangesExcludeTheUpperBoundAndFloatsIncludeBoth) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = r.range(20, 30);
        ASSERT_GE(v, 20);
        ASSERT_LT(v, 30);
        seen.insert(v);
        float f = r.range(-2.5f, 2.5f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 2.5f);
    }
    // 20 to 29 makes ten values, and 5000 draws leave practically no chance of missing one.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.next(0), 0);
    EXPECT_FLOAT_EQ(r.range(1.0f, 1.0f), 1.0f);
}

TEST(Random, GeneratorsSeededFromTheSameTickAgree) {
    FakeClock c;
    Random a = Random::fromTickCount(c), b = Random::fromTickCount(c);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.next(100), b.next(100));
    c.advanceMillis(1);
    Random d = Random::fromTickCount(c);
    // A new FakeClock stands where c started, so d is seeded one millisecond later than e.
    Random e = Random::fromTickCount(FakeClock());
    bool differs = false;
    for (int i = 0; i < 10; ++i)
        differs |= d.next(1000) != e.next(1000);
    EXPECT_TRUE(differs);
}
