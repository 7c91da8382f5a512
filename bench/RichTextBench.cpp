/*
 * Times parsing a tagged passage into runs and laying them out, wrapped and centred, in a box of
 * 900 by 1600. The passage is built once before the loop, and glyph sizes come from arithmetic, so
 * no font loading enters the figure.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLayout.h"

namespace {

// Varied widths, like a proportional font, without needing a font file.
class ProportionalMetrics : public engine::FontMetrics {
public:
    float Advance(char32_t codepoint_, float size_) const override {
        // Widths range from 0.35 to 0.65 of the size: 'a' is 97, 97 % 7 is 6, so at size 36 it
        // advances 23.4.
        return size_ * (0.35f + static_cast<float>(codepoint_ % 7) * 0.05f);
    }
    float LineHeight(float size_) const override { return size_ * 1.2f; }
    float Ascent(float size_) const override { return size_ * 0.8f; }
};

std::string TaggedPassage() {
    const std::string sentence =
        "The <color=#F2C14E>herd</color> moved north across the <size=48>frozen</size> "
        "river while the <color=#7FB8FFCC>wind</color> carried snow over the tundra. ";
    std::string passage;
    // The length is measured without tags, so the passage has at least 1,000 visible characters;
    // whole sentences keep every tag closed.
    while (engine::StripRichText(passage).size() < 1000) {
        passage += sentence;
    }
    return passage;
}

void BM_LayoutTaggedPassage(benchmark::State& state_) {
    const std::string passage = TaggedPassage();
    const ProportionalMetrics metrics;
    engine::LayoutOptions options;
    options.m_width = 900.0f;
    options.m_height = 1600.0f;
    options.m_align = engine::TextAlign::MiddleCenter;
    options.m_wrap = true;
    for (auto _ : state_) {
        const auto runs = engine::ParseRichText(passage, engine::Color::White(), 36.0f);
        engine::TextLayout layout = engine::LayoutRichText(runs, metrics, options);
        benchmark::DoNotOptimize(layout);
    }
    state_.SetBytesProcessed(static_cast<int64_t>(state_.iterations()) *
                             static_cast<int64_t>(passage.size()));
}
BENCHMARK(BM_LayoutTaggedPassage);

}  // namespace
