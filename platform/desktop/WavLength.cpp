#include "platform/desktop/WavLength.h"

#include <cstdint>
#include <cstring>

namespace desktop {

double wavLength(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return 0;
    auto le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    uint32_t byteRate = 0;
    for (size_t o = 12; o + 8 <= b.size();) {
        uint32_t len = le32(o + 4);
        if (std::memcmp(b.data() + o, "fmt ", 4) == 0 && o + 20 <= b.size()) byteRate = le32(o + 16);
        if (std::memcmp(b.data() + o, "data", 4) == 0) return byteRate ? double(len) / byteRate : 0;
        o += 8 + static_cast<size_t>(len) + (len & 1);
    }
    return 0;
}

} // namespace desktop
