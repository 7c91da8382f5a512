#include "scenes/EndlessScene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/effects/FieldEdges.h"
#include "lumenfold/endless/DailyRun.h"
#include "lumenfold/endless/DailyScore.h"
#include "lumenfold/endless/EndlessData.h"
#include "lumenfold/endless/EndlessManager.h"
#include "lumenfold/endless/EndlessScores.h"
#include "lumenfold/endless/EndlessStoryGenerator.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/GameState.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/scores/DailyTable.h"
#include "lumenfold/scores/ScoreSettings.h"
#include "lumenfold/session/LevelDriver.h"
#include "lumenfold/session/WatchRun.h"
#include "scenes/HighScorePanel.h"
#include "scenes/LevelScene.h"
#include "scenes/LevelTuning.h"
#include "scenes/MenuUi.h"
#include "scenes/StoryCard.h"
#include "scenes/UiBuild.h"
#include "scenes/UiSound.h"

namespace scenes {
namespace {

// Scene values, in reference units (1080 x 1920) and seconds.
constexpr int kStorySortOrder = 20;  // over the play HUD
constexpr engine::Vec2 kCardSize{940.0f, 900.0f};
constexpr float kCardY = 0.0f;
constexpr float kTitleTop = 150.0f;
constexpr float kHeadingHeight = 170.0f;  // the title and the season line
constexpr float kTitleSize = 74.0f;
constexpr float kSubtitleSize = 50.0f;
constexpr float kPassageSize = 46.0f;
constexpr float kPassageBottom = 225.0f;  // clear of the coin line and the continue control
constexpr float kCoinLineBottom = 150.0f;
constexpr float kCoinLineFont = 40.0f;

// In the top bar: the count beside the one hoofprint, then the season and the best.
constexpr engine::Vec2 kMoveCount{140.0f, 90.0f};
constexpr float kMoveCountGap = 8.0f;
constexpr float kMoveCountFont = 50.0f;
constexpr engine::Vec2 kSeasonPlate{420.0f, 116.0f};
constexpr float kSeasonGap = 16.0f;
constexpr float kSeasonFont = 44.0f;
constexpr float kBestFont = 32.0f;

constexpr engine::Vec2 kEndPanelSize{960.0f, 1640.0f};
constexpr float kEndPanelY = -136.0f;
constexpr engine::Vec2 kEndPicture{230.0f, 230.0f};
constexpr float kEndPictureY = 815.0f;
constexpr float kEndPadding = 64.0f;
constexpr InitialsLook kInitials{150.0f, 190.0f, 110.0f, 96.0f, 12.0f, -520.0f, true};
constexpr float kTableFont = 34.0f;
constexpr float kDailyLineTop = 1395.0f;  // under the table's ten rows, over the buttons
constexpr float kDailyLineFont = 34.0f;
// The bar over the bottom of a watched run: whose it is, how fast, and the way back.
constexpr int kWatchSortOrder = 30;  // over the story card: it stays while seasons pass
constexpr engine::Vec2 kWatchBar{1000.0f, 150.0f};
constexpr float kWatchBarY = 120.0f;  // its centre, above the bottom edge
constexpr engine::Vec2 kWatchButton{190.0f, 110.0f};
constexpr float kEndButton = 150.0f;

constexpr engine::Color kBest = engine::Color::FromBytes(255, 224, 130);

// Indexed by the Season value, so the order must follow that enum; the array size alone does not
// catch two swapped names. The names also form the picture paths in SeasonArt.
constexpr std::array<const char*, lf::kSeasonCount> kSeasonNames{"spring", "summer", "fall",
                                                                 "winter"};
// The family on the story card, from the story levels of the same season.
constexpr std::array<const char*, lf::kSeasonCount> kPortraits{
    "art/levels/level_03_character.svg", "art/levels/level_06_character.svg",
    "art/levels/level_10_character.svg", "art/levels/level_13_character.svg"};

// The season whose value is 0 with the layer "background" gives
// "art/endless/spring_background.svg".
std::string SeasonArt(lf::Season season_, const char* layer_) {
    return std::string("art/endless/") + kSeasonNames[static_cast<size_t>(season_)] + "_" + layer_ +
           ".svg";
}

engine::Text& AddLine(engine::Runtime& runtime_, engine::GameObject& parent_,
                      const std::string& name_, engine::Vec2 size_, float top_,
                      const std::string& text_, float font_, engine::Color color_, bool bold_,
                      engine::TextAlign align_ = engine::TextAlign::MiddleCenter) {
    engine::GameObject& rect =
        AddRect(runtime_, parent_, name_, {0.5f, 1.0f}, size_, {0.0f, -(top_ + size_.y * 0.5f)});
    return AddLabel(runtime_, rect, text_, font_, color_, align_, bold_);
}

// Keeps the story card's season line and the end panel's lines in step with the run.
class EndlessLines : public engine::Component {
public:
    engine::Handle<lf::EndlessManager> m_manager;
    engine::Handle<engine::Text> m_storySeason;
    engine::Handle<engine::Text> m_reached;
    engine::Handle<engine::Text> m_best;
    engine::Handle<engine::Image> m_portrait;
    std::vector<engine::SpritePtr> m_portraits;                    // by Season
    std::vector<engine::Handle<engine::GameObject>> m_characters;  // by Season, watching the board
    std::string m_reachedText;
    std::string m_bestText;
    int m_shownSeasons = -1;
    engine::Handle<engine::GameObject> m_scorePanel;
    engine::Handle<lf::HudView> m_game;
    engine::Handle<engine::Text> m_moveCount;
    std::string m_moveCountText;  // "{moves}" becomes the moves left
    int m_shownMoves = -1;

    void Update() override {
        if (const lf::HudView* game = m_game.Get();
            game != nullptr && game->m_moveIcons != m_shownMoves) {
            m_shownMoves = game->m_moveIcons;
            if (engine::Text* t = m_moveCount.Get()) {
                t->SetText(Fill(m_moveCountText, "{moves}", std::to_string(m_shownMoves)));
            }
        }
        // The run's end covers the season; the pause leaves it in the bar beside its button.
        if (engine::GameObject* panel = m_scorePanel.Get();
            panel != nullptr && panel->ActiveSelf() &&
            (lf::GameManager::CurrentState() == lf::GameState::LOST ||
             lf::GameManager::CurrentState() == lf::GameState::WON)) {
            panel->SetActive(false);
        } else if (panel != nullptr && !panel->ActiveSelf() &&
                   lf::GameManager::CurrentState() == lf::GameState::GAME) {
            panel->SetActive(true);
        }
        const lf::EndlessManager* manager = m_manager.Get();
        if (manager == nullptr || manager->SeasonsBegun() == m_shownSeasons) {
            return;
        }
        m_shownSeasons = manager->SeasonsBegun();
        const std::string now =
            manager->SeasonLabel(manager->m_season) + " " + std::to_string(manager->Year());
        if (engine::Text* t = m_storySeason.Get()) {
            t->SetText(now);
        }
        if (engine::Text* t = m_reached.Get()) {
            t->SetText(Fill(m_reachedText, "{when}", now));
        }
        if (engine::Text* t = m_best.Get()) {
            const std::string best =
                (manager->m_highSeasonLabel ? manager->m_highSeasonLabel->GetText() : "") + " " +
                (manager->m_highYearLabel ? manager->m_highYearLabel->GetText() : "");
            t->SetText(Fill(m_bestText, "{when}", best));
        }
        const auto season = static_cast<size_t>(manager->m_season);
        if (engine::Image* portrait = m_portrait.Get();
            portrait != nullptr && season < m_portraits.size()) {
            portrait->SetSprite(m_portraits[season]);
        }
        for (size_t s = 0; s < m_characters.size(); ++s) {
            if (engine::GameObject* character = m_characters[s].Get()) {
                character->SetActive(s == season);
            }
        }
    }

    static std::string Fill(std::string text_, const std::string& key_, const std::string& value_) {
        if (const size_t at = text_.find(key_); at != std::string::npos) {
            text_.replace(at, key_.size(), value_);
        }
        return text_;
    }
};

// The season sits in the top bar, between the moves and the buttons, so it never covers the
// caribou waiting under the bar. The family's strength shows as one hoofprint and a count,
// which fits however strong the family grows.
engine::GameObject* AddSeasonPanel(engine::Runtime& runtime_, lf::HudView& game_,
                                   lf::EndlessManager& manager_, lf::LF_EndlessCanvas& canvas_,
                                   EndlessLines& lines_, const lf::EndlessData& data_) {
    engine::GameObject* bar = game_.m_topBar.Get();
    if (bar == nullptr) {
        return nullptr;
    }
    using namespace LevelTuning::Hud;
    game_.m_movesSpacing = 0.0f;  // every icon on the first one's place
    engine::GameObject& count =
        AddRect(runtime_, *bar, "MoveCount", {0.0f, 0.5f}, kMoveCount,
                {kBarPadding + kIconSize + kMoveCountGap + kMoveCount.x * 0.5f, 0.0f});
    engine::Text& countText = AddLabel(runtime_, count, "", kMoveCountFont, ui::kText,
                                       engine::TextAlign::MiddleLeft, true);
    countText.m_wrap = false;
    lines_.m_game = &game_;
    lines_.m_moveCount = &countText;
    lines_.m_moveCountText = data_.Text("hud_moves");

    // Right-aligned to the fast-forward button, the left of the pair at the bar's end.
    const float buttonsWidth = kBarMargin + 2.0f * kRoundButton + 24.0f;
    engine::GameObject& o = AddRect(runtime_, *bar, "SeasonPlate", {1.0f, 0.5f}, kSeasonPlate,
                                    {-(buttonsWidth + kSeasonGap + kSeasonPlate.x * 0.5f), 0.0f});
    const float half = kSeasonPlate.x * 0.5f;
    auto label = [&](const std::string& name_, engine::Vec2 size_, engine::Vec2 at_, float font_,
                     engine::Color color_, bool bold_, engine::TextAlign align_) -> engine::Text& {
        engine::GameObject& rect = AddRect(runtime_, o, name_, {0.5f, 0.5f}, size_, at_);
        engine::Text& text = AddLabel(runtime_, rect, "", font_, color_, align_, bold_);
        text.m_wrap = false;
        return text;
    };
    const engine::Vec2 line{half - 8.0f, 60.0f};
    const float top = kSeasonPlate.y * 0.5f - line.y * 0.5f - 2.0f;
    manager_.m_seasonLabel = &label("Season", line, {-half * 0.5f + 4.0f, top}, kSeasonFont,
                                    ui::kText, true, engine::TextAlign::MiddleRight);
    manager_.m_yearLabel = &label("Year", line, {half * 0.5f + 4.0f, top}, kSeasonFont, ui::kText,
                                  true, engine::TextAlign::MiddleLeft);
    const engine::Vec2 small{half - 8.0f, 44.0f};
    const float bottom = -kSeasonPlate.y * 0.5f + small.y * 0.5f + 4.0f;
    manager_.m_highSeasonLabel = &label("BestSeason", small, {-half * 0.5f + 4.0f, bottom},
                                        kBestFont, kBest, false, engine::TextAlign::MiddleRight);
    manager_.m_highYearLabel = &label("BestYear", small, {half * 0.5f + 4.0f, bottom}, kBestFont,
                                      kBest, false, engine::TextAlign::MiddleLeft);
    // A small crown before the best: the furthest season ever reached.
    engine::GameObject& crown =
        AddRect(runtime_, o, "BestMark", {0.0f, 0.5f}, {36.0f, 36.0f}, {40.0f, bottom});
    auto& crownImage = *crown.AddComponent<engine::Image>();
    crownImage.SetSprite(engine::MakeSprite("art/icon_trophy.svg"));
    crownImage.m_preserveAspect = true;
    crownImage.m_raycastTarget = false;
    canvas_.m_scorePanel = &o;
    o.SetActive(false);  // the story comes first
    return &o;
}

// The story card between seasons, over the board.
engine::GameObject& AddStoryPanel(engine::Runtime& runtime_, engine::GameObject& canvas_,
                                  lf::LF_EndlessCanvas& endless_, EndlessLines& lines_) {
    const engine::Handle<lf::LF_EndlessCanvas> handle = &endless_;
    const auto press = [handle] {
        if (lf::LF_EndlessCanvas* c = handle.Get()) {
            c->Press();
        }
    };
    engine::GameObject& panel = AddStoryWash(runtime_, canvas_, "StoryPanel", press);
    const StoryCard card = AddStoryCard(runtime_, panel, kCardSize, kCardY, "Family");
    engine::GameObject& cardObject = *card.m_card;
    lines_.m_portrait = card.m_portrait;
    for (int s = 0; s < lf::kSeasonCount; ++s) {
        lines_.m_portraits.push_back(engine::MakeSprite(kPortraits[static_cast<size_t>(s)]));
    }

    const float width = kCardSize.x - 2.0f * kStoryCardPadding;
    // The title and the season over the passage, hung from the top so that, grown with the
    // text, they push the passage down rather than up into the back button.
    engine::GameObject& heading = AddRect(runtime_, cardObject, "Heading", {0.5f, 1.0f},
                                          {width, kHeadingHeight}, {0.0f, 0.0f});
    auto* headingRect = heading.GetComponent<engine::RectTransform>();
    headingRect->m_pivot = {0.5f, 1.0f};
    headingRect->m_anchoredPosition = {0.0f, -kTitleTop};
    endless_.m_title = &AddLine(runtime_, heading, "Title", {width, 100.0f}, 0.0f, "", kTitleSize,
                                ui::kHeading, true);
    FitBoxToText(*endless_.m_title.Get());
    lines_.m_storySeason = &AddLine(runtime_, heading, "Season", {width, 70.0f}, 100.0f, "",
                                    kSubtitleSize, ui::kPrimary, true);
    FitBoxToText(*lines_.m_storySeason.Get());
    KeepRowsStacked(nullptr, heading, 0.0f, 0.0f);
    endless_.m_storyText =
        &AddStoryPassage(runtime_, cardObject, kCardSize, kTitleTop + kHeadingHeight + 40.0f,
                         kPassageBottom, kPassageSize, press, &heading);
    // Home, as the pause panel's Menu leaves a run: the seasons already reached are kept.
    AddStoryBack(runtime_, cardObject, [] { lf::LevelManager::EnterMenuScene(false); });
    engine::Text& coins =
        AddLine(runtime_, cardObject, "Coins", {width, 70.0f},
                kCardSize.y - kCoinLineBottom - 70.0f, "", kCoinLineFont, ui::kCoinText, true);
    coins.GetGameObject().SetActive(false);
    endless_.m_coinText = &coins;
    return panel;
}

// The run's end: where the family got to, the initials, the endless table, menu and again.
engine::GameObject* AddEndPanel(engine::Runtime& runtime_, lf::HudView& game_,
                                lf::LevelEndFlow& end_, const lf::EndlessData& data_,
                                EndlessLines& lines_) {
    engine::Transform* found = game_.GetGameObject().GetTransform().Find("EndScreen");
    if (found == nullptr) {
        return nullptr;
    }
    engine::GameObject& screen = found->GetGameObject();
    if (engine::Transform* picture = screen.GetTransform().Find("Picture")) {
        auto* rect = picture->GetGameObject().GetComponent<engine::RectTransform>();
        rect->m_sizeDelta = kEndPicture;
        rect->m_anchoredPosition = {0.0f, kEndPictureY};
    }
    engine::Image& card = AddPanel(runtime_, screen, "EndlessEnd", {0.5f, 0.5f}, kEndPanelSize,
                                   {0.0f, kEndPanelY}, ui::kPanelLight);
    card.m_color.a = 1.0f;
    engine::GameObject& o = card.GetGameObject();
    o.AddComponent<engine::Animator>()->SetController(engine::ShowController());
    const float width = kEndPanelSize.x - 2.0f * kEndPadding;

    AddLine(runtime_, o, "Title", {width, 100.0f}, 40.0f, data_.Text("end_title"),
            kTitleSize * 0.9f, ui::kHeading, true);
    lines_.m_reached =
        &AddLine(runtime_, o, "Reached", {width, 70.0f}, 140.0f, "", 46.0f, ui::kTextDark, false);
    lines_.m_reachedText = data_.Text("end_reached");
    lines_.m_best =
        &AddLine(runtime_, o, "Best", {width, 56.0f}, 206.0f, "", 38.0f, ui::kSubText, false);
    lines_.m_bestText = data_.Text("end_best");
    AddLine(runtime_, o, "Prompt", {width, 60.0f}, 272.0f, data_.Text("end_initials"), 40.0f,
            ui::kTextDark, true);

    auto& table = *o.AddComponent<lf::EndlessScores>();
    TypedInitials& typed =
        AddInitials(runtime_, o, kInitials, {&table.m_text, &table.m_text1, &table.m_text2});

    const engine::Handle<lf::EndlessScores> tableHandle = &table;
    engine::Button& save =
        AddButton(runtime_, o, "Submit", {0.5f, 1.0f}, {420.0f, 120.0f}, {0.0f, -800.0f},
                  ui::kPrimary, data_.Text("end_save"), "", nullptr);
    // Typed initials, then Return, save them.
    save.m_default = true;
    const engine::Handle<engine::Button> saveHandle = &save;
    save.AddClickAction(
        [tableHandle, saveHandle, typedHandle = engine::Handle<TypedInitials>(&typed)] {
            PlayUiSound(&lf::SoundManager::m_dingding);
            // One entry a run: the table takes the run once, and the letters stay as saved.
            if (engine::Button* b = saveHandle.Get(); b != nullptr && b->IsInteractable()) {
                b->SetInteractable(false);
                if (TypedInitials* letters = typedHandle.Get()) {
                    letters->Lock();
                }
                if (lf::EndlessScores* t = tableHandle.Get()) {
                    t->SubmitScore();
                }
            }
        });

    AddLine(runtime_, o, "TableTitle", {width, 60.0f}, 880.0f, data_.Text("end_table"), 40.0f,
            ui::kHeading, true);
    engine::Text& scores = AddLine(runtime_, o, "Table", {width, 470.0f}, 950.0f, "", kTableFont,
                                   ui::kTextDark, false, engine::TextAlign::UpperCenter);
    // Names are kept as text by the table; the colour marks the run just entered.
    scores.m_richText = true;
    scores.m_lineSpacing = 1.05f;
    table.m_localScoreText = &scores;
    table.m_yourColor = ui::kWarm;

    const engine::Handle<lf::LevelEndFlow> endHandle = &end_;
    AddButton(runtime_, o, "Menu", {0.5f, 0.0f}, {kEndButton, kEndButton}, {-120.0f, 120.0f},
              ui::kButton, "", "art/icon_home.svg", [endHandle] {
                  if (lf::LevelEndFlow* g = endHandle.Get()) {
                      g->GoToMenu();
                  }
              });
    AddButton(runtime_, o, "Again", {0.5f, 0.0f}, {kEndButton, kEndButton}, {120.0f, 120.0f},
              ui::kPrimary, "", "art/icon_retry.svg", [] {
                  lf::LevelManager::EnterLevel(lf::SceneNames::Current(lf::SceneNames::kEndless));
              });
    o.SetActive(false);
    return &o;
}

// Once the end panel has all its lines: they move apart as the text grows, the panel with
// them, and a panel taller than the screen scrolls.
void KeepEndPanelStacked(engine::GameObject& panel_) {
    for (engine::Transform* child : panel_.GetTransform().Children()) {
        if (child->GetGameObject().GetComponent<engine::Button>() != nullptr) {
            continue;
        }
        for (engine::Transform* inner : child->Children()) {
            if (auto* text = inner->GetGameObject().GetComponent<engine::Text>()) {
                FitBoxToText(*text, false);
            }
        }
    }
    engine::Transform* screen = panel_.GetTransform().Parent();
    KeepRowsStacked(screen != nullptr ? &screen->GetGameObject() : nullptr, panel_, 0.0f);
}

// The first object named name_ below root_, depth first.
engine::GameObject* FindBelow(engine::GameObject& root_, const std::string& name_) {
    // A child is tested before its own descendants, and these before the child's next sibling, so
    // a deep match under the first child wins over a direct second child. The root itself is not
    // tested.
    for (engine::Transform* child : root_.GetTransform().Children()) {
        if (child->GetGameObject().Name() == name_) {
            return &child->GetGameObject();
        }
        if (engine::GameObject* found = FindBelow(child->GetGameObject(), name_)) {
            return found;
        }
    }
    return nullptr;
}

// The story's named events as actions on the game manager.
std::vector<std::function<void()>> EventFor(const std::string& name_, lf::GameManager& manager_) {
    const engine::Handle<lf::GameManager> handle = &manager_;
    if (name_ == "avalanche") {
        return {[handle] {
            if (lf::GameManager* m = handle.Get()) {
                m->SetAvalanche();
            }
        }};
    }
    if (name_ == "snow") {
        return {[handle] {
            if (lf::GameManager* m = handle.Get()) {
                m->SetStartRain();
            }
        }};
    }
    return {};
}

// The daily run's standing on the end panel, and the recorder of its launches, which the
// server replays to find what a counted run reached.
void AddDaily(engine::Runtime& runtime_, engine::GameObject& end_, const std::string& day_,
              uint32_t seed_) {
    const float width = kEndPanelSize.x - 2.0f * kEndPadding;
    engine::Text& line = AddLine(runtime_, end_, "Daily", {width, 50.0f}, kDailyLineTop, "",
                                 kDailyLineFont, ui::kSubText, false);
    // On an object of its own: the end panel waits inactive until the run is over.
    auto& daily = *runtime_.CreateObject("DailyRun").AddComponent<lf::DailyScore>();
    daily.m_day = day_;
    daily.m_game = lf::ScoreSettings::Game;
    daily.m_line = &line;
    lf::LevelDriver* driver = lf::RecordEndless(runtime_, seed_);
    const engine::Handle<lf::DailyScore> handle = &daily;
    driver->m_onEnd = [handle](const lf::LevelDriver& driver_) {
        const lf::EndlessManager* seasons =
            engine::Runtime::Instance->FindObjectOfType<lf::EndlessManager>();
        if (lf::DailyScore* d = handle.Get(); d != nullptr && seasons != nullptr) {
            d->Finished(driver_.Record(), seasons->Year(), static_cast<int>(seasons->m_season));
        }
    };
}

// Ends the watch however the scene is left (back, the pause menu, a quit): the store takes
// writes again.
class WatchEnd : public engine::Component {
public:
    void OnDestroy() override { lf::WatchRun::End(); }
};

std::string SpeedLabel() {
    return std::to_string(lf::WatchRun::Speed()) + "x";
}

// Someone's daily run driven by its launches, with a line naming whose it is, a speed switch
// (1x, 4x, 16x) and the way back to the day's table.
void AddWatch(engine::Runtime& runtime_, lf::LevelEndFlow& end_) {
    // Nothing of the run is the player's: no end panel to save initials on.
    end_.m_loseMenu = nullptr;
    engine::GameObject& canvas = AddCanvas(runtime_, "WatchCanvas", kWatchSortOrder);
    canvas.AddComponent<WatchEnd>();
    engine::Image& bar = AddPanel(runtime_, canvas, "WatchBar", {0.5f, 0.0f}, kWatchBar,
                                  {0.0f, kWatchBarY}, ui::kCard);
    engine::GameObject& o = bar.GetGameObject();
    const float lineWidth = kWatchBar.x - 2.0f * kWatchButton.x - 80.0f;
    engine::GameObject& lineRect =
        AddRect(runtime_, o, "Watching", {0.5f, 0.5f}, {lineWidth, kWatchBar.y}, {0.0f, 0.0f});
    engine::Text& line =
        AddLabel(runtime_, lineRect,
                 lf::GameTexts::Fill("watch.watching", {{"initials", lf::WatchRun::Initials()}}),
                 ui::kBodySize, ui::kTextDark, engine::TextAlign::MiddleCenter, true);
    line.m_richText = false;
    const float side = kWatchBar.x * 0.5f - kWatchButton.x * 0.5f - 20.0f;
    engine::Button& back =
        AddButton(runtime_, o, "WatchBack", {0.5f, 0.5f}, kWatchButton, {-side, 0.0f}, ui::kButton,
                  lf::GameTexts::Get("watch.back"), "", [] {
                      PlayUiSound(&lf::SoundManager::m_button);
                      lf::WatchRun::End();
                      lf::DailyTable::m_reopen = true;
                      lf::LevelManager::EnterMenuScene(false);
                  });
    back.m_cancel = true;
    engine::Button& speed = AddButton(runtime_, o, "WatchSpeed", {0.5f, 0.5f}, kWatchButton,
                                      {side, 0.0f}, ui::kBlue, SpeedLabel(), "", nullptr);
    const engine::Handle<engine::Text> speedLabel =
        speed.GetGameObject().GetComponentInChildren<engine::Text>();
    speed.AddClickAction([speedLabel] {
        PlayUiSound(&lf::SoundManager::m_button);
        lf::WatchRun::NextSpeed();
        if (engine::Text* label = speedLabel.Get()) {
            label->SetText(SpeedLabel());
        }
    });
    const lf::LaunchRecord& record = lf::WatchRun::Record();
    lf::LevelDriver* driver = lf::WatchEndless(runtime_, record.m_seed, lf::WatchRun::NewSource());
    const engine::Handle<engine::Text> lineHandle = &line;
    driver->m_onEnd = [lineHandle](const lf::LevelDriver& /*driver_*/) {
        const lf::EndlessManager* seasons =
            engine::Runtime::Instance->FindObjectOfType<lf::EndlessManager>();
        engine::Text* text = lineHandle.Get();
        if (seasons != nullptr && text != nullptr) {
            text->SetText(lf::GameTexts::Fill(
                "watch.ended", {{"initials", lf::WatchRun::Initials()},
                                {"when", seasons->SeasonLabel(seasons->m_season) + " " +
                                             std::to_string(seasons->Year())}}));
        }
    };
}

}  // namespace

void BuildEndlessScene(engine::Runtime& runtime_) {
    lf::Globals::CurrentLevel = 0;
    // Today's boards, the same for every player: seeded before anything of the scene draws.
    const bool watching = lf::WatchRun::Active();
    const std::string day =
        lf::DailyRun::m_chosen && !watching ? lf::DailyRun::Today() : std::string();
    uint32_t daySeed = 0;
    if (int days = 0; !day.empty() && lf::DailyRun::ParseDate(day, days)) {
        daySeed = lf::DailyRun::Seed(days);
        engine::Random::InitState(daySeed);
    }
    if (watching) {
        engine::Random::InitState(lf::WatchRun::Record().m_seed);
    }
    const lf::EndlessData& data = lf::EndlessData::Get();
    const PlayParts play = BuildLevelField(runtime_, lf::GameManager::LevelMusic(0));
    lf::GameManager& manager = *play.m_manager;

    engine::GameObject& endless = runtime_.CreateObject("Endless");
    auto& seasons = *endless.AddComponent<lf::EndlessManager>();
    data.Apply(seasons);
    const FieldArt art = AddFieldArt(runtime_, play);
    seasons.m_backgroundArt = art.m_background;
    seasons.m_foregroundArt = art.m_foreground;
    for (int s = 0; s < lf::kSeasonCount; ++s) {
        const auto season = static_cast<lf::Season>(s);
        seasons.m_backgroundSeasons.push_back(
            engine::MakeSprite(SeasonArt(season, "background"), art.m_backSize));
        seasons.m_foregroundSeasons.push_back(
            engine::MakeSprite(SeasonArt(season, "foreground"), art.m_frontSize, {0.5f, 0.0f}));
    }
    auto& generator = *endless.AddComponent<lf::EndlessStoryGenerator>();
    std::vector<engine::Handle<engine::GameObject>> characters;
    for (int s = 0; s < lf::kSeasonCount; ++s) {
        engine::GameObject& character = runtime_.CreateObject("Character");
        AddFieldCharacter(art, character, kPortraits[static_cast<size_t>(s)]);
        character.SetActive(s == 0);
        characters.emplace_back(&character);
    }
    for (const lf::StoryEntry& entry : data.m_stories) {
        lf::StoryPiece piece = entry.m_piece;
        piece.m_event = EventFor(entry.m_event, manager);
        generator.m_storyPieces.push_back(std::move(piece));
    }

    engine::GameObject& screen = AddCanvas(runtime_, "EndlessCanvas", kStorySortOrder);
    auto& canvas = *screen.AddComponent<lf::LF_EndlessCanvas>();
    auto& lines = *screen.AddComponent<EndlessLines>();
    lines.m_manager = &seasons;
    lines.m_characters = characters;
    canvas.m_storyPanel = &AddStoryPanel(runtime_, screen, canvas, lines);
    // The story card floats over the scenery, walls and all.
    art.m_edges->m_hiddenWhile = canvas.m_storyPanel;

    // Past the story: play begins, the first time through the how-to-play check.
    const engine::Handle<lf::LF_EndlessCanvas> canvasHandle = &canvas;
    const engine::Handle<lf::GameManager> managerHandle = &manager;
    auto firstRound = std::make_shared<bool>(true);
    canvas.m_storyText->m_endEvent.push_back([canvasHandle, managerHandle, firstRound] {
        lf::LF_EndlessCanvas* c = canvasHandle.Get();
        lf::GameManager* m = managerHandle.Get();
        if (c == nullptr || m == nullptr ||
            lf::GameManager::CurrentState() != lf::GameState::NOTSTARTED) {
            return;
        }
        c->StartGame();
        // A watched run is someone else's play: no pages to read before it.
        if (*firstRound && !lf::WatchRun::Active()) {
            *firstRound = false;
            m->CheckHowToPlay();
        } else {
            m->Begin();
        }
    });

    lf::HudView& game = *play.m_canvas;
    // No science block is ever drawn on an endless board.
    if (engine::GameObject* science = FindBelow(game.GetGameObject(), "Science")) {
        science->SetActive(false);
    }
    lines.m_scorePanel = AddSeasonPanel(runtime_, game, seasons, canvas, lines, data);
    engine::GameObject* end = AddEndPanel(runtime_, game, *play.m_levelEnd, data, lines);
    if (end != nullptr) {
        play.m_levelEnd->m_loseMenu = end;
    }
    if (watching) {
        AddWatch(runtime_, *play.m_levelEnd);
    } else if (!day.empty() && end != nullptr) {
        AddDaily(runtime_, *end, day, daySeed);
        // Told before the run, too: whether this one is today's.
        canvas.m_titleKey =
            lf::Progress::DailyDay() == day ? "daily.practice_title" : "daily.title";
    } else if (end != nullptr) {
        // Where a daily run tells its standing, a run for the world table tells if it was not sent.
        const float width = kEndPanelSize.x - 2.0f * kEndPadding;
        end->GetComponent<lf::EndlessScores>()->m_worldNote =
            &AddLine(runtime_, *end, "WorldNote", {width, 50.0f}, kDailyLineTop, "", kDailyLineFont,
                     ui::kSubText, false);
    }
    if (end != nullptr) {
        KeepEndPanelStacked(*end);
    }
}

}  // namespace scenes
