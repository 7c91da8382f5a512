/*
 * Builds the panel that shows the how-to-play pages, from texts and picture names read out of
 * howtoplay.toml. The file is read once, on first need, and both the starting page count and the
 * panel draw on that one copy. The builder puts an lf::HowToPlay component on an object of its
 * own, beside the panel, and hands it the pages and the widgets it works on. Presses on the card
 * and on the end button go back to that component through a handle. A settings menu without a
 * panel gets one on its own canvas.
 */
#include "scenes/HowToPlayPanel.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/effects/PageCount.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/InputHint.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values, in reference units (1080 x 1920).
constexpr int kOwnCanvasOrder = 40;  // over the chapter screen and the HUD
constexpr float kBackdropAlpha = 0.62f;
// The card's height is a budget. From the top, 30 of padding, 150 of heading, 680 of picture, a
// gap of 36 and 460 of text reach 1356. The footer covers 36 to 166 from the bottom, so it starts
// at 1374 from the top and 18 units stay free. Enlarging one part by more than that makes the text
// and footer overlap unless the card grows too.
constexpr engine::Vec2 kCardSize{940.0f, 1540.0f};
constexpr float kPadding = 60.0f;
constexpr float kHeadingHeight = 150.0f;
constexpr float kHeadingSize = 70.0f;
constexpr float kPictureSize = 680.0f;
constexpr float kTextHeight = 460.0f;
constexpr float kTextSize = 46.0f;
constexpr float kPageTitleSize = 58.0f;
constexpr float kFooterHeight = 130.0f;
constexpr engine::Vec2 kDoneSize{300.0f, 130.0f};
constexpr float kSmallText = 38.0f;
// Used both when the data file does not load and when it has no "starting" entry.
constexpr int kFallbackStarting = 3;

// A string, not a Color, because it is pasted into the rich text of the description.
constexpr const char* kPageTitleColor = "#1E6E8C";

struct PageData {
    std::string m_title;
    std::string m_text;
    std::string m_image;
};

// The defaults here are what the panel is built from when the data file does not load: no pages
// and empty texts.
struct PanelData {
    int m_starting = kFallbackStarting;
    std::string m_heading;
    std::string m_done;
    std::string m_hint;  // by touch or mouse; then by keys and by gamepad
    std::string m_hintKeys;
    std::string m_hintPad;
    std::vector<PageData> m_pages;
};

// The static local is filled by the first call and kept until the program ends, so later edits to
// the data file show only after a restart. The reference stays valid for callers to hold.
const PanelData& Data() {
    static const PanelData data = [] {
        PanelData out;
        const std::string path = engine::DataPath("howtoplay.toml");
        const std::optional<engine::DataFile> file = engine::DataFile::Load(path);
        if (!file.has_value()) {
            return out;
        }
        out.m_starting = file->GetInt("starting", kFallbackStarting);
        out.m_heading = file->GetString("panel.heading", "");
        out.m_done = file->GetString("panel.done", "");
        out.m_hint = file->GetString("panel.hint", "");
        out.m_hintKeys = file->GetString("panel.hint_keys", "");
        out.m_hintPad = file->GetString("panel.hint_pad", "");
        const int count = file->Count("page");
        // A differing count is only logged; the loop below still takes as many pages as the data
        // file has.
        if (count != lf::Globals::HowToPlayCount) {
            engine::LogWarning(path + ": " + std::to_string(count) + " pages for " +
                               std::to_string(lf::Globals::HowToPlayCount));
        }
        for (int i = 0; i < count; ++i) {
            // Pages are addressed by index from 0, so the second page's title is read from
            // "page.1.title".
            const std::string key = "page." + std::to_string(i) + ".";
            out.m_pages.push_back({file->GetString(key + "title", ""),
                                   file->GetString(key + "text", ""),
                                   file->GetString(key + "image", "")});
        }
        return out;
    }();
    return data;
}

// Joins title and body into one rich text string, since a page has a single text label. The title
// gets its own size and colour and ends with a line break. The cast to int makes the size read 58
// rather than 58.000000.
std::string Description(const PageData& page_) {
    return "<size=" + std::to_string(static_cast<int>(kPageTitleSize)) +
           "><color=" + kPageTitleColor + ">" + page_.m_title + "</color></size>\n" + page_.m_text;
}

}  // namespace

int HowToPlayStartingPages() {
    return Data().m_starting;
}

// The component's object and the panel are siblings under parent_, so hiding the panel leaves the
// component's object active. The panel is returned hidden.
HowToPlayPanel BuildHowToPlayPanel(engine::Runtime& runtime_, engine::GameObject& parent_) {
    const PanelData& data = Data();
    HowToPlayPanel out;

    engine::GameObject& holder = runtime_.CreateObject("HowToPlay");
    holder.GetTransform().SetParent(&parent_.GetTransform(), false);
    auto& howToPlay = *holder.AddComponent<lf::HowToPlay>();
    for (const PageData& page : data.m_pages) {
        howToPlay.m_images.push_back({Description(page), engine::MakeSprite(page.m_image), ""});
    }
    out.m_howToPlay = &howToPlay;
    // The button actions below capture this handle by value and test it at each press, so a press
    // does nothing once the component is gone.
    const engine::Handle<lf::HowToPlay> handle = &howToPlay;

    // The wash blocks presses to what lies under the panel.
    engine::GameObject& panel = runtime_.CreateObject("HowToPlayMenu");
    panel.GetTransform().SetParent(&parent_.GetTransform(), false);
    panel.AddComponent<engine::RectTransform>()->Stretch();
    auto& wash = *panel.AddComponent<engine::Image>();
    wash.m_color = ui::kBackdrop;
    // Must follow the colour assignment, which would overwrite the alpha.
    wash.m_color.a = kBackdropAlpha;
    wash.m_cornerRadius = 0.0f;
    howToPlay.m_panel = &panel;
    out.m_panel = &panel;
    // It holds the focus while shown, and turns its pages with the arrows itself.
    panel.AddComponent<engine::UiModal>()->m_ownKeys = true;

    // The page itself is the control that turns it.
    engine::Image& card =
        AddPanel(runtime_, panel, "Page", {0.5f, 0.5f}, kCardSize, {}, ui::kPanelLight);
    // Opaque, so the wash and the screen behind do not show through the page.
    card.m_color.a = 1.0f;
    engine::GameObject& cardObject = card.GetGameObject();
    auto& turn = *cardObject.AddComponent<engine::Button>();
    turn.m_pressedColor = engine::Color{0.94f, 0.96f, 0.98f, 1.0f};
    turn.m_pressedScale = 0.99f;
    turn.AddClickAction([handle] {
        if (lf::HowToPlay* h = handle.Get()) {
            h->Tap();
        }
    });
    auto& pop = *cardObject.AddComponent<engine::Animator>();
    pop.m_includeChildren = true;
    pop.SetController(engine::ShowController());
    pop.SetTrigger("Show");

    const float innerWidth = kCardSize.x - 2.0f * kPadding;
    engine::GameObject& heading =
        AddRect(runtime_, cardObject, "Heading", {0.5f, 1.0f}, {innerWidth, kHeadingHeight},
                {0.0f, -(kPadding * 0.5f + kHeadingHeight * 0.5f)});
    AddLabel(runtime_, heading, data.m_heading, kHeadingSize, ui::kHeading,
             engine::TextAlign::MiddleCenter, true);

    const float pictureTop = kPadding * 0.5f + kHeadingHeight;
    auto& picture =
        *AddRect(runtime_, cardObject, "Picture", {0.5f, 1.0f}, {kPictureSize, kPictureSize},
                 {0.0f, -(pictureTop + kPictureSize * 0.5f)})
             .AddComponent<engine::Image>();
    picture.m_preserveAspect = true;
    // Lets a press on the picture reach the card beneath, which turns the page.
    picture.m_raycastTarget = false;
    howToPlay.m_image = &picture;

    // Offsets here count down from the card's top edge: the picture ends at 180 + 680 = 860, so
    // the text starts at 896.
    const float textTop = pictureTop + kPictureSize + 36.0f;
    engine::GameObject& textRect =
        AddRect(runtime_, cardObject, "Description", {0.5f, 1.0f}, {innerWidth, kTextHeight},
                {0.0f, -(textTop + kTextHeight * 0.5f)});
    engine::Text& text =
        AddLabel(runtime_, textRect, "", kTextSize, ui::kTextDark, engine::TextAlign::UpperCenter);
    text.m_lineSpacing = 1.1f;
    ScrollWhenLong(text);
    howToPlay.m_description = &text;

    // Under the card, on the wash: how to turn the page.
    engine::GameObject& hintRect =
        AddRect(runtime_, panel, "Hint", {0.5f, 0.5f}, {kCardSize.x, 90.0f},
                {0.0f, -(kCardSize.y * 0.5f + 70.0f)});
    auto& hint = *hintRect.AddComponent<lf::InputHint>();
    hint.m_text = &AddLabel(runtime_, hintRect, data.m_hint, kSmallText, ui::kText,
                            engine::TextAlign::MiddleCenter);
    // The label starts with the pointer wording; the hint component holds all three wordings to
    // choose from.
    hint.m_pointer = data.m_hint;
    hint.m_keyboard = data.m_hintKeys;
    hint.m_gamepad = data.m_hintPad;
    // Only its words hide, so it keeps naming the controls in use meanwhile.
    howToPlay.m_turnHint = &hint.m_text->GetGameObject();

    // Footer: the counter on the left, the end control on the right.
    engine::GameObject& footer =
        AddRect(runtime_, cardObject, "Footer", {0.5f, 0.0f}, {innerWidth, kFooterHeight},
                {0.0f, kPadding * 0.6f + kFooterHeight * 0.5f});
    engine::GameObject& counterRect =
        AddRect(runtime_, footer, "Counter", {0.0f, 0.5f}, {220.0f, kFooterHeight}, {110.0f, 0.0f});
    AddLabel(runtime_, counterRect, "", kSmallText + 4.0f, ui::kSubText,
             engine::TextAlign::MiddleLeft, true);
    // The counter sits on the label's own object, found by the child name "Label". This has to
    // come after AddLabel and depends on that name.
    howToPlay.m_count =
        counterRect.GetTransform().Find("Label")->GetGameObject().AddComponent<lf::PageCount>();

    engine::Button& done =
        AddButton(runtime_, footer, "Done", {1.0f, 0.5f}, kDoneSize, {-kDoneSize.x * 0.5f, 0.0f},
                  ui::kPrimary, data.m_done, "", [handle] {
                      if (lf::HowToPlay* h = handle.Get()) {
                          h->Finish();
                      }
                  });
    // Starts hidden; HowToPlay receives the object as its end button.
    done.GetGameObject().SetActive(false);
    howToPlay.m_endButton = &done.GetGameObject();

    panel.SetActive(false);
    return out;
}

// Can be called repeatedly: while the menu's handle still finds a panel, nothing is built. The new
// canvas becomes a child of the menu's object and so shares its lifetime.
void EnsureHowToPlayPanel(engine::Runtime& runtime_, lf::SettingsMenu& menu_) {
    if (menu_.m_howToPlayMenu.Get() != nullptr) {
        return;
    }
    engine::GameObject& canvas = AddCanvas(runtime_, "HowToPlayCanvas", kOwnCanvasOrder);
    canvas.GetTransform().SetParent(&menu_.GetGameObject().GetTransform(), false);
    const HowToPlayPanel panel = BuildHowToPlayPanel(runtime_, canvas);
    panel.m_howToPlay->m_grantStartingPages = true;
    // Storing the panel is what makes the next call return early.
    menu_.m_howToPlayMenu = panel.m_panel;
}

}  // namespace scenes
