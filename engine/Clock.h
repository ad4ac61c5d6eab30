// The device clock: local time and UTC as .NET-style ticks (100 ns since 0001-01-01), and a
// millisecond tick count. The headless clock moves only when told.
#pragma once

#include <cstdint>

namespace eng {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMillisecond = 10'000;
// Ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

class IClock {
  public:
    virtual ~IClock() = default;
    // Milliseconds since the Unix epoch, UTC.
    virtual std::int64_t unixMillis() const = 0;
    // Offset of local time from UTC at this moment, in seconds (UTC+9 gives 32400).
    virtual std::int64_t utcOffsetSeconds() const = 0;
    // Milliseconds since some fixed start (wraps like a 32-bit tick count).
    virtual std::int64_t tickCountMillis() const = 0;

    std::int64_t utcTicks() const { return unixMillis() * kTicksPerMillisecond + kUnixEpochTicks; }
    std::int64_t localTicks() const { return utcTicks() + utcOffsetSeconds() * kTicksPerSecond; }
};

// Conversions between local ticks and Unix seconds for a given UTC offset.
inline std::int64_t localTicksToUnixSeconds(std::int64_t localTicks, std::int64_t utcOffsetSeconds) {
    return (localTicks - kUnixEpochTicks) / kTicksPerSecond - utcOffsetSeconds;
}
inline std::int64_t unixSecondsToLocalTicks(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds) {
    return (unixSeconds + utcOffsetSeconds) * kTicksPerSecond + kUnixEpochTicks;
}

// Clock under test control: moves only when advanced.
class FakeClock : public IClock {
  public:
    explicit FakeClock(std::int64_t unixMillis = 1'798'761'600'000, std::int64_t utcOffsetSeconds = 9 * 3600)
        : unixMillis_(unixMillis), offset_(utcOffsetSeconds) {}
    std::int64_t unixMillis() const override { return unixMillis_; }
    std::int64_t utcOffsetSeconds() const override { return offset_; }
    std::int64_t tickCountMillis() const override { return tickMillis_; }
    // Moves the wall clock (may go back); the tick count moves only forward.
    void advanceMillis(std::int64_t ms) {
        unixMillis_ += ms;
        if (ms > 0) tickMillis_ += ms;
    }
    void advanceSeconds(double s) { advanceMillis(static_cast<std::int64_t>(s * 1000.0)); }
    void setUnixMillis(std::int64_t ms) { unixMillis_ = ms; }
    void setUtcOffset(std::int64_t seconds) { offset_ = seconds; }

  private:
    std::int64_t unixMillis_;
    std::int64_t offset_;
    std::int64_t tickMillis_ = 100'000;
};

// The real system clock with the machine's local time zone.
class SystemClock : public IClock {
  public:
    std::int64_t unixMillis() const override;
    std::int64_t utcOffsetSeconds() const override;
    std::int64_t tickCountMillis() const override;
};

} // namespace eng
