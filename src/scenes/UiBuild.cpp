/*
 * Makes the basic interface pieces the screens are put together from. AddPanel is AddRect plus an
 * image, and AddButton and AddInputField start from a panel and hang their icon and texts on it as
 * children. Each builder returns the piece it made with the shared look already set, so callers
 * adjust fields such as the corner radius or the alpha afterwards.
 */
#include "scenes/UiBuild.h"

#include "engine/core/Runtime.h"
#include "engine/render/FontNames.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes {

// Takes no parent: a canvas is the root that the other pieces are hung under.
engine::GameObject& AddCanvas(engine::Runtime& runtime_, const std::string& name_, int sortOrder_) {
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.AddComponent<engine::Canvas>()->m_sortOrder = sortOrder_;
    return o;
}

// The anchor is a share of the parent, with y running upwards: {0.5, 1} is the middle of the top
// edge, and a negative y in position_ moves the piece down from there.
engine::GameObject& AddRect(engine::Runtime& runtime_, engine::GameObject& parent_,
                            const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                            engine::Vec2 position_) {
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Place(anchor_, size_, position_);
    return o;
}

engine::Image& AddPanel(engine::Runtime& runtime_, engine::GameObject& parent_,
                        const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                        engine::Vec2 position_, engine::Color color_) {
    auto& image =
        *AddRect(runtime_, parent_, name_, anchor_, size_, position_).AddComponent<engine::Image>();
    image.m_color = color_;
    // Every panel gets the shadow, and so do the buttons and input fields built on one.
    image.m_shadow = ui::kShadow;
    return image;
}

// The label has no size of its own: it stretches with its parent, so a padding of 36 in a parent
// 300 wide leaves 228 for the text. Every label object is named "Label", so keep the returned
// reference rather than look one up by name.
engine::Text& AddLabel(engine::Runtime& runtime_, engine::GameObject& parent_,
                       const std::string& text_, float size_, engine::Color color_,
                       engine::TextAlign align_, bool bold_, float padding_) {
    engine::GameObject& o = runtime_.CreateObject("Label");
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Stretch(padding_, padding_, padding_, padding_);
    auto& text = *o.AddComponent<engine::Text>();
    text.m_text = text_;
    text.m_fontSize = size_;
    text.m_color = color_;
    text.m_alignment = align_;
    text.m_font = bold_ ? engine::kBoldFont : engine::kDefaultFont;
    return text;
}

engine::Button& AddButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                          engine::Vec2 position_, engine::Color color_, const std::string& label_,
                          const std::string& icon_, std::function<void()> onClick_) {
    engine::Image& back = AddPanel(runtime_, parent_, name_, anchor_, size_, position_, color_);
    // Taken from the height alone, so a wide button keeps the same corners as a round one: 150
    // high gives 45.
    back.m_cornerRadius = size_.y * 0.3f;
    engine::GameObject& o = back.GetGameObject();
    auto& button = *o.AddComponent<engine::Button>();
    if (!icon_.empty()) {
        // Also from the height, which keeps the icon square on a wide button: 150 high gives 93.
        const float side = size_.y * 0.62f;
        auto& icon =
            *AddRect(runtime_, o, "Icon", {0.5f, 0.5f}, {side, side}).AddComponent<engine::Image>();
        icon.SetSprite(engine::MakeSprite(icon_));
        icon.m_preserveAspect = true;
        // Taps on the icon have to reach the panel that carries the button.
        icon.m_raycastTarget = false;
    }
    // An icon and a label are both centred, so giving both lays the label over the icon.
    if (!label_.empty()) {
        AddLabel(runtime_, o, label_, ui::kBodySize, ui::kText, engine::TextAlign::MiddleCenter,
                 true);
    }
    // Calling an empty std::function throws, so none is stored; a caller can still add an action
    // to the returned button.
    if (onClick_) {
        button.AddClickAction(std::move(onClick_));
    }
    return button;
}

engine::InputField& AddInputField(engine::Runtime& runtime_, engine::GameObject& parent_,
                                  const std::string& name_, engine::Vec2 anchor_,
                                  engine::Vec2 size_, engine::Vec2 position_,
                                  const std::string& placeholder_, int limit_) {
    engine::Image& back =
        AddPanel(runtime_, parent_, name_, anchor_, size_, position_, ui::kPanelLight);
    back.m_cornerRadius = size_.y * 0.25f;
    engine::GameObject& o = back.GetGameObject();
    auto& field = *o.AddComponent<engine::InputField>();
    // The typed text and the hint share size, alignment and inset, so typing starts exactly where
    // the hint stood. Change both together.
    engine::Text& text = AddLabel(runtime_, o, "", ui::kBodySize, ui::kTextDark,
                                  engine::TextAlign::MiddleLeft, false, 36.0f);
    // Keeps a long entry on one line instead of spilling out of the field.
    text.m_wrap = false;
    engine::Text& hint = AddLabel(runtime_, o, placeholder_, ui::kBodySize, ui::kTextMuted,
                                  engine::TextAlign::MiddleLeft, false, 36.0f);
    hint.m_wrap = false;
    field.m_textComponent = &text;
    field.m_placeholder = &hint;
    field.m_characterLimit = limit_;
    return field;
}

}  // namespace scenes
