/*
 * Provides the pieces the menu screens are assembled from: a show or hide action, a full-screen
 * modal layer, a titled card, wide and round buttons and a text in its own rectangle. They build
 * on the plainer helpers of UiBuild.h and return the object or component they made, so the caller
 * can adjust it afterwards. A typical dialog is a wash holding a card, with text and wide buttons
 * on the card and ShowAction closing the wash.
 */
#include "scenes/MenuUi.h"

#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "scenes/UiBuild.h"

namespace scenes {

// Makes the action without running it. The handle is copied into it, so it may outlive the object
// and then does nothing. An empty handle stays empty in the copy: pass one that is already set, or
// call this late, as the menu's closing actions do.
std::function<void()> ShowAction(engine::Handle<engine::GameObject> object_, bool shown_) {
    return [object_, shown_] {
        if (engine::GameObject* o = object_.Get()) {
            o->SetActive(shown_);
        }
    };
}

// Square corners and a full stretch let the colour reach every edge of the parent. It is returned
// active, so a screen that should start hidden must be switched off by the caller.
engine::GameObject& AddModalWash(engine::Runtime& runtime_, engine::GameObject& parent_,
                                 const std::string& name_, engine::Color color_) {
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Stretch();
    auto& image = *o.AddComponent<engine::Image>();
    image.m_color = color_;
    image.m_cornerRadius = 0.0f;
    o.AddComponent<engine::UiModal>();
    return o;
}

// titleOut_ is written only when there is a title and the pointer is not null. With an empty
// title_ it is left untouched, so a caller should set its pointer to null first.
engine::GameObject& AddMenuCard(engine::Runtime& runtime_, engine::GameObject& parent_,
                                const std::string& name_, engine::Vec2 size_,
                                engine::Vec2 position_, const std::string& title_,
                                engine::Text** titleOut_) {
    engine::Image& card =
        AddPanel(runtime_, parent_, name_, {0.5f, 0.5f}, size_, position_, ui::kCard);
    // The rounding follows the width: a card 900 wide gets a radius of 40.5.
    card.m_cornerRadius = size_.x * 0.045f;
    card.m_shadow = 18.0f;
    engine::GameObject& o = card.GetGameObject();
    if (!title_.empty()) {
        engine::Text& title =
            AddTextRect(runtime_, o, "Title", {0.5f, 1.0f}, {size_.x - 160.0f, 140.0f},
                        {0.0f, -100.0f}, title_, ui::kMenuTitleSize, ui::kTextDark, true);
        if (titleOut_ != nullptr) {
            *titleOut_ = &title;
        }
    }
    auto& animator = *o.AddComponent<engine::Animator>();
    // Lets the show animation reach the card's contents along with the card.
    animator.m_includeChildren = true;
    animator.SetController(engine::ShowController());
    return o;
}

engine::Button& AddWideButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                              const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                              engine::Vec2 position_, engine::Color color_,
                              const std::string& label_, const std::string& icon_,
                              std::function<void()> onClick_) {
    // Label and icon are passed as empty because this function places its own, side by side.
    engine::Button& button = AddButton(runtime_, parent_, name_, anchor_, size_, position_, color_,
                                       "", "", std::move(onClick_));
    engine::GameObject& o = button.GetGameObject();
    // Icon and margins scale with the button's height. For 620 x 168 the icon side is about 94 and
    // the inset about 57, putting the icon's centre about 104 from the left edge.
    const float side = size_.y * 0.56f;
    const float inset = size_.y * 0.34f;
    if (!icon_.empty()) {
        auto& icon =
            *AddRect(runtime_, o, "Icon", {0.0f, 0.5f}, {side, side}, {inset + side * 0.5f, 0.0f})
                 .AddComponent<engine::Image>();
        icon.SetSprite(engine::MakeSprite(icon_));
        icon.m_preserveAspect = true;
        icon.m_raycastTarget = false;
    }
    // Where the label starts: after the icon and a smaller gap, or at the inset alone. At 620 x
    // 168 with an icon that is about 185, leaving a width of about 377. Without one the margins
    // are equal, so centred text sits in the middle of the button.
    const float left = icon_.empty() ? inset : inset + side + inset * 0.6f;
    engine::GameObject& labelRect =
        AddRect(runtime_, o, "Label", {0.0f, 0.5f}, {size_.x - left - inset, size_.y},
                {left + (size_.x - left - inset) * 0.5f, 0.0f});
    engine::Text& label = AddLabel(
        runtime_, labelRect, label_, ui::kMenuLabelSize, ui::kText,
        icon_.empty() ? engine::TextAlign::MiddleCenter : engine::TextAlign::MiddleLeft, true);
    // One line only: the label's rectangle is as high as the button, with no room planned for a
    // second line.
    label.m_wrap = false;
    return button;
}

engine::Button& AddRoundButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                               const std::string& name_, engine::Vec2 anchor_, float size_,
                               engine::Vec2 position_, engine::Color color_,
                               const std::string& icon_, const std::string& caption_,
                               engine::Color captionColor_, std::function<void()> onClick_) {
    engine::Button& button = AddButton(runtime_, parent_, name_, anchor_, {size_, size_}, position_,
                                       color_, "", icon_, std::move(onClick_));
    engine::Image* back = button.GetGameObject().GetComponent<engine::Image>();
    // Half the side turns the square button into a circle.
    back->m_cornerRadius = size_ * 0.5f;
    // An empty caption adds no plate, as for the level list's header buttons.
    if (!caption_.empty()) {
        // On a soft plate of its own, so it reads over snow and sky alike.
        engine::Image& plate = AddPanel(runtime_, button.GetGameObject(), "Caption", {0.5f, 0.0f},
                                        {size_ + 96.0f, 62.0f}, {0.0f, -48.0f}, ui::kCaptionPlate);
        plate.m_cornerRadius = 31.0f;
        plate.m_shadow = 0.0f;
        engine::Text& caption = AddLabel(runtime_, plate.GetGameObject(), caption_, 40.0f,
                                         captionColor_, engine::TextAlign::MiddleCenter, true);
        caption.m_wrap = false;
    }
    return button;
}

// Gives the text a rectangle of its own, centred within it, and returns the Text so that callers
// can change settings such as wrapping.
engine::Text& AddTextRect(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                          engine::Vec2 position_, const std::string& text_, float fontSize_,
                          engine::Color color_, bool bold_) {
    engine::GameObject& rect = AddRect(runtime_, parent_, name_, anchor_, size_, position_);
    return AddLabel(runtime_, rect, text_, fontSize_, color_, engine::TextAlign::MiddleCenter,
                    bold_);
}

}  // namespace scenes
