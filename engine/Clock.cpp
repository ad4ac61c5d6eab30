/*
 * Reads the machine's own clocks: wall time, which can jump when the system time is set, and a
 * steady count that never runs backwards.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace eng {

std::int64_t SystemClock::unixMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::utcOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC, with daylight saving included when it applies now.
    return local.tm_gmtoff;
}

std::int64_t SystemClock::tickCountMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace eng
