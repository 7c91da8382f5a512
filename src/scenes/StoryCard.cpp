#include "scenes/StoryCard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lumenfold/effects/CalmMotion.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "scenes/MenuUi.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

constexpr float kWashAlpha = 0.5f;
constexpr float kBadgeSize = 230.0f;
constexpr float kPassageSpacing = 1.12f;
constexpr float kContinueSize = 170.0f;
constexpr float kBreathSeconds = 0.9f;
constexpr float kBackSize = 120.0f;
constexpr float kBackInset = 100.0f;  // from the card's top left corner to the button's middle
// Typing: about 30 characters a second, a beat at each line break and before the control.
constexpr float kDelayTime = 1.0f / 30.0f;
constexpr float kNewLineDelay = 0.35f;
constexpr float kStartDelay = 0.6f;  // the card settles first
// A steady hand: no draws from the shared generator, so a level plays the same whether or
// not its story was read.
constexpr float kDelayRandomizer = 0.0f;

constexpr float kLeastPassage = 200.0f;  // a card never shrinks below a few lines
constexpr float kPassageSlack = 0.6f;    // of a line, under the last one

// Sizes the card to the passage it is given, so a short chapter sits on a short card: the
// card keeps its middle and its top and bottom margins, and grows no taller than it was made.
// A passage longer than that (at a large text size) scrolls inside it; the passage starts
// below the heading as tall as that has grown.
class CardFit : public engine::Component {
public:
    engine::Handle<engine::RectTransform> m_card;
    engine::Handle<engine::RectTransform> m_passage;
    engine::Handle<lf::TypingSimulator> m_typist;
    engine::Handle<engine::ScrollRect> m_scroll;
    engine::Handle<engine::RectTransform> m_heading;
    float m_headingHeight = 0.0f;  // as made
    float m_top = 0.0f;
    float m_bottom = 0.0f;
    float m_tallest = 0.0f;  // the card's height as made

    void Update() override {
        lf::TypingSimulator* typist = m_typist.Get();
        engine::RectTransform* card = m_card.Get();
        engine::RectTransform* passage = m_passage.Get();
        const engine::RectTransform* heading = m_heading.Get();
        const float grown = heading != nullptr ? heading->m_sizeDelta.y - m_headingHeight : 0.0f;
        if (typist == nullptr || card == nullptr || passage == nullptr ||
            typist->m_uiText == nullptr ||
            (typist->m_text == m_fitted && grown == m_grown &&
             engine::Text::SizeScale() == m_scale)) {
            return;
        }
        m_fitted = typist->m_text;
        m_grown = grown;
        m_scale = engine::Text::SizeScale();
        const float top = m_top + grown;
        // Measured on the label itself, whole, at its width and style.
        engine::Text& text = *typist->m_uiText;
        const std::string shown = text.m_text;
        float height = 0.0f;
        for (const std::string& line : m_fitted) {
            text.m_text = line;
            height = std::max(height, text.PreferredHeight());
        }
        text.m_text = shown;
        height += kPassageSlack * engine::Text::Scaled(text.m_fontSize) * text.m_lineSpacing;
        const float room = std::max(kLeastPassage, m_tallest - top - m_bottom);
        if (engine::ScrollRect* scroll = m_scroll.Get()) {
            scroll->SetEnabled(height > room);
            scroll->SetNormalizedPosition(1.0f);
        }
        height = std::clamp(height, kLeastPassage, room);
        card->m_sizeDelta.y = top + height + m_bottom;
        passage->m_sizeDelta.y = height;
        passage->m_anchoredPosition.y = -(top + height * 0.5f);
    }

private:
    std::vector<std::string> m_fitted;
    float m_grown = 0.0f;
    float m_scale = 0.0f;
};

// PingPong runs the scale from 1 to 1.07 and back down, so the button swells without a jump
// between rounds.
engine::AnimatorControllerPtr BreathController() {
    return engine::AnimatorBuilder()
        .State("Breathe", kBreathSeconds, true)
        .Scale(1.0f, 1.07f, engine::Ease::InOut)
        .PingPong()
        .Build();
}

}  // namespace

engine::GameObject& AddStoryWash(engine::Runtime& runtime_, engine::GameObject& parent_,
                                 const std::string& name_, std::function<void()> press_) {
    engine::GameObject& wash = runtime_.CreateObject(name_);
    wash.GetTransform().SetParent(&parent_.GetTransform(), false);
    wash.AddComponent<engine::RectTransform>()->Stretch();
    auto& image = *wash.AddComponent<engine::Image>();
    image.m_color = ui::kBackdrop;
    // kBackdrop is opaque, so its alpha has to be replaced or the wash would hide what is under
    // it.
    image.m_color.a = kWashAlpha;
    image.m_cornerRadius = 0.0f;
    auto& button = *wash.AddComponent<engine::Button>();
    // A held wash must look unchanged: at a pressed scale below 1 it would shrink and uncover the
    // edges of its parent.
    button.m_pressedColor = engine::Color::White();
    button.m_pressedScale = 1.0f;
    button.AddClickAction(std::move(press_));
    return wash;
}

StoryCard AddStoryCard(engine::Runtime& runtime_, engine::GameObject& parent_, engine::Vec2 size_,
                       float y_, const std::string& portraitName_) {
    engine::Image& card =
        AddPanel(runtime_, parent_, "Card", {0.5f, 0.5f}, size_, {0.0f, y_}, ui::kPanelLight);
    // kPanelLight is slightly see-through (240 of 255), which would let the wash tint the card.
    card.m_color.a = 1.0f;
    card.m_raycastTarget = false;  // the wash under it takes the tap
    engine::GameObject& cardObject = card.GetGameObject();
    auto& pop = *cardObject.AddComponent<engine::Animator>();
    // Without this the badge and the passage would not take part in the card's pop.
    pop.m_includeChildren = true;
    pop.SetController(engine::ShowController());
    pop.SetTrigger("Show");

    // Anchored to the middle of the top edge with no offset, so 115 units stand above the card and
    // 115 reach into it.
    engine::Image& badge = AddPanel(runtime_, cardObject, "Badge", {0.5f, 1.0f},
                                    {kBadgeSize, kBadgeSize}, {0.0f, 0.0f}, ui::kBadge);
    badge.m_cornerRadius = kBadgeSize * 0.5f;
    badge.m_raycastTarget = false;
    auto& portrait = *AddRect(runtime_, badge.GetGameObject(), portraitName_, {0.5f, 0.5f},
                              {kBadgeSize * 0.8f, kBadgeSize * 0.8f})
                          .AddComponent<engine::Image>();
    portrait.m_preserveAspect = true;
    portrait.m_raycastTarget = false;
    return {&cardObject, &portrait};
}

void AddStoryBack(engine::Runtime& runtime_, engine::GameObject& card_,
                  std::function<void()> back_) {
    engine::Button& back =
        AddRoundButton(runtime_, card_, "Back", {0.0f, 1.0f}, kBackSize, {kBackInset, -kBackInset},
                       ui::kSlate, "art/menu/icon_back.svg", "", ui::kTextDark, std::move(back_));
    back.m_cancel = true;
}

lf::TypingSimulator& AddStoryPassage(engine::Runtime& runtime_, engine::GameObject& card_,
                                     engine::Vec2 cardSize_, float top_, float bottom_,
                                     float fontSize_, std::function<void()> press_,
                                     engine::GameObject* above_) {
    const float height = cardSize_.y - top_ - bottom_;
    engine::GameObject& passage =
        AddRect(runtime_, card_, "Passage", {0.5f, 1.0f},
                {cardSize_.x - 2.0f * kStoryCardPadding, height}, {0.0f, -(top_ + height * 0.5f)});
    engine::Text& text =
        AddLabel(runtime_, passage, "", fontSize_, ui::kTextDark, engine::TextAlign::UpperLeft);
    text.m_lineSpacing = kPassageSpacing;
    // As tall as the whole passage, hanging from the top, so it can scroll when the card is
    // too short for it.
    auto& textRect = *text.GetGameObject().GetComponent<engine::RectTransform>();
    textRect.m_anchorMin = {0.0f, 1.0f};
    textRect.m_anchorMax = {1.0f, 1.0f};
    textRect.m_pivot = {0.5f, 1.0f};
    textRect.m_sizeDelta = {0.0f, height};
    textRect.m_anchoredPosition = {0.0f, 0.0f};
    text.m_fitHeight = true;
    auto& scroll = *passage.AddComponent<engine::ScrollRect>();
    scroll.m_content = &textRect;
    scroll.SetEnabled(false);
    auto& typist = *passage.AddComponent<lf::TypingSimulator>();
    typist.m_uiText = &text;
    typist.m_text = {""};  // the screen puts its passage here when it shows
    typist.m_delayTime = kDelayTime;
    typist.m_newLineDelay = kNewLineDelay;
    typist.m_startDelay = kStartDelay;
    typist.m_delayRandomizer = kDelayRandomizer;

    engine::Button& next =
        AddButton(runtime_, card_, "Continue", {0.5f, 0.0f}, {kContinueSize, kContinueSize},
                  {0.0f, 0.0f}, ui::kPrimary, "", "art/icon_play.svg", std::move(press_));
    next.GetGameObject().GetComponent<engine::Image>()->m_cornerRadius = kContinueSize * 0.5f;
    next.GetGameObject().AddComponent<engine::Animator>()->SetController(BreathController());
    next.GetGameObject().AddComponent<lf::HoldStillWhenCalm>();
    next.GetGameObject().SetActive(false);
    typist.m_skipButton = &next.GetGameObject();

    auto& fit = *passage.AddComponent<CardFit>();
    fit.m_card = card_.GetComponent<engine::RectTransform>();
    fit.m_passage = passage.GetComponent<engine::RectTransform>();
    fit.m_typist = &typist;
    fit.m_top = top_;
    fit.m_bottom = bottom_;
    fit.m_tallest = cardSize_.y;
    fit.m_scroll = &scroll;
    if (above_ != nullptr) {
        fit.m_heading = above_->GetComponent<engine::RectTransform>();
        fit.m_headingHeight = fit.m_heading.Get() != nullptr ? fit.m_heading->m_sizeDelta.y : 0.0f;
    }
    return typist;
}

}  // namespace scenes
