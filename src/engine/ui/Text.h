#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextLayout.h"

namespace engine {

// A block of text inside the rect, with rich-text colour and size tags.
// Runs at alpha 0 keep their place in the layout and are not drawn, so a
// typewriter can reveal text without it moving. Not a raycast target by
// default: labels should not catch presses meant for what lies behind.
class Text : public Graphic {
public:
    Text();

    std::string m_text;        // UTF-8, tags read when m_richText
    std::string m_font;        // font asset; the default font when empty
    float m_fontSize = 48.0f;  // reference units
    TextAlign m_alignment = TextAlign::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    bool m_richText = true;
    // The UI pass keeps the rect's height at PreferredHeight (scroll contents).
    bool m_fitHeight = false;
    // With m_maxLines set, a text that would take more lines is set smaller, down to
    // m_minFontSize at most (and past that it overflows). Never below the chosen text size
    // while the player asks for larger text: it takes more lines instead.
    int m_maxLines = 0;
    float m_minFontSize = 0.0f;

    // The player's text size for every text at once (1 is as built), sizes and size tags alike.
    // A size up to fullUpTo_ scales by scale_; a larger one (a heading) grows as much as a text
    // of fullUpTo_ does, so headings stay headings without filling the screen.
    static void SetSizeScale(float scale_, float fullUpTo_ = 1e9f) {
        s_sizeScale = scale_ > 0.0f ? scale_ : 1.0f;
        s_fullUpTo = fullUpTo_;
    }
    static float SizeScale() { return s_sizeScale; }
    // size_ (reference units) as the player's text size sets it.
    static float Scaled(float size_) {
        return size_ + (s_sizeScale - 1.0f) * (size_ < s_fullUpTo ? size_ : s_fullUpTo);
    }

    void SetText(std::string text_) { m_text = std::move(text_); }
    const std::string& GetText() const { return m_text; }

    // Height in reference units the text takes at the rect's current width.
    float PreferredHeight() const;
    // Sets the height of the rect (through its size delta) to PreferredHeight.
    void FitHeight();

    // The laid-out text in window pixels relative to the rect's top left,
    // kept while the text, style and rect size stay the same.
    const TextLayout& LayoutFor(const UiPlacement& place_) const;
    const FontMetrics& Metrics() const;
    float PixelFontSize(const UiPlacement& place_) const {
        return Scaled(m_fontSize) * place_.PixelScale();
    }
    // Window rect for a caret of the given width just after the last character.
    Rect EndCaretRect(const UiPlacement& place_, float caretWidth_) const;

    void Emit(DrawList& list_, const UiPlacement& place_, const UiClip& clip_) const override;

private:
    static inline float s_sizeScale = 1.0f;
    static inline float s_fullUpTo = 1e9f;

    // Everything but the strings that decides the layout; compared before the text itself.
    struct LayoutStyle {
        float m_fontSize = -1.0f;
        float m_width = 0.0f;
        float m_height = 0.0f;
        TextAlign m_alignment = TextAlign::UpperLeft;
        bool m_wrap = true;
        float m_lineSpacing = 1.0f;
        bool m_richText = true;
        Color m_color;
        int m_maxLines = 0;
        float m_minFontSize = 0.0f;
        bool operator==(const LayoutStyle&) const = default;
    };

    mutable LayoutStyle m_cachedStyle;
    mutable std::string m_cachedText;
    mutable std::string m_cachedFont;
    mutable TextLayout m_cachedLayout;
};

}  // namespace engine
