/*
 * Builds the hidden panel that shows an article: picture, title, scrolling text and close button
 * on a card over a dark wash. AddArticleDisplay creates the objects and hands the SciencePiece
 * handles to the parts it fills. Two components then keep the layout right on every update:
 * TextUnderTitle moves the text's view as the title grows and passes the new height to
 * ArticleScroll, which turns key presses into scroll positions using that height.
 */
#include "scenes/ArticleDisplay.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"
#include "scenes/MenuUi.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values, in reference units (1080 x 1920).
constexpr int kCanvasOrder = 60;  // over the menus, the HUD and the how-to-play pages
// On the 1080 x 1920 reference screen this leaves 50 units at each side and 80 above and below.
constexpr engine::Vec2 kCardSize{980.0f, 1760.0f};
constexpr float kPadding = 50.0f;
constexpr engine::Vec2 kPictureSize{840.0f, 560.0f};  // the pictures are 3:2
constexpr float kTitleHeight = 150.0f;
constexpr float kTitleSize = 70.0f;
constexpr float kTextSize = 46.0f;
constexpr int kCreditSize = 14;  // the credit line is 32: small, still easy to read
constexpr engine::Vec2 kCloseSize{420.0f, 130.0f};
constexpr float kFooterHeight = 210.0f;  // under the text: the close button
constexpr float kBarWidth = 14.0f;
constexpr float kKeyScrollSpeed = 900.0f;  // reference units a second
constexpr engine::Color kBarTrack = engine::Color::FromBytes(214, 226, 236);

constexpr engine::Color kWash = engine::Color::FromBytes(8, 18, 34, 214);
constexpr engine::Color kPictureBack = engine::Color::FromBytes(214, 230, 242);
// Deep teal: the science colour, dark enough on the light card for small type.
constexpr engine::Color kCredit = engine::Color::FromBytes(14, 112, 126);

// Shows the scroll bar only while the text is longer than its view, and scrolls the text for
// players without a touch screen: a press of Down, Page Down or the d-pad turns most of a page
// (a line of it stays in view), holding the key scrolls on, Home and End go to either end.
class ArticleScroll : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_bar;
    engine::Handle<engine::ScrollRect> m_scroll;
    float m_viewHeight = 1.0f;  // reference units

    // Works from the scroll bar's size, taken as the share of the text in view. Positions run from
    // 1 at the top to 0 at the end, so going down subtracts. Home and End win over the paging
    // keys, and opposite keys pressed together cancel out.
    void Update() override {
        using engine::GamepadButton;
        using engine::Input;
        using engine::Key;
        engine::GameObject* bar = m_bar.Get();
        const engine::Scrollbar* scrollbar =
            bar != nullptr ? bar->GetComponent<engine::Scrollbar>() : nullptr;
        if (scrollbar == nullptr) {
            return;
        }
        const float size = scrollbar->GetSize();
        // This component sits on the viewport and not on the bar, so it goes on running while the
        // bar is hidden and can show it again for a longer text.
        bar->SetActive(size < 0.999f);
        engine::ScrollRect* scroll = m_scroll.Get();
        // Past this test size lies between 0 and 0.999, which keeps both divisions below away from
        // zero.
        if (scroll == nullptr || size >= 0.999f || size <= 0.0f) {
            return;
        }
        // Converts lengths to the 0 to 1 range of the scroll position. With a view of 760 and a
        // size of 0.25 the text is 3040 long, the overflow is 2280 and a page is 0.85 * 760 /
        // 2280, about 0.28.
        const float overflow = m_viewHeight * (1.0f / size - 1.0f);
        const float page = kPageShare * m_viewHeight / overflow;
        float position = scroll->GetNormalizedPosition();
        const bool upPressed = Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::PageUp) ||
                               Input::GetGamepadButtonDown(GamepadButton::DPadUp);
        const bool downPressed = Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::PageDown) ||
                                 Input::GetGamepadButtonDown(GamepadButton::DPadDown);
        const bool up = Input::GetKey(Key::Up) || Input::GetKey(Key::PageUp) ||
                        Input::GetGamepadButton(GamepadButton::DPadUp);
        const bool down = Input::GetKey(Key::Down) || Input::GetKey(Key::PageDown) ||
                          Input::GetGamepadButton(GamepadButton::DPadDown);
        if (Input::GetKeyDown(Key::Home)) {
            position = 1.0f;
        } else if (Input::GetKeyDown(Key::End)) {
            position = 0.0f;
        } else if (upPressed != downPressed) {
            position += upPressed ? page : -page;
            m_heldTicks = 0;
        } else if (up != down) {
            // A press has already turned a page and set the count to 0, so scrolling starts only
            // when the key is held beyond kHoldTicks; a short tap gives one page and no more.
            if (++m_heldTicks > kHoldTicks) {
                const float step = kKeyScrollSpeed * engine::Time::kFixedDeltaTime / overflow;
                position += up ? step : -step;
            }
        } else {
            // With no key down it returns before the position is written, so scrolling done by
            // other means is left alone.
            m_heldTicks = 0;
            return;
        }
        scroll->SetNormalizedPosition(position);
    }

private:
    static constexpr float kPageShare = 0.85f;
    static constexpr int kHoldTicks = 24;  // a held key scrolls on after 0.4 s
    int m_heldTicks = 0;
};

// Keeps the text under the title as the title wraps at a large text size: the text's view
// starts lower and ends where it did, above the close button.
class TextUnderTitle : public engine::Component {
public:
    engine::Handle<engine::RectTransform> m_title;
    engine::Handle<engine::RectTransform> m_view;
    engine::Handle<engine::RectTransform> m_bar;
    engine::Handle<ArticleScroll> m_keys;
    float m_top = 0.0f;     // the view's top as built, from the card's top
    float m_height = 0.0f;  // as built

    void Update() override {
        const engine::RectTransform* title = m_title.Get();
        engine::RectTransform* view = m_view.Get();
        engine::RectTransform* bar = m_bar.Get();
        if (title == nullptr || view == nullptr || bar == nullptr) {
            return;
        }
        // A title 230 high has grown by 80: the view becomes 680 high, its top goes from 790 to
        // 870 and its bottom stays at 1550. The growth counted is capped at half the built height,
        // so a very long title still leaves half the view.
        const float grown = std::clamp(title->m_sizeDelta.y - kTitleHeight, 0.0f, m_height * 0.5f);
        const float height = m_height - grown;
        for (engine::RectTransform* rect : {view, bar}) {
            rect->m_sizeDelta.y = height;
            // The offset is to the centre of the rect, measured down from the card's top edge,
            // hence half the height and the minus sign.
            rect->m_anchoredPosition.y = -(m_top + grown + height * 0.5f);
        }
        if (ArticleScroll* keys = m_keys.Get()) {
            // Paging and held-key steps are worked out from this height, so they must follow the
            // shrunken view.
            keys->m_viewHeight = height;
        }
    }
};

// The file is read on the first call only and the label kept for the life of the process. A
// missing file or key gives an empty label.
const std::string& CloseLabel() {
    static const std::string label = [] {
        const std::optional<engine::DataFile> file =
            engine::DataFile::Load(engine::DataPath("shop.toml"));
        return file.has_value() ? file->GetString("close", "") : std::string();
    }();
    return label;
}

}  // namespace

// Builds everything while active and hides the wash last. The order of the steps matters where one
// part needs another: the viewport, track and title must exist before ArticleScroll and
// TextUnderTitle are given their handles.
lf::SciencePiece& AddArticleDisplay(engine::Runtime& runtime_) {
    auto& manager = *runtime_.CreateObject("ScienceManager").AddComponent<lf::ScienceManager>();
    manager.m_content = lf::ScienceManager::Articles();

    // The piece sits on the canvas, which stays active, so the scene can find it while hidden.
    engine::GameObject& canvas = AddCanvas(runtime_, "ScienceCanvas", kCanvasOrder);
    auto& piece = *canvas.AddComponent<lf::SciencePiece>();
    piece.m_creditSize = kCreditSize;
    piece.m_creditColor = kCredit;
    // The close button's callback keeps this handle instead of a reference and checks it on each
    // press, so it does nothing if the piece is gone.
    const engine::Handle<lf::SciencePiece> handle = &piece;

    engine::GameObject& wash = AddModalWash(runtime_, canvas, "ArticleDisplay", kWash);
    piece.m_panel = &wash;
    engine::GameObject& card = AddMenuCard(runtime_, wash, "Card", kCardSize, {0.0f, 0.0f}, "");
    card.GetComponent<engine::Animator>()->SetTrigger("Show");

    const float inner = kCardSize.x - 2.0f * kPadding;
    // Anchored to the card's top centre and placed by its own centre: 50 of padding plus half of
    // 560 puts it 330 down.
    engine::Image& frame = AddPanel(runtime_, card, "PictureFrame", {0.5f, 1.0f}, kPictureSize,
                                    {0.0f, -(kPadding + kPictureSize.y * 0.5f)}, kPictureBack);
    frame.m_cornerRadius = 36.0f;
    frame.m_raycastTarget = false;
    auto& picture = *AddRect(runtime_, frame.GetGameObject(), "Picture", {0.5f, 0.5f}, kPictureSize)
                         .AddComponent<engine::Image>();
    picture.m_preserveAspect = true;
    picture.m_raycastTarget = false;
    piece.m_image = &picture;

    const float titleTop = kPadding + kPictureSize.y + 20.0f;
    engine::GameObject& titleRect =
        AddRect(runtime_, card, "Title", {0.5f, 1.0f}, {inner, kTitleHeight},
                {0.0f, -(titleTop + kTitleHeight * 0.5f)});
    piece.m_title = &AddLabel(runtime_, titleRect, "", kTitleSize, ui::kHeading,
                              engine::TextAlign::MiddleCenter, true);
    FitBoxToText(*piece.m_title.Get());

    // The text scrolls when it is longer than the card holds; the bar shows only then.
    const float textTop = titleTop + kTitleHeight + 10.0f;
    // The title starts at 630 and the text at 790, so 1760 - 790 - 210 leaves 760 for the view.
    // TextUnderTitle gets the same top and height as its starting point.
    const float textHeight = kCardSize.y - textTop - kFooterHeight;
    // Two bar widths narrower and moved left by one: the text's left edge stays on the padding,
    // and a gap of 14 remains between its right edge and the bar.
    engine::GameObject& viewport =
        AddRect(runtime_, card, "Text", {0.5f, 1.0f}, {inner - 2.0f * kBarWidth, textHeight},
                {-kBarWidth, -(textTop + textHeight * 0.5f)});
    auto& scroll = *viewport.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = runtime_.CreateObject("Content");
    content.GetTransform().SetParent(&viewport.GetTransform(), false);
    auto& rect = *content.AddComponent<engine::RectTransform>();
    // Stretched across the view and hung from its top edge. With the pivot at the top, a longer
    // text grows downwards and its first line stays in place.
    rect.m_anchorMin = {0.0f, 1.0f};
    rect.m_anchorMax = {1.0f, 1.0f};
    rect.m_pivot = {0.5f, 1.0f};
    rect.m_sizeDelta = {0.0f, textHeight};
    auto& text = *content.AddComponent<engine::Text>();
    text.m_fontSize = kTextSize;
    text.m_color = ui::kTextDark;
    text.m_lineSpacing = 1.12f;
    text.m_fitHeight = true;
    scroll.m_content = &rect;
    piece.m_description = &text;
    piece.m_scroll = &scroll;

    engine::Image& track =
        AddPanel(runtime_, card, "ScrollBar", {1.0f, 1.0f}, {kBarWidth, textHeight},
                 {-(kPadding + kBarWidth * 0.5f), -(textTop + textHeight * 0.5f)}, kBarTrack);
    track.m_cornerRadius = kBarWidth * 0.5f;
    engine::GameObject& handleObject =
        AddRect(runtime_, track.GetGameObject(), "Handle", {0.5f, 0.5f}, {0.0f, 0.0f});
    auto& handleImage = *handleObject.AddComponent<engine::Image>();
    handleImage.m_color = kCredit;
    handleImage.m_cornerRadius = kBarWidth * 0.5f;
    handleImage.m_raycastTarget = false;
    auto& bar = *track.GetGameObject().AddComponent<engine::Scrollbar>();
    bar.m_handleRect = handleObject.GetComponent<engine::RectTransform>();
    scroll.m_verticalScrollbar = &bar;
    auto& keys = *viewport.AddComponent<ArticleScroll>();
    keys.m_bar = &track.GetGameObject();
    keys.m_scroll = &scroll;
    keys.m_viewHeight = textHeight;
    auto& under = *card.AddComponent<TextUnderTitle>();
    // These handles must name the same title, view and bar as were built above, because
    // TextUnderTitle does nothing while one of the three is missing.
    under.m_title = titleRect.GetComponent<engine::RectTransform>();
    under.m_view = viewport.GetComponent<engine::RectTransform>();
    under.m_bar = track.GetGameObject().GetComponent<engine::RectTransform>();
    under.m_keys = &keys;
    under.m_top = textTop;
    under.m_height = textHeight;

    // Centred 90 above the card's bottom edge, the button covers 25 to 155, which leaves 55 of the
    // 210 footer free below the text.
    engine::Button& close = AddWideButton(runtime_, card, "Close", {0.5f, 0.0f}, kCloseSize,
                                          {0.0f, kPadding * 0.5f + kCloseSize.y * 0.5f}, ui::kSlate,
                                          CloseLabel(), "art/icon_close.svg", [handle] {
                                              if (lf::SciencePiece* p = handle.Get()) {
                                                  p->TurnOn(false);
                                              }
                                          });
    close.m_cancel = true;
    close.m_firstFocus = true;

    // Only the wash and what it holds go inactive; the canvas with the piece stays active.
    wash.SetActive(false);
    return piece;
}

}  // namespace scenes
