// The scenario-script parser must reject bad scripts with an error, never crash.
#include "driver/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto lines = driver::parseScript(text);
        for (auto& l : lines)
            if (l.words.empty()) __builtin_trap();
    } catch (const driver::DriverError&) {
    }
    return 0;
}
