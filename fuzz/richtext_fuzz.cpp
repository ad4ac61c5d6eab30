// Rich-text parsing and Japanese line layout must take any bytes without crashing or hanging.
#include "engine/RichText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::ApproxTextMeasurer m;
    auto runs = eng::parseRichText(text, 40);
    float width = size > 0 ? static_cast<float>(data[0] % 64) * 10.0f : 0;
    auto lines = eng::layoutText(runs, 40, width, m);
    (void)eng::stripRichText(text);
    (void)eng::u32ToUtf8(eng::utf8ToU32(text));
    (void)lines;
    return 0; // libFuzzer reserves other values
}
