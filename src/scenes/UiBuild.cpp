/*
 * Builds the canvases, panels, labels, buttons and input fields that scenes are made of, and keeps
 * them in step with the player's contrast and text size options. Colours given to the builders
 * pass through ui::Shown, and a Styled beside the graphic keeps the asked colour, so RestyleAll
 * can choose again for objects already built. Box sizes are followed frame by frame instead:
 * FitBoxToText and ScrollWhenLong attach components that measure again in Update. Both treat the
 * text's parent as its box, so the label must be parented before they are called.
 */
#include "scenes/UiBuild.h"

#include <algorithm>
#include <span>

#include "engine/core/Runtime.h"
#include "engine/render/FontNames.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/PlayOptions.h"

namespace scenes {

namespace {
// One swap of the high contrast look: a colour asked for as m_from is drawn as m_to. Shown matches
// on equality, so a shade slightly off a table entry is not found.
struct Stand {
    engine::Color m_from;
    engine::Color m_to;
};
using engine::Color;
constexpr Color kInk = ui::kContrastInk;
constexpr Color kPaper = ui::kContrastPaper;
constexpr Color kDeepBlue = Color::FromBytes(0, 58, 112);
constexpr Color kDeepWarm = Color::FromBytes(122, 44, 0);
constexpr Color kDeepTeal = Color::FromBytes(0, 76, 86);
constexpr Color kDeepRed = Color::FromBytes(136, 0, 0);
constexpr Color kDeepSlate = Color::FromBytes(30, 38, 52);
// Light text goes on the dark grounds, dark text on the light ones.
constexpr Stand kBacks[] = {
    {ui::kPanel, kInk},
    {ui::kPanelLight, kPaper},
    {ui::kCard, kPaper},
    {ui::kBadge, kPaper},
    {ui::kButton, kDeepBlue},
    {ui::kBlue, kDeepBlue},
    {ui::kButtonWarm, kDeepWarm},
    {ui::kPrimary, kDeepWarm},
    {ui::kWarm, kDeepWarm},
    {ui::kTeal, kDeepTeal},
    {ui::kRed, kDeepRed},
    {ui::kSlate, kDeepSlate},
    {ui::kBackdrop, kInk},
    {ui::kCaptionPlate, kInk},
    // The wash is no ground for text; it only dims the picture more.
    {ui::kWash, Color::FromBytes(8, 12, 20, 225)},
};
// Kept apart from the grounds because a miss ends differently: an unlisted text colour becomes
// kPaper or kInk, an unlisted ground keeps its colour. The first match wins, so of two rows with
// equal m_from the earlier one decides.
constexpr Stand kTexts[] = {
    {ui::kText, kPaper},
    {ui::kTextDark, kInk},
    {ui::kSubText, kInk},
    {ui::kTextMuted, Color::FromBytes(56, 62, 74)},
    {ui::kHeading, Color::FromBytes(0, 36, 72)},
    {ui::kCoinText, Color::FromBytes(104, 50, 0)},
    {ui::kScienceText, Color::FromBytes(0, 72, 82)},
};

// Light means exactly kPaper; brightness is not measured. A pale ground of another value added to
// kBacks would count as dark, and ContrastPairs would pair it with the kPaper text.
bool IsLightGround(Color color_) {
    return color_ == kPaper;
}

// Remembers what a builder asked for, so the look can be chosen again later.
class Styled : public engine::Component {
public:
    // The colour before any swap. Apply has to start from this one, since several asked colours
    // share a stand and the drawn colour cannot be turned back.
    Color m_asked;
    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Text> m_text;

    // Writes the whole colour, alpha included, so a change made directly to m_color after building
    // lasts only until the next RestyleAll.
    void Apply() const {
        if (engine::Image* image = m_image.Get()) {
            image->m_color = ui::Shown(m_asked, false);
        }
        if (engine::Text* text = m_text.Get()) {
            text->m_color = ui::Shown(m_asked, true);
        }
    }
};

// Keeps a box as large as its text needs at the chosen size, and never smaller than built.
class BoxFit : public engine::Component {
public:
    engine::Handle<engine::Text> m_text;
    // The least size, and the start of each fit. Starting here and not from the current size lets
    // the box shrink again when the text does.
    engine::Vec2 m_built;
    bool m_widen = true;

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    // Runs every frame, so it has to settle: the position moves only by the difference from the
    // current height, which is zero once the box fits.
    void Fit() {
        engine::Text* text = m_text.Get();
        auto* box = GetGameObject().GetComponent<engine::RectTransform>();
        // FitBoxToText fills m_text after adding the component, so a fit that comes before that
        // ends here.
        if (text == nullptr || box == nullptr) {
            return;
        }
        const engine::UiPlacement place = engine::RectTransform::PlacementOf(text->GetGameObject());
        const float pixels = place.PixelScale();
        // The text layout is in pixels and is divided by this scale below, so without a positive
        // scale there is no size to work out.
        if (pixels <= 0.0f) {
            return;
        }
        engine::Vec2 size = m_built;
        if (!text->GetText().empty()) {  // an emptied line gives its room back
            const engine::Rect inner = place.m_layout;
            const engine::Rect outer = box->LayoutRect();
            const engine::TextLayout& layout = text->LayoutFor(place);
            // Outer less inner is the room the padding takes. A label inset by 36 on each side of
            // a box 100 high has 28 left; text 50 high then needs 50 + 72 = 122, while text 20
            // high needs 92 and the box stays at 100.
            size.y = std::max(size.y, layout.m_height / pixels + (outer.height - inner.height));
            // Wrapped text takes its line width from the box, so only unwrapped text can ask for a
            // wider one.
            if (!text->m_wrap && m_widen) {
                size.x = std::max(size.x, layout.m_width / pixels + (outer.width - inner.width));
            }
        }
        // A box hung from its parent's top keeps its top edge, one standing on the bottom its
        // bottom edge; the rest grow about their pivot.
        const float grown = size.y - box->m_sizeDelta.y;
        // With a middle pivot and 40 of growth, the pivot goes down 20 and the top edge lies 20
        // further above it, so that edge stays put. Reading m_anchorMin alone is enough, as
        // FitBoxToText turns away boxes whose anchors differ.
        if (box->m_anchorMin.y == 1.0f) {
            box->m_anchoredPosition.y -= grown * (1.0f - box->m_pivot.y);
        } else if (box->m_anchorMin.y == 0.0f) {
            box->m_anchoredPosition.y += grown * box->m_pivot.y;
        }
        box->m_sizeDelta = size;
    }
};

// Lets a box scroll its text only while the text is taller than the box.
class ScrollToggle : public engine::Component {
public:
    engine::Handle<engine::ScrollRect> m_scroll;
    engine::Handle<engine::RectTransform> m_content;

    void Update() override {
        engine::ScrollRect* scroll = m_scroll.Get();
        const engine::RectTransform* content = m_content.Get();
        const auto* box = GetGameObject().GetComponent<engine::RectTransform>();
        if (scroll == nullptr || content == nullptr || box == nullptr) {
            return;
        }
        // The half unit of slack keeps rounding from starting a scroll: in a box 200 high, text of
        // 200.4 stays still and text of 200.6 scrolls.
        const bool longer = content->LayoutRect().height > box->LayoutRect().height + 0.5f;
        // Acts only on a change; resetting the position every frame would undo the player's
        // scrolling.
        if (longer != scroll->Enabled()) {
            scroll->SetEnabled(longer);
            scroll->SetNormalizedPosition(1.0f);
        }
    }
};
}  // namespace

// Rehangs the label from the top of its box, at the box's full width and with a height that
// follows the text, because a label stretched over the box could never be taller than it. Padding
// the label was built with is dropped. Call it once per box, as each call adds another ScrollRect
// and ScrollToggle.
void ScrollWhenLong(engine::Text& text_) {
    engine::Transform* parent = text_.GetTransform().Parent();
    auto* rect = text_.GetGameObject().GetComponent<engine::RectTransform>();
    if (parent == nullptr || rect == nullptr) {
        return;
    }
    const float height =
        parent->GetGameObject().GetComponent<engine::RectTransform>() != nullptr
            ? parent->GetGameObject().GetComponent<engine::RectTransform>()->m_sizeDelta.y
            : 0.0f;
    rect->m_anchorMin = {0.0f, 1.0f};
    rect->m_anchorMax = {1.0f, 1.0f};
    rect->m_pivot = {0.5f, 1.0f};
    rect->m_sizeDelta = {0.0f, height};
    rect->m_anchoredPosition = {0.0f, 0.0f};
    text_.m_fitHeight = true;
    engine::GameObject& box = parent->GetGameObject();
    auto& scroll = *box.AddComponent<engine::ScrollRect>();
    scroll.m_content = rect;
    scroll.SetEnabled(false);
    auto& toggle = *box.AddComponent<ScrollToggle>();
    toggle.m_scroll = &scroll;
    toggle.m_content = rect;
}

// Call it once the box has its final size, which becomes the least one. A box carries one BoxFit,
// so a second call for the same parent changes nothing and the first text and widen_ stand.
void FitBoxToText(engine::Text& text_, bool widen_) {
    engine::Transform* parent = text_.GetTransform().Parent();
    auto* box =
        parent != nullptr ? parent->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (box == nullptr || box->m_anchorMin != box->m_anchorMax ||
        parent->GetGameObject().GetComponent<BoxFit>() != nullptr) {
        return;  // a box stretched over its parent takes the parent's size
    }
    auto& fit = *parent->GetGameObject().AddComponent<BoxFit>();
    fit.m_text = &text_;
    fit.m_built = box->m_sizeDelta;
    fit.m_widen = widen_;
}

// Picks the colour to draw for an asked one. Pass the asked colour, not one already swapped, which
// may miss its table entry.
Color ui::Shown(Color color_, bool text_) {
    if (!lf::PlayOptions::HighContrast()) {
        return color_;
    }
    for (const Stand& stand :
         text_ ? std::span<const Stand>(kTexts) : std::span<const Stand>(kBacks)) {
        if (stand.m_from == color_) {
            return stand.m_to;
        }
    }
    if (!text_) {
        return color_;  // art tints and the like keep their own colour
    }
    // A text colour of its own: light ones read as light, the rest as dark.
    const float light = 0.2126f * color_.r + 0.7152f * color_.g + 0.0722f * color_.b;
    // Pure green weighs 0.7152 and becomes kPaper; pure red weighs 0.2126 and becomes kInk.
    return light > 0.5f ? kPaper : kInk;
}

// Gives text first, ground second, for the stands that may meet. Pairs can repeat, since several
// rows share a stand: kTextDark and kSubText both give kInk on each kPaper ground.
std::vector<std::pair<Color, Color>> ui::ContrastPairs() {
    std::vector<std::pair<Color, Color>> pairs;
    for (const Stand& back : kBacks) {
        // What lies behind a translucent ground shows through, so its own colour does not settle
        // the contrast. The stand for kWash, with alpha 225 of 255, drops out here.
        if (back.m_to.a < 1.0f) {
            continue;
        }
        for (const Stand& text : kTexts) {
            // Light text goes on dark grounds and dark text on light ones.
            if ((text.m_to == kPaper) != IsLightGround(back.m_to)) {
                pairs.emplace_back(text.m_to, back.m_to);
            }
        }
    }
    return pairs;
}

// The option is a percentage, so 150 becomes a scale of 1.5. The scale belongs to engine::Text as
// a whole, not to one label.
void ApplyTextSize() {
    engine::Text::SetSizeScale(static_cast<float>(lf::PlayOptions::TextSize()) / 100.0f,
                               ui::kMenuLabelSize);
}

// Writes both values whichever way the options stand, so switching one off restores the plain
// weight of 1 or a scan step of 0.
void ApplyPlayerLook() {
    engine::UiNavigation::SetFocusWeight(lf::PlayOptions::HighContrast() ? ui::kContrastFocusWeight
                                                                         : 1.0f);
    engine::UiNavigation::SetScanStep(lf::PlayOptions::OneSwitch() ? lf::PlayOptions::ScanSeconds()
                                                                   : 0.0f);
}

void RestyleAll(engine::Runtime& runtime_) {
    ApplyTextSize();
    // Hidden panels too, so they open in the new look.
    for (const auto& object : runtime_.Objects()) {
        if (const Styled* styled = object->GetComponent<Styled>()) {
            styled->Apply();
        }
    }
    ApplyPlayerLook();
}

engine::GameObject& AddCanvas(engine::Runtime& runtime_, const std::string& name_, int sortOrder_) {
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.AddComponent<engine::Canvas>()->m_sortOrder = sortOrder_;
    ApplyTextSize();
    ApplyPlayerLook();
    return o;
}

engine::GameObject& AddRect(engine::Runtime& runtime_, engine::GameObject& parent_,
                            const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                            engine::Vec2 position_) {
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Place(anchor_, size_, position_);
    return o;
}

// Call it once per image: each call adds a Styled, while RestyleAll asks an object for just one.
void KeepStyled(engine::Image& image_, engine::Color asked_) {
    image_.m_color = ui::Shown(asked_, false);
    auto& styled = *image_.GetGameObject().AddComponent<Styled>();
    styled.m_asked = asked_;
    styled.m_image = &image_;
}

engine::Image& AddPanel(engine::Runtime& runtime_, engine::GameObject& parent_,
                        const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                        engine::Vec2 position_, engine::Color color_) {
    auto& image =
        *AddRect(runtime_, parent_, name_, anchor_, size_, position_).AddComponent<engine::Image>();
    KeepStyled(image, color_);
    image.m_shadow = ui::kShadow;
    return image;
}

// The label is stretched over parent_ less padding_ on each side, so the parent decides its size.
// Its colour is chosen without looking at the ground, so the caller must ask for light text on
// dark grounds and dark text on light ones.
engine::Text& AddLabel(engine::Runtime& runtime_, engine::GameObject& parent_,
                       const std::string& text_, float size_, engine::Color color_,
                       engine::TextAlign align_, bool bold_, float padding_) {
    engine::GameObject& o = runtime_.CreateObject("Label");
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Stretch(padding_, padding_, padding_, padding_);
    auto& text = *o.AddComponent<engine::Text>();
    text.m_text = text_;
    text.m_fontSize = size_;
    text.m_color = ui::Shown(color_, true);
    text.m_alignment = align_;
    auto& styled = *o.AddComponent<Styled>();
    styled.m_asked = color_;
    styled.m_text = &text;
    text.m_font = bold_ ? engine::kBoldFont : engine::kDefaultFont;
    return text;
}

// Icon and label are both centred on the button, so giving both lays one over the other; pass an
// empty string for the one not wanted.
engine::Button& AddButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                          engine::Vec2 position_, engine::Color color_, const std::string& label_,
                          const std::string& icon_, std::function<void()> onClick_) {
    engine::Image& back = AddPanel(runtime_, parent_, name_, anchor_, size_, position_, color_);
    back.m_cornerRadius = size_.y * 0.3f;
    engine::GameObject& o = back.GetGameObject();
    auto& button = *o.AddComponent<engine::Button>();
    if (!icon_.empty()) {
        // Taken from the height alone, so a wide button still has a square icon: 170 high gives
        // 105.4.
        const float side = size_.y * 0.62f;
        auto& icon =
            *AddRect(runtime_, o, "Icon", {0.5f, 0.5f}, {side, side}).AddComponent<engine::Image>();
        icon.SetSprite(engine::MakeSprite(icon_));
        icon.m_preserveAspect = true;
        // The tap has to reach the button under the icon.
        icon.m_raycastTarget = false;
    }
    if (!label_.empty()) {
        AddLabel(runtime_, o, label_, ui::kBodySize, ui::kText, engine::TextAlign::MiddleCenter,
                 true);
    }
    // Calling an empty std::function throws, so a button without an action gets none added.
    if (onClick_) {
        button.AddClickAction(std::move(onClick_));
    }
    return button;
}

// The typed text and the hint share one place and padding, so typing starts where the hint stood.
// The box is fitted to the hint, which keeps its height from depending on what is typed.
engine::InputField& AddInputField(engine::Runtime& runtime_, engine::GameObject& parent_,
                                  const std::string& name_, engine::Vec2 anchor_,
                                  engine::Vec2 size_, engine::Vec2 position_,
                                  const std::string& placeholder_, int limit_) {
    engine::Image& back =
        AddPanel(runtime_, parent_, name_, anchor_, size_, position_, ui::kPanelLight);
    back.m_cornerRadius = size_.y * 0.25f;
    engine::GameObject& o = back.GetGameObject();
    auto& field = *o.AddComponent<engine::InputField>();
    engine::Text& text = AddLabel(runtime_, o, "", ui::kBodySize, ui::kTextDark,
                                  engine::TextAlign::MiddleLeft, false, 36.0f);
    text.m_wrap = false;
    engine::Text& hint = AddLabel(runtime_, o, placeholder_, ui::kBodySize, ui::kTextMuted,
                                  engine::TextAlign::MiddleLeft, false, 36.0f);
    hint.m_wrap = false;
    // Taller with the text size; its width stays, the text scrolls in it as typed.
    FitBoxToText(hint, false);
    field.m_textComponent = &text;
    field.m_placeholder = &hint;
    field.m_characterLimit = limit_;
    return field;
}

}  // namespace scenes
