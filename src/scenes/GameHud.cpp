/*
 * Builds the whole in-play HUD in code: bars with move and grass icons, the pause card, first-time
 * captions, and the win, lose and ending cards. AddGameHud is the entry point; it runs the
 * builders in a fixed order, because siblings created later draw on top. Each builder creates its
 * objects under a parent and stores what must change later in HudView, LevelEndFlow or HudCoach,
 * which own the behaviour from then on. Control flows back through button actions that hold
 * handles and check them at the press. Cards and pills are built hidden, so StartingUI and Reset
 * run last, once the fields they may need are filled.
 */
#include "scenes/GameHud.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/menus/InputHint.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/FastForward.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudCoach.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LaunchArea.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/play/ScienceBlock.h"
#include "lumenfold/play/SoundCaptions.h"
#include "lumenfold/shop/CoinAward.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"
#include "scenes/LevelTuning.h"
#include "scenes/MenuUi.h"
#include "scenes/SettingsPanels.h"
#include "scenes/ShopPanel.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

using namespace LevelTuning::Hud;

using CanvasHandle = engine::Handle<lf::HudView>;

// Runs op_ on the canvas if it is still there when the control is pressed.
std::function<void()> OnCanvas(CanvasHandle canvas_, void (lf::HudView::*op_)()) {
    // The handle and the member pointer are captured by value, so the button can keep this
    // function for as long as it likes. Capturing a plain reference would dangle once the canvas
    // is destroyed; with the handle a late press does nothing.
    return [canvas_, op_] {
        if (lf::HudView* c = canvas_.Get()) {
            (c->*op_)();
        }
    };
}

// The same for the level's end flow: retry, next level, menu.
std::function<void()> OnEnd(engine::Handle<lf::LevelEndFlow> end_,
                            void (lf::LevelEndFlow::*op_)()) {
    return [end_, op_] {
        if (lf::LevelEndFlow* e = end_.Get()) {
            (e->*op_)();
        }
    };
}

// Only for buttons made with an icon path. The result of Find is used without a check, so the
// button must have a child named "Icon" that carries an Image.
engine::Image& IconOf(engine::Button& button_) {
    return *button_.GetGameObject()
                .GetTransform()
                .Find("Icon")
                ->GetGameObject()
                .GetComponent<engine::Image>();
}

// A dim wash over everything below it that eases in to alpha_ and blocks presses to the board.
engine::GameObject& AddBackdrop(engine::Runtime& runtime_, engine::GameObject& parent_,
                                const std::string& name_, float alpha_) {
    // The wash is also the parent of what is shown on it: the pause card, or the picture and end
    // cards. Switching this one object on or off therefore takes the whole screen with it.
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Stretch();
    auto& image = *o.AddComponent<engine::Image>();
    image.m_color = ui::kBackdrop;
    // The same alpha is the end value of the fade below, so the image's resting colour and the
    // last frame of the animation agree and there is no jump when "Show" hands over to "Shown".
    image.m_color.a = alpha_;
    // Square corners, so the stretched wash leaves no gaps at the corners of the screen.
    image.m_cornerRadius = 0.0f;
    o.AddComponent<engine::Animator>()->SetController(engine::AnimatorBuilder()
                                                          .State("Idle")
                                                          .State("Show", kBackdropSeconds)
                                                          .Alpha(0.0f, alpha_, engine::Ease::InOut)
                                                          .State("Shown")
                                                          .Transition("Show", "Shown")
                                                          .AtEnd()
                                                          .Build());
    return o;
}

// Pops in (scale and fade) when shown.
void AddPop(engine::GameObject& object_) {
    auto& animator = *object_.AddComponent<engine::Animator>();
    // The labels and buttons are child objects, so the animator has to take them in; otherwise the
    // panel would fade while its contents stood at full strength.
    animator.m_includeChildren = true;
    animator.SetController(engine::ShowController());
}

// Returns a recipe, not an object: the function runs on each root made from it. It keeps art_ as a
// bare pointer, so the path must outlive the template; the callers pass string literals.
engine::Template IconTemplate(const std::string& name_, const char* art_, engine::Color tint_) {
    return {name_, [art_, tint_](engine::GameObject& root_) {
                // Anchored to the middle of the holder's left edge, which is why the start
                // positions given to HudView are measured rightwards from there.
                root_.AddComponent<engine::RectTransform>()->Place({0.0f, 0.5f},
                                                                   {kIconSize, kIconSize});
                auto& image = *root_.AddComponent<engine::Image>();
                image.SetSprite(engine::MakeSprite(art_));
                image.m_preserveAspect = true;
                // Icons only show a count, so they must not catch presses.
                image.m_raycastTarget = false;
                image.m_color = tint_;
                root_.AddComponent<engine::Animator>()->SetController(engine::ShowController());
            }};
}

// Both anchors sit on the same edge and run from 0 to 1 across, so the bar stretches with its
// parent. The negative width in m_sizeDelta then takes one kBarMargin off each side.
engine::GameObject& AddBar(engine::Runtime& runtime_, engine::GameObject& canvas_,
                           const char* name_, bool top_) {
    engine::GameObject& bar = runtime_.CreateObject(name_);
    bar.GetTransform().SetParent(&canvas_.GetTransform(), false);
    auto& rect = *bar.AddComponent<engine::RectTransform>();
    const float edge = top_ ? 1.0f : 0.0f;
    rect.m_anchorMin = {0.0f, edge};
    rect.m_anchorMax = {1.0f, edge};
    // With the pivot on the same edge as the anchors, the vertical offset is simply the gap to
    // that edge: negative moves the top bar down, positive moves the bottom bar up.
    rect.m_pivot = {0.5f, edge};
    rect.m_sizeDelta = {-2.0f * kBarMargin, kBarHeight};
    rect.m_anchoredPosition = {0.0f, top_ ? -kBarMargin : kBarMargin};
    auto& image = *bar.AddComponent<engine::Image>();
    KeepStyled(image, ui::kPanel);
    image.m_shadow = ui::kShadow;
    return bar;
}

// The fast-forward switch looks pressed and lit while it is on (or the right button holds it).
class SwitchLook : public engine::Component {
public:
    engine::Handle<engine::Button> m_button;
    engine::Handle<engine::Image> m_image;

    // Reads the state every frame instead of reacting to clicks, so the look is right however
    // fast-forward was switched. The button and image are checked separately, as either handle may
    // be empty.
    void Update() override {
        const bool on = lf::FastForward::Held();
        if (engine::Button* b = m_button.Get()) {
            b->m_held = on;
        }
        if (engine::Image* image = m_image.Get()) {
            image->m_color = on ? ui::kButtonWarm : ui::kButton;
        }
    }
};

// Fills HudView's move and pause fields. The move icons are not created here: HudView gets the
// holder, the template, the first position and the spacing to lay them out with.
void BuildTopBar(engine::Runtime& runtime_, engine::GameObject& canvas_, lf::HudView& game_) {
    engine::GameObject& bar = AddBar(runtime_, canvas_, "TopBar", true);
    game_.m_topBar = &bar;
    // The holders span the bar, so icon places count from its left padding.
    engine::GameObject& moves = runtime_.CreateObject("Moves");
    moves.GetTransform().SetParent(&bar.GetTransform(), false);
    moves.AddComponent<engine::RectTransform>()->Stretch();
    game_.m_movesText = &moves;
    game_.m_movesImage = IconTemplate("MoveIcon", "art/icon_move.svg", kMoveTint);
    // The centre of the first icon: half an icon further in than the padding, so its left edge
    // lands exactly on kBarPadding.
    game_.m_movesStart = {kBarPadding + kIconSize * 0.5f, 0.0f, 0.0f};
    game_.m_movesSpacing = kMoveSpacing;

    // Placed from the bar's right edge, with the centre half a button plus kBarMargin inside it.
    // The fast-forward button uses one and a half buttons plus 24, which leaves a gap of 24 units
    // between the two.
    engine::Button& pause =
        AddButton(runtime_, bar, "Pause", {1.0f, 0.5f}, {kRoundButton, kRoundButton},
                  {-(kBarMargin + kRoundButton * 0.5f), 0.0f}, ui::kButton, "",
                  "art/icon_pause.svg", OnCanvas(&game_, &lf::HudView::TogglePause));
    game_.m_pauseButton = &pause;
    game_.m_pauseIcon = &IconOf(pause);
    // Both sprites are handed over at the start, so the one icon on this button can be swapped
    // between pause and play without loading anything at the press.
    game_.m_pauseSprite = engine::MakeSprite("art/icon_pause.svg");
    game_.m_playSprite = engine::MakeSprite("art/icon_play.svg");

    // A switch, as a touch player expects: a tap turns it on until the next tap.
    engine::Button& fast =
        AddButton(runtime_, bar, "FastForward", {1.0f, 0.5f}, {kRoundButton, kRoundButton},
                  {-(kBarMargin + kRoundButton * 1.5f + 24.0f), 0.0f}, ui::kButton, "",
                  "art/icon_fast.svg", [] { lf::FastForward::Toggle(); });
    // Control is static, so each newly built HUD must set it again; otherwise it would still refer
    // to the button of the level before.
    lf::FastForward::Control = &fast;
    auto& look = *fast.GetGameObject().AddComponent<SwitchLook>();
    look.m_button = &fast;
    look.m_image = fast.GetGameObject().GetComponent<engine::Image>();
}

// Same pattern as the top bar for the grass icons on the left, then on the right the science
// button and, to its left, the weather plate. Positions on the right are chained: the plate's
// place is computed from scienceX, so moving the button moves the plate too.
void BuildBottomBar(engine::Runtime& runtime_, engine::GameObject& canvas_, lf::HudView& game_) {
    engine::GameObject& bar = AddBar(runtime_, canvas_, "BottomBar", false);
    game_.m_bottomBar = &bar;
    engine::GameObject& grass = runtime_.CreateObject("Grass");
    grass.GetTransform().SetParent(&bar.GetTransform(), false);
    grass.AddComponent<engine::RectTransform>()->Stretch();
    game_.m_grassText = &grass;
    game_.m_grassImage = IconTemplate("GrassIcon", "art/icon_grass.svg", kGrassTint);
    game_.m_grassStart = {kBarPadding + kIconSize * 0.5f, 0.0f, 0.0f};
    game_.m_grassSpacing = kGrassSpacing;

    const float scienceX = -(kBarMargin + kRoundButton * 0.5f);
    // Made without an action, because the action needs the ScienceButton component, and that can
    // only be added once the button exists. It starts out not pressable.
    engine::Button& science =
        AddButton(runtime_, bar, "Science", {1.0f, 0.5f}, {kRoundButton, kRoundButton},
                  {scienceX, 0.0f}, kScience, "", "art/icon_science.svg", nullptr);
    science.SetInteractable(false);
    game_.m_scienceButton = &science;
    auto& opener = *science.GetGameObject().AddComponent<lf::ScienceButton>();
    // Found is static and can outlive this level's objects, so it holds a handle and does nothing
    // once the button is gone. Building a new HUD replaces the function.
    lf::ScienceBlock::Found = [h = engine::Handle<lf::ScienceButton>(&opener)] {
        if (lf::ScienceButton* b = h.Get()) {
            b->Disable(true);
        }
    };
    // Reading pauses the level, so the article never hides a caribou in flight or a clock;
    // closing it leaves the pause panel, whose Resume gives the level back.
    science.AddClickAction(
        [h = engine::Handle<lf::ScienceButton>(&opener), canvas = CanvasHandle(&game_)] {
            // Pause comes before the article opens. SetPaused(true) is used rather than
            // TogglePause, so a press while the level is already paused cannot set it running
            // again behind the article.
            if (lf::HudView* c = canvas.Get()) {
                c->SetPaused(true);
            }
            if (lf::ScienceButton* b = h.Get()) {
                b->OpenScience();
            }
        });

    // Steps left from the button's centre: half a button to its edge, a gap of 24, then half a
    // plate to the plate's own centre.
    const float plateX = scienceX - kRoundButton * 0.5f - 24.0f - kWeatherPlate.x * 0.5f;
    engine::Image& plate = AddPanel(runtime_, bar, "Weather", {1.0f, 0.5f}, kWeatherPlate,
                                    {plateX, 0.0f}, engine::Color::FromBytes(255, 255, 255, 28));
    plate.m_shadow = 0.0f;
    // A radius of half the height makes the two ends full half circles.
    plate.m_cornerRadius = kWeatherPlate.y * 0.5f;
    plate.m_raycastTarget = false;
    engine::GameObject& plateObject = plate.GetGameObject();
    // The icon takes 72 percent of the plate's height and is centred 0.55 heights from the left
    // end, so its box runs from 0.19 to 0.91 heights and stays inside the first square of the
    // plate.
    const float iconSide = kWeatherPlate.y * 0.72f;
    auto& icon = *AddRect(runtime_, plateObject, "Icon", {0.0f, 0.5f}, {iconSide, iconSide},
                          {kWeatherPlate.y * 0.55f, 0.0f})
                      .AddComponent<engine::Image>();
    icon.SetSprite(engine::MakeSprite("art/icon_snowflake.svg"));
    icon.m_preserveAspect = true;
    icon.m_raycastTarget = false;
    // The weather's name over when it comes.
    const float textWidth = kWeatherPlate.x - kWeatherPlate.y;
    // Measured from the plate's right edge: the text box ends 12 units inside it. As the box is
    // one plate height narrower than the plate, its left side begins 12 units short of one height
    // in, which leaves the left end to the icon.
    const float textX = -textWidth * 0.5f - 12.0f;
    // Each line gets half the plate's height. The centres lie 0.42 above and 0.48 below the
    // middle, 0.9 of a line apart, which sets the pair slightly closer than their boxes are tall.
    const float lineHeight = kWeatherPlate.y * 0.5f;
    engine::GameObject& name = AddRect(runtime_, plateObject, "Value", {1.0f, 0.5f},
                                       {textWidth, lineHeight}, {textX, lineHeight * 0.42f});
    game_.m_rainLabel = &AddLabel(runtime_, name, "", kWeatherFont, ui::kText,
                                  engine::TextAlign::MiddleCenter, true);
    // Wrapping would push a second row out of a box that is only half the plate high.
    game_.m_rainLabel->m_wrap = false;
    engine::GameObject& when = AddRect(runtime_, plateObject, "When", {1.0f, 0.5f},
                                       {textWidth, lineHeight}, {textX, -lineHeight * 0.48f});
    game_.m_rainWhenLabel =
        &AddLabel(runtime_, when, "", kWeatherWhenFont, ui::kText, engine::TextAlign::MiddleCenter);
    game_.m_rainWhenLabel->m_wrap = false;
    game_.m_rainPlate = &plateObject;
    game_.m_weatherIcon = &icon;
    game_.m_snowSprite = engine::MakeSprite("art/icon_snowflake.svg");
    game_.m_rainSprite = engine::MakeSprite("art/icon_raindrop.svg");
    game_.m_avalancheSprite = engine::MakeSprite("art/icon_avalanche.svg");
}

// A light card with a title, an optional line under it and a row of round buttons.
struct CardButton {
    // Becomes the name of the button's object, and the builders look buttons up by it ("Menu",
    // "Resume", "Credits"), so a rename here must be made in those lookups too.
    const char* m_name;
    const char* m_icon;
    engine::Color m_color;
    // May be null when the action depends on something built later; the Credits button gets its
    // action by AddClickAction afterwards.
    std::function<void()> m_action;
};

// Returns the card hidden, with its title and line at the top and its buttons along the bottom.
// The out pointers hand back the labels for callers that change the text later; rows added by the
// caller go on the returned object.
engine::GameObject& AddCard(engine::Runtime& runtime_, engine::GameObject& parent_,
                            const char* name_, engine::Vec2 size_, engine::Vec2 position_,
                            const std::string& title_, const std::string& line_,
                            std::initializer_list<CardButton> buttons_,
                            engine::Text** titleOut_ = nullptr, engine::Text** lineOut_ = nullptr) {
    engine::Image& card =
        AddPanel(runtime_, parent_, name_, {0.5f, 0.5f}, size_, position_, ui::kPanelLight);
    // Forces the card opaque whatever alpha the shared panel colour has, so the wash and the board
    // do not show through behind the text.
    card.m_color.a = 1.0f;
    engine::GameObject& o = card.GetGameObject();
    // Without a line the title sits a little lower, at -120; with one it moves up to -100 and the
    // line follows 95 units below, at -195.
    const float titleY = line_.empty() ? -120.0f : -100.0f;
    engine::GameObject& titleRect =
        AddRect(runtime_, o, "Title", {0.5f, 1.0f}, {size_.x - 80.0f, 130.0f}, {0.0f, titleY});
    engine::Text& title = AddLabel(runtime_, titleRect, title_, ui::kTitleSize * 0.72f,
                                   ui::kTextDark, engine::TextAlign::MiddleCenter, true);
    if (titleOut_ != nullptr) {
        *titleOut_ = &title;
    }
    // An empty line creates no object and leaves *lineOut_ untouched. Callers therefore start
    // their pointer at nullptr and test it before use.
    if (!line_.empty()) {
        engine::GameObject& lineRect = AddRect(runtime_, o, "Line", {0.5f, 1.0f},
                                               {size_.x - 80.0f, 80.0f}, {0.0f, titleY - 95.0f});
        engine::Text& line = AddLabel(runtime_, lineRect, line_, ui::kSmallSize + 4.0f,
                                      ui::kSubText, engine::TextAlign::MiddleCenter);
        if (lineOut_ != nullptr) {
            *lineOut_ = &line;
        }
    }
    const float count = static_cast<float>(buttons_.size());
    // Centres the row: three buttons stand at minus one gap, zero and plus one gap, two at minus
    // half and plus half a gap, and a single one at zero.
    float x = -kEndButtonGap * (count - 1.0f) * 0.5f;
    bool first = true;
    for (const CardButton& b : buttons_) {
        // The first is the plain next step: the keyboard and gamepad start on it.
        AddButton(runtime_, o, b.m_name, {0.5f, 0.0f}, {kEndButton, kEndButton}, {x, kEndButtonY},
                  b.m_color, "", b.m_icon, b.m_action)
            .m_firstFocus = first;
        first = false;
        x += kEndButtonGap;
    }
    AddPop(o);
    // Hidden as the last step, so callers decide what is shown. The pause card is switched on
    // again at once because its backdrop does the hiding.
    o.SetActive(false);
    return o;
}

// Once a card has all its lines: they move apart as the text grows, and the card with them.
void KeepCardStacked(engine::GameObject& card_) {
    // Texts can sit at several depths, so each is checked: only those whose box is a direct child
    // of the card count as rows. Boxes that are buttons are skipped, since resizing them to their
    // text would break the button row.
    for (engine::Text* text : card_.GetComponentsInChildren<engine::Text>(true)) {
        engine::Transform* box = text->GetTransform().Parent();
        if (box != nullptr && box->Parent() == &card_.GetTransform() &&
            box->GetGameObject().GetComponent<engine::Button>() == nullptr) {
            FitBoxToText(*text);
        }
    }
    // Runs after the boxes are fitted, as stacking works with the rows the card has at this point.
    // A row added after this call would not have had its box fitted.
    KeepRowsStacked(nullptr, card_, 0.0f);
}

// Here the backdrop, not the card, is what HudView shows and hides as m_pausePanel. The card
// inside stays active, so both appear together.
void BuildPausePanel(engine::Runtime& runtime_, engine::GameObject& canvas_, lf::HudView& game_,
                     lf::LevelEndFlow& end_) {
    engine::GameObject& veil = AddBackdrop(runtime_, canvas_, "PausePanel", kPauseBackdropAlpha);
    AddCard(runtime_, veil, "Card", kPausePanelSize, {0.0f, 0.0f},
            lf::GameTexts::Get("hud.pause_title"), "",
            {{"Menu", "art/icon_home.svg", ui::kButton, OnEnd(&end_, &lf::LevelEndFlow::GoToMenu)},
             {"Retry", "art/icon_retry.svg", ui::kButton, OnEnd(&end_, &lf::LevelEndFlow::Restart)},
             {"Resume", "art/icon_play.svg", ui::kPrimary,
              OnCanvas(&game_, &lf::HudView::TogglePause)}})
        .SetActive(true);
    // The lookups below rely on the names given in the AddCard call above and are not checked for
    // null, so the two must be changed together.
    engine::Transform& card = *veil.GetTransform().Find("Card");
    game_.m_menuButton = card.Find("Menu")->GetGameObject().GetComponent<engine::Button>();
    // Return or A with nothing highlighted plays on.
    card.Find("Resume")->GetGameObject().GetComponent<engine::Button>()->m_default = true;
    game_.m_pausePanel = &veil;
    veil.SetActive(false);
}

// All three result cards, the picture and the family share one backdrop, m_endScreen, and each
// starts hidden except the picture. LevelEndFlow receives every part it has to switch or fill in,
// so which of them appears is decided there and not here.
void BuildEndScreens(engine::Runtime& runtime_, engine::GameObject& canvas_,
                     lf::LevelEndFlow& end_) {
    engine::GameObject& screen = AddBackdrop(runtime_, canvas_, "EndScreen", kEndBackdropAlpha);
    engine::GameObject& picture = AddRect(runtime_, screen, "Picture", {0.5f, 0.5f},
                                          {kEndPictureSize, kEndPictureSize}, {0.0f, kEndPictureY});
    auto& image = *picture.AddComponent<engine::Image>();
    image.m_preserveAspect = true;
    image.m_raycastTarget = false;
    picture.AddComponent<engine::Animator>()->SetController(engine::ShowController());
    end_.m_endScreen = &screen;
    end_.m_endPicture = &image;
    end_.m_win = engine::MakeSprite("art/caribou.svg");
    end_.m_lose = engine::MakeSprite("art/caribou_hurt.svg");
    end_.m_ending = engine::MakeSprite("art/caribou_mate.svg");

    // One handle serves all the button actions; each action keeps its own copy.
    const engine::Handle<lf::LevelEndFlow> h = &end_;
    const CardButton menu{"Menu", "art/icon_home.svg", ui::kButton,
                          OnEnd(h, &lf::LevelEndFlow::GoToMenu)};
    const CardButton retry{"Retry", "art/icon_retry.svg", ui::kButton,
                           OnEnd(h, &lf::LevelEndFlow::Restart)};
    // The same action as retry in the primary colour, because on the lose card trying again is the
    // main step and stands first, where the focus starts.
    const CardButton retryFirst{"Retry", "art/icon_retry.svg", ui::kPrimary,
                                OnEnd(h, &lf::LevelEndFlow::Restart)};
    const CardButton next{"Next", "art/icon_next.svg", ui::kPrimary,
                          OnEnd(h, &lf::LevelEndFlow::NextLevel)};
    const engine::Vec2 at{0.0f, kEndPanelY};

    engine::Text* winTitle = nullptr;
    engine::Text* winLine = nullptr;
    // Taller than the others: the stars, the count of launches, the coins and an article.
    const engine::Vec2 winSize{kEndPanelSize.x, kEndPanelSize.y + kWinExtra};
    engine::GameObject& win =
        AddCard(runtime_, screen, "WinPanel", winSize, {at.x, at.y - kWinExtra * 0.5f}, "",
                lf::GameTexts::Get("hud.win_line"), {next, retry, menu}, &winTitle, &winLine);
    end_.m_winMenu = &win;
    end_.m_winLabel = winTitle;
    end_.m_winLineLabel = winLine;
    if (winLine != nullptr) {
        // One line, set smaller when long, so it never runs into the stars.
        winLine->m_maxLines = 1;
        winLine->m_minFontSize = ui::kSmallSize - 10.0f;
    }
    engine::GameObject& stars = AddRect(runtime_, win, "Stars", {0.5f, 1.0f},
                                        {kWinStarGap * 3.0f, kWinStar}, {0.0f, kWinStarsY});
    for (int i = 0; i < 3; ++i) {
        // The row is three gaps wide and i - 1 gives -1, 0 and 1, so the stars stand one gap left
        // of the middle, on it and one gap right, named Star1 to Star3.
        auto& star = *AddRect(runtime_, stars, "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                              {kWinStar, kWinStar}, {kWinStarGap * static_cast<float>(i - 1), 0.0f})
                          .AddComponent<engine::Image>();
        star.SetSprite(engine::MakeSprite("art/menu/icon_star.svg"));
        star.m_preserveAspect = true;
        star.m_raycastTarget = false;
        // Appended from left to right, so index 0 is the leftmost star. The list is not cleared
        // first, so this must run once for each LevelEndFlow.
        end_.m_starImages.emplace_back(&star);
    }
    end_.m_starsRow = &stars;
    end_.m_starOn = ui::kStarGold;
    end_.m_starOff = ui::kStarUnearned;
    engine::GameObject& rule = AddRect(runtime_, win, "StarsRule", {0.5f, 1.0f},
                                       {winSize.x - 80.0f, 50.0f}, {0.0f, kWinRuleY});
    end_.m_starsRuleLabel = &AddLabel(runtime_, rule, "", ui::kSmallSize - 8.0f, ui::kSubText,
                                      engine::TextAlign::MiddleCenter, true);
    engine::GameObject& article = AddRect(runtime_, win, "Article", {0.5f, 1.0f},
                                          {winSize.x - 80.0f, 60.0f}, {0.0f, kWinArticleY});
    end_.m_articleLabel = &AddLabel(runtime_, article, "", ui::kSmallSize, ui::kScienceText,
                                    engine::TextAlign::MiddleCenter, true);
    engine::GameObject& stats = AddRect(runtime_, win, "Launches", {0.5f, 1.0f},
                                        {winSize.x - 80.0f, 70.0f}, {0.0f, kWinStatsY});
    end_.m_winStatsLabel = &AddLabel(runtime_, stats, "", ui::kSmallSize + 4.0f, ui::kTextDark,
                                     engine::TextAlign::MiddleCenter, true);
    engine::GameObject& best = AddRect(runtime_, win, "Best", {0.5f, 1.0f},
                                       {winSize.x - 80.0f, 60.0f}, {0.0f, kWinStatsY - 62.0f});
    end_.m_winBestLabel = &AddLabel(runtime_, best, "", ui::kSmallSize, ui::kPrimary,
                                    engine::TextAlign::MiddleCenter, true);
    AddWinCoinLine(runtime_, win, kWinCoinLineTop);

    engine::Text* loseLine = nullptr;
    // The title never changes, so only the line's label is asked for; LevelEndFlow can put its own
    // text there.
    engine::GameObject& lose = AddCard(
        runtime_, screen, "LosePanel", kEndPanelSize, at, lf::GameTexts::Get("hud.lose_title"),
        lf::GameTexts::Get("hud.lose_line"), {retryFirst, menu}, nullptr, &loseLine);
    end_.m_loseMenu = &lose;
    end_.m_loseLabel = loseLine;

    // The ending: the whole family together, then the credits roll.
    engine::GameObject& family =
        AddRect(runtime_, screen, "Family", {0.5f, 0.5f}, {kEndPictureSize * 2.0f, kEndPictureSize},
                {0.0f, kEndPictureY});
    // Order matters: the caribou in the middle is last and so draws over the mate and the calf
    // where they overlap.
    const struct {
        const char* m_art;
        float m_x;
        float m_size;
    } members[] = {{"art/caribou_mate.svg", -250.0f, 1.0f},
                   {"art/caribou_calf.svg", 250.0f, 0.72f},
                   {"art/caribou.svg", 0.0f, 0.92f}};
    for (const auto& m : members) {
        // The calf, for example, gets 0.78 * 0.72, about 0.56 of the picture size. Anchored to the
        // bottom and raised by half its own side, each square rests on the same ground line
        // whatever its size.
        const float side = kEndPictureSize * 0.78f * m.m_size;
        auto& image =
            *AddRect(runtime_, family, "Member", {0.5f, 0.0f}, {side, side}, {m.m_x, side * 0.5f})
                 .AddComponent<engine::Image>();
        image.SetSprite(engine::MakeSprite(m.m_art));
        image.m_preserveAspect = true;
        image.m_raycastTarget = false;
    }
    AddPop(family);
    family.SetActive(false);
    end_.m_endFamily = &family;
    // No action yet: the credits roll is built further down and needs the ending card first, so
    // the click is attached once both exist.
    const CardButton credits{"Credits", "art/menu/icon_star.svg", ui::kPrimary, nullptr};
    engine::Text* endingLine = nullptr;
    const engine::Vec2 endingSize{kEndPanelSize.x, kEndPanelSize.y + kEndingExtra};
    engine::GameObject& ending =
        AddCard(runtime_, screen, "EndingPanel", endingSize, {at.x, at.y - kEndingExtra * 0.5f},
                lf::GameTexts::Get("hud.ending_title"), lf::GameTexts::Get("hud.ending_line"),
                {credits, menu, retry}, nullptr, &endingLine);
    end_.m_EndingPanel = &ending;
    end_.m_endingLineLabel = endingLine;
    if (endingLine != nullptr) {
        endingLine->m_maxLines = 1;
        endingLine->m_minFontSize = ui::kSmallSize - 10.0f;
    }
    AddWinCoinLine(runtime_, ending, kCoinLineTop);
    engine::GameObject& found = AddRect(runtime_, ending, "Article", {0.5f, 1.0f},
                                        {endingSize.x - 80.0f, 60.0f}, {0.0f, kEndingArticleY});
    end_.m_endingArticleLabel = &AddLabel(runtime_, found, "", ui::kSmallSize, ui::kScienceText,
                                          engine::TextAlign::MiddleCenter, true);
    engine::GameObject& endless = AddRect(runtime_, ending, "Endless", {0.5f, 1.0f},
                                          {endingSize.x - 80.0f, 60.0f}, {0.0f, kEndingEndlessY});
    end_.m_endlessLabel = &AddLabel(runtime_, endless, "", ui::kSmallSize, ui::kPrimary,
                                    engine::TextAlign::MiddleCenter, true);
    // Only now do all three cards have their full set of rows, including the coin, article and
    // endless lines.
    for (engine::GameObject* card : {&win, &lose, &ending}) {
        KeepCardStacked(*card);
    }
    engine::GameObject& roll = BuildCreditsRoll(runtime_, screen, &ending);
    if (engine::Transform* button = ending.GetTransform().Find("Credits")) {
        FocusOnClose(roll, *button->GetGameObject().GetComponent<engine::Button>());
        button->GetGameObject().GetComponent<engine::Button>()->AddClickAction(
            [r = engine::Handle<engine::GameObject>(&roll),
             e = engine::Handle<engine::GameObject>(&ending)] {
                // The card is hidden before the roll is shown, so the two are not up together.
                // Each handle is checked on its own.
                if (engine::GameObject* o = e.Get()) {
                    o->SetActive(false);
                }
                if (engine::GameObject* o = r.Get()) {
                    o->SetActive(true);
                }
            });
    }
}

// A dark pill with one line of text, for the first-time captions, the hint and the banner; at a
// large text size the line wraps and the pill grows taller for it.
engine::GameObject& AddPill(engine::Runtime& runtime_, engine::GameObject& parent_,
                            const char* name_, engine::Vec2 anchor_, engine::Vec2 size_,
                            engine::Vec2 position_, const std::string& text_, float font_,
                            engine::Text** labelOut_ = nullptr) {
    engine::Image& pill = AddPanel(runtime_, parent_, name_, anchor_, size_, position_, ui::kPanel);
    // Taken from the height asked for, so a one-line pill has fully round ends.
    pill.m_cornerRadius = size_.y * 0.5f;
    // Pills lie over the board during play, so presses must go through them.
    pill.m_raycastTarget = false;
    engine::Text& label = AddLabel(runtime_, pill.GetGameObject(), text_, font_, ui::kText,
                                   engine::TextAlign::MiddleCenter, true);
    FitBoxToText(label);
    if (labelOut_ != nullptr) {
        *labelOut_ = &label;
    }
    AddPop(pill.GetGameObject());
    // Every pill starts hidden; its owner shows it when its moment comes, and the pop belongs to
    // that showing.
    pill.GetGameObject().SetActive(false);
    return pill.GetGameObject();
}

// The parent passed in is the field, not the whole canvas, so the captions line up with the bars.
// HudCoach gets the pills and the facts about this level and decides when they show; the weather
// banner goes to HudView instead.
void BuildCoach(engine::Runtime& runtime_, engine::GameObject& canvas_, lf::HudView& game_,
                lf::LevelEndFlow& end_) {
    auto& coach = *canvas_.AddComponent<lf::HudCoach>();
    coach.m_canvas = &game_;
    coach.m_end = &end_;
    // The start area must already be set on HudView when the HUD is built; if it is empty, the
    // coach is left without a launch area.
    if (engine::GameObject* area = game_.m_startArea.Get()) {
        coach.m_area = area->GetComponent<lf::LaunchArea>();
    }
    const int level = lf::Globals::CurrentLevel;
    // A level counts as won when the one after it is unlocked: won(1) asks for level 2. Replaying
    // a won level therefore does not bring back its first-time captions.
    auto won = [](int level_) { return lf::Progress::LevelUnlocked(level_ + 1); };
    coach.m_barsFirstTime = level == 1 && !won(1);
    coach.m_weatherFirstTime = level == kFirstWeatherLevel && !won(kFirstWeatherLevel);
    coach.m_hintLevel = level == 1;
    // Distance from the screen edge to a caption's centre: past the margin and the bar, then the
    // gap, then half the caption. It is negated for the caption under the top bar and used as it
    // is for those above the bottom bar.
    const float below = kBarMargin + kBarHeight + kCaptionGap + kCaptionSize.y * 0.5f;
    const float left = kBarMargin + kCaptionSize.x * 0.5f;
    coach.m_movesCaption =
        &AddPill(runtime_, canvas_, "MovesCaption", {0.0f, 1.0f}, kCaptionSize, {left, -below},
                 lf::GameTexts::Get("hud.caption_moves"), kCaptionFont);
    coach.m_grassCaption =
        &AddPill(runtime_, canvas_, "GrassCaption", {0.0f, 0.0f}, kCaptionSize, {left, below},
                 lf::GameTexts::Get("hud.caption_grass"), kCaptionFont);
    // Wider than the other captions, so its centre is worked out from its own width; the right
    // edge still ends on kBarMargin, in line with the bar.
    const engine::Vec2 weatherSize{kCaptionSize.x * 1.45f, kCaptionSize.y};
    coach.m_weatherCaption = &AddPill(runtime_, canvas_, "WeatherCaption", {1.0f, 0.0f},
                                      weatherSize, {-(kBarMargin + weatherSize.x * 0.5f), below},
                                      lf::GameTexts::Get("hud.caption_weather"), kCaptionFont);
    engine::GameObject& hint =
        AddPill(runtime_, canvas_, "LaunchHint", {0.5f, 0.5f}, kHintSize, {0.0f, kHintY},
                lf::GameTexts::Get("hud.launch_hint"), kHintFont);
    // Holds one wording for each way of playing. The pill itself starts with the pointer text.
    auto& byInput = *hint.AddComponent<lf::InputHint>();
    byInput.m_pointer = lf::GameTexts::Get("hud.launch_hint");
    byInput.m_keyboard = lf::GameTexts::Get("hud.launch_hint_keys");
    byInput.m_gamepad = lf::GameTexts::Get("hud.launch_hint_pad");
    coach.m_hint = &hint;
    engine::Text* bannerLabel = nullptr;
    engine::GameObject& banner =
        AddPill(runtime_, canvas_, "WeatherBanner", {0.5f, 0.5f}, kBannerSize, {0.0f, kBannerY}, "",
                kBannerFont, &bannerLabel);
    game_.m_banner = &banner;
    game_.m_bannerLabel = bannerLabel;

    engine::Text* captionLabel = nullptr;
    // Between the grass row and the bottom bar, clear of the waiting caribou at the top; over
    // the first-time weather caption while that shows.
    engine::GameObject& strip = AddPill(
        runtime_, canvas_, "SoundCaption", {1.0f, 0.0f}, kSoundCaptionSize,
        {-(kBarMargin + kSoundCaptionSize.x * 0.5f), below}, "", kCaptionFont, &captionLabel);
    auto& captions = *canvas_.AddComponent<lf::SoundCaptions>();
    captions.m_seconds = kSoundCaptionSeconds;
    captions.m_strip = &strip;
    captions.m_label = captionLabel;
    captions.m_makeWayFor = coach.m_weatherCaption;
    // The sound strip and the weather caption have the same corner and the same centre height, so
    // they would cover each other. One caption height plus the gap is the distance to move; with
    // strips of equal height that leaves exactly kCaptionGap between them.
    captions.m_makeWay = kCaptionSize.y + kCaptionGap;
}

// Holds the bars and the help over the field's own width: the whole window on a phone, the
// board's column in a landscape window, so the counts sit over what they count.
class HudFieldFit : public engine::Component {
public:
    engine::Handle<engine::Canvas> m_canvas;

    // Measured every frame, so a resized window or a changed camera zoom is followed without any
    // event. If the canvas, camera or rect is missing, the last width stays.
    void Update() override {
        const engine::Canvas* canvas = m_canvas.Get();
        const engine::Camera* camera = engine::Camera::Main();
        auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
        if (canvas == nullptr || camera == nullptr || rect == nullptr) {
            return;
        }
        const float whole = canvas->CanvasRect().width;
        // Board width in world units, turned into pixels by the camera and then into canvas units
        // by the scale. A board 10 units wide at 100 pixels per unit and scale 2 would give 500.
        const float field =
            2.0f * LevelTuning::kBoardHalfWidth * camera->PixelsPerUnit() / canvas->Scale();
        // The floor is applied first and the window last, so the window wins: if it is narrower
        // than kNarrowestField, the field takes the window's width and does not run off the sides.
        // std::clamp would not do, as it needs its lower limit to be no greater than the upper.
        const float width = std::min(whole, std::max(field, kNarrowestField));
        // Written only on a change, so a steady window does not touch the layout each frame. The
        // height stays 0 because the anchors already stretch the field from bottom to top.
        if (rect->m_sizeDelta.x != width) {
            rect->m_sizeDelta = {width, 0.0f};
        }
    }
};

}  // namespace

namespace {

// The level end's music, coins, article and way out.
void WireLevelEnd(lf::LevelEndFlow& end_) {
    // These functions keep LevelEndFlow free of direct calls to the music, coin, science and level
    // managers. The instance is looked up at each call, not now, so a manager may be created later
    // or be absent, in which case no music is picked.
    end_.m_pickMusic = [](int track_, bool loop_) {
        if (lf::MusicManager::Instance != nullptr) {
            lf::MusicManager::Instance->PickMusic(track_, loop_);
        }
    };
    // The rule is read when the win is paid, not when the HUD is built. first_ is passed straight
    // through for AwardWin to deal with.
    end_.m_payWin = [](int level_, bool* first_) {
        return lf::CoinAward::AwardWin(level_, lf::CoinAward::Rule(), first_);
    };
    // Without a science manager the title is an empty string, so the caller always gets a valid
    // value.
    end_.m_articleTitle = [](int level_) {
        return lf::ScienceManager::Instance != nullptr
                   ? lf::ScienceManager::Instance->ReturnTitle(level_)
                   : std::string();
    };
    end_.m_reloadLevel = [] { lf::LevelManager::ResetLevel(); };
    end_.m_enterMenu = [] { lf::LevelManager::EnterMenuScene(false); };
}

}  // namespace

// Call once per level, after HudView has its start area. Both objects are kept by handle in the
// buttons and the coach, and HudView's own object becomes the canvas.
void AddGameHud(engine::Runtime& runtime_, lf::HudView& game_, lf::LevelEndFlow& end_) {
    // Done first, so the end flow has all its callbacks before any button or the final Reset can
    // reach it.
    WireLevelEnd(end_);
    engine::GameObject* object = &game_.GetGameObject();
    lf::HudView* game = &game_;
    auto& canvas = *object->AddComponent<engine::Canvas>();
    canvas.m_sortOrder = kSortOrder;
    game->m_holdToPause = kHoldToPause;
    // Drawn in this order: the pause wash stays under the bars so the pause button still shows.
    BuildPausePanel(runtime_, *object, *game, end_);
    engine::GameObject& field = runtime_.CreateObject("Field");
    field.GetTransform().SetParent(&object->GetTransform(), false);
    auto& fieldRect = *field.AddComponent<engine::RectTransform>();
    fieldRect.m_anchorMin = {0.5f, 0.0f};
    fieldRect.m_anchorMax = {0.5f, 1.0f};
    // A starting width only; HudFieldFit sets the real one on its first Update. The anchors keep
    // the field centred and as tall as the canvas.
    fieldRect.m_sizeDelta = {engine::Canvas::kReferenceResolution.x, 0.0f};
    field.AddComponent<HudFieldFit>()->m_canvas = &canvas;
    // In play the one switch launches (held, it pauses): the scan passes over the bars.
    field.AddComponent<engine::UiScanPasses>();
    BuildTopBar(runtime_, field, *game);
    BuildBottomBar(runtime_, field, *game);
    BuildCoach(runtime_, field, *game, end_);
    // Built on the canvas itself and after the field, so the wash covers the full window, bars
    // included, and not just the board's column.
    BuildEndScreens(runtime_, *object, end_);
    // Both calls come after all the builders, since they work on the objects just handed over; a
    // builder moved below them would miss this initial state.
    game->StartingUI();
    end_.Reset();
}

}  // namespace scenes
