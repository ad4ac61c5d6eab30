/*
 * Answers the engine's layout queries from metrics taken at one reference size and scaled to the
 * size asked for, with each code point's advance cached after its first lookup.
 */
#include "platform/render/TtfTextMeasurer.h"

#include <SDL_ttf.h>

namespace render {

TtfTextMeasurer::TtfTextMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(fonts_->font(kReferenceSize)));
}

float TtfTextMeasurer::advance(char32_t cp, float fontSize) const {
    if (cp == U'\n' || cp == U'\r') return 0;
    if (cp == U'\t') cp = U' ';
    float ref;
    {
        // The lock covers the font query as well as the cache, since both happen in this const
        // method.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = advances_.find(cp);
        if (it != advances_.end()) {
            ref = it->second;
        } else {
            int minx, maxx, miny, maxy, adv = 0;
            if (TTF_GlyphMetrics32(fonts_->font(kReferenceSize), cp, &minx, &maxx, &miny, &maxy, &adv) != 0)
                adv = 0;
            ref = advances_[cp] = static_cast<float>(adv);
        }
    }
    // An advance of 64 at reference size 128 becomes 20 at font size 40.
    return ref * fontSize / kReferenceSize;
}

float TtfTextMeasurer::lineHeight(float fontSize) const {
    return lineSkip_ * fontSize / kReferenceSize;
}

std::shared_ptr<eng::ITextMeasurer> makeFontMeasurer() {
    return std::make_shared<TtfTextMeasurer>(FontLibrary::shared());
}

} // namespace render
