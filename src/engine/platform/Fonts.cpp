/*
 * Measures text for layout from fonts opened at one reference size. TtfMetrics turns each measure
 * into a share of that size and multiplies by the size asked for, so one open font serves them
 * all. GetFontMetrics makes one such object per asset and keeps it.
 */
#include "engine/platform/Fonts.h"

#include <memory>
#include <unordered_map>

#include "engine/platform/sdl/FontCache.h"

namespace engine {
namespace {

// Stand-in proportions for a font that could not be read: text still gets a sensible box.
constexpr float kFallbackAdvance = 0.5f;
// Per pixel of size, like the advance: at size 20 a line is 25 pixels high.
constexpr float kFallbackLineHeight = 1.25f;
constexpr float kFallbackAscent = 1.0f;

class TtfMetrics final : public FontMetrics {
public:
    explicit TtfMetrics(const std::string& fontAsset_)
        : m_asset(fontAsset_), m_font(FontCache::Instance().Reference(fontAsset_)) {
        // Without a font the members keep their fallback values.
        if (m_font != nullptr) {
            const float ref = static_cast<float>(FontCache::kReferenceSize);
            // If the reference size were 100, a line skip of 120 would give 1.2, so 24 pixels at
            // size 20.
            m_lineHeight = static_cast<float>(TTF_FontLineSkip(m_font)) / ref;
            m_ascent = static_cast<float>(TTF_FontAscent(m_font)) / ref;
        }
    }

    float Advance(char32_t codepoint_, float size_) const override {
        if (m_font == nullptr) {
            return kFallbackAdvance * size_;
        }
        auto it = m_advances.find(codepoint_);
        if (it == m_advances.end()) {
            // A letter this font lacks is measured in the font that draws it.
            FontCache& cache = FontCache::Instance();
            TTF_Font* font = cache.Reference(cache.FaceFor(m_asset, codepoint_));
            int advance = 0;
            if (font == nullptr || TTF_GlyphMetrics32(font, codepoint_, nullptr, nullptr, nullptr,
                                                      nullptr, &advance) != 0) {
                // A letter that cannot be measured counts as zero wide, and that is remembered
                // like any other width.
                advance = 0;
            }
            it = m_advances
                     .emplace(codepoint_, static_cast<float>(advance) / FontCache::kReferenceSize)
                     .first;
        }
        return it->second * size_;
    }

    float LineHeight(float size_) const override { return m_lineHeight * size_; }
    float Ascent(float size_) const override { return m_ascent * size_; }

private:
    std::string m_asset;
    TTF_Font* m_font;
    float m_lineHeight = kFallbackLineHeight;  // per pixel of size
    float m_ascent = kFallbackAscent;
    // Filled in by Advance, which is const, hence mutable.
    mutable std::unordered_map<char32_t, float> m_advances;  // per pixel of size
};

}  // namespace

const FontMetrics& GetFontMetrics(const std::string& fontAsset_) {
    // Entries are never erased, so references handed out earlier stay valid as the map grows.
    static std::unordered_map<std::string, std::unique_ptr<TtfMetrics>> metrics;
    auto it = metrics.find(fontAsset_);
    if (it == metrics.end()) {
        it = metrics.emplace(fontAsset_, std::make_unique<TtfMetrics>(fontAsset_)).first;
    }
    return *it->second;
}

size_t UncoveredLetterCount() {
    return FontCache::Instance().UncoveredCount();
}

}  // namespace engine
