// Glyph widths and line heights from the real font, so the game lays text out as it is drawn.
#pragma once

#include "engine/RichText.h"
#include "platform/render/FontLibrary.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace render {

// Measures at one reference size and scales linearly: layout asks for many sizes, and hinting
// differences between sizes are far below a pixel at the sizes the game uses.
class TtfTextMeasurer : public eng::ITextMeasurer {
  public:
    explicit TtfTextMeasurer(std::shared_ptr<FontLibrary> fonts);
    float advance(char32_t codepoint, float fontSize) const override;
    float lineHeight(float fontSize) const override;
    FontLibrary& fonts() const { return *fonts_; }

    static constexpr int kReferenceSize = 128;

  private:
    std::shared_ptr<FontLibrary> fonts_;
    float lineSkip_ = kReferenceSize;
    mutable std::mutex mutex_;
    mutable std::unordered_map<char32_t, float> advances_;
};

// The measurer of the game's Japanese font. Throws FontError (naming the package to install)
// when the machine has no usable Japanese font.
std::shared_ptr<eng::ITextMeasurer> makeFontMeasurer();

} // namespace render
