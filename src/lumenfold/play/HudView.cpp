/*
 * Runs the play screen: the move and grass rows, the weather counter, the banner, the pause panel
 * and the keys. GameManager pushes counts and weather in through the setters, while Update polls
 * the game state for input and for the science button. An icon row is a vector of handles whose
 * size is the count shown, so each change goes through creating or removing an icon. Pausing
 * passes through SetPaused, which offers it to the menu hook before pausing the manager itself.
 */
#include "lumenfold/play/HudView.h"

#include "lumenfold/play/MenuHooks.h"

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/CaribouAimer.h"
#include "lumenfold/play/FastForward.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HandleSetters.h"
#include "lumenfold/play/LevelEndFlow.h"

namespace lf {

namespace {

constexpr float kIconHideSeconds = 0.2f;  // the "Hide" state of an icon's show animation

}  // namespace

void HudView::Awake() {
    StartingUI();
}

void HudView::Update() {
    const GameState state = GameManager::CurrentState();
    if (state == GameState::GAME) {
        RefreshScience();
    }
    // A Submit that ends an edit clears the focus before this runs, so last tick counts too.
    const bool typing = engine::InputField::Focused() != nullptr || m_fieldFocused;
    m_fieldFocused = engine::InputField::Focused() != nullptr;
    if (typing || engine::UiNavigation::TookInputThisTick()) {
        // Drops a one-switch press already under way, so that its release cannot launch after the
        // input went to a field or a button.
        m_pressing = false;
        return;
    }
    // While scanning, the single switch does everything, and the keys further down are not read.
    if (engine::UiNavigation::Scanning()) {
        OneSwitchPress();
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::F)) {
        FastForward::Toggle();
    }
    // Back from an end screen is the way home.
    if (LevelEndFlow* end = m_end.Get(); end != nullptr &&
                                         end->m_shownPanel != LevelEndFlow::EndPanel::None &&
                                         engine::Input::GetButtonDown("Cancel")) {
        end->GoToMenu();
        return;
    }
    if (state != GameState::GAME && state != GameState::PAUSED) {
        return;
    }
    // Return and A launch in play; on the pause panel they press its highlighted button, or
    // Resume when none shows.
    // The pause input: Escape, or gamepad Start, B or Back. Return and A launch the caribou
    // instead, as they press the highlighted button everywhere else.
    if (engine::Input::GetButtonDown("Cancel") ||
        engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start)) {
        if (engine::Button* button = m_pauseButton.Get()) {
            button->Click();
        } else {
            TogglePause();
        }
    }
}

// One switch gives two actions: a short press launches on release, and a long one pauses. Were
// m_holdToPause worth 30 ticks, the 30th held tick would pause and clear m_pressing, so the
// release that follows launches nothing. A m_holdToPause of 0 turns the long press off.
void HudView::OneSwitchPress() {
    if (GameManager::CurrentState() != GameState::GAME) {
        m_pressing = false;
        return;
    }
    if (engine::UiNavigation::OneButtonDown()) {
        m_pressing = true;
        m_pressTicks = 0;
        const auto* aimer = engine::Runtime::Instance->FindObjectOfType<CaribouAimer>();
        // The aim is fixed as the switch goes down, so the launch goes where the aimer pointed
        // then, however long the press lasts. Without an aimer or a tip, the release does nothing.
        m_aimed = aimer != nullptr && aimer->Tip(m_aim);
    }
    if (!m_pressing) {
        return;
    }
    if (engine::UiNavigation::OneButtonHeld()) {
        if (m_holdToPause > 0.0f && ++m_pressTicks >= engine::Time::SecondsToTicks(m_holdToPause)) {
            m_pressing = false;
            if (engine::Button* button = m_pauseButton.Get()) {
                button->Click();
            } else {
                TogglePause();
            }
        }
        return;
    }
    m_pressing = false;
    if (m_aimed && GameManager::Instance != nullptr) {
        GameManager::Instance->Launch(m_aim);
    }
}

void HudView::StartingUI() {
    SetInteractable(m_menuButton, true);
    SetActive(m_topBar, true);
    SetActive(m_bottomBar, true);
    SetActive(m_pausePanel, false);
    SetActive(m_banner, false);
    SetSprite(m_pauseIcon, m_pauseSprite);
    m_article = Globals::CurrentLevel;
    if (engine::Button* science = m_scienceButton.Get()) {
        science->SetInteractable(Progress::ArticleFound(m_article));
    }
}

void HudView::RefreshScience() {
    engine::Button* science = m_scienceButton.Get();
    // An article can be found in the middle of a level, so Update asks again during play. Testing
    // m_interactable first ends the lookups once the button is on, and nothing here turns it off
    // again.
    if (science != nullptr && !science->m_interactable && Progress::ArticleFound(m_article)) {
        science->SetInteractable(true);
    }
}

const std::string& HudView::WeatherName(Weather weather_) {
    switch (weather_) {
        case Weather::Snow:
        case Weather::HeavySnow:
            return GameTexts::Get("weather.snow");
        case Weather::Rain:
            return GameTexts::Get("weather.rain");
        case Weather::Slush:
            return GameTexts::Get("weather.slush");
        case Weather::Avalanche:
            return GameTexts::Get("weather.avalanche");
        case Weather::None:
            break;
    }
    // Static because the function returns a reference, which must outlive the call. ShowCounter
    // and AnnounceWeather take the empty name to mean there is nothing to show.
    static const std::string none;
    return none;
}

// The count is in launches still to make: 0 or less uses the "next" text, 1 has a wording of its
// own, and 3 puts "3" in place of {moves}. A text without the token is shown unchanged.
void HudView::SetText(Weather weather_, int rain_) {
    if (m_noRain) {
        return;
    }
    std::string when;
    if (rain_ <= 0) {
        when = GameTexts::Get("hud.counter_next");
    } else {
        when = GameTexts::Get(rain_ == 1 ? "hud.counter_in_one" : "hud.counter_in");
        const std::string token = "{moves}";
        if (const size_t at = when.find(token); at != std::string::npos) {
            when.replace(at, token.size(), std::to_string(rain_));
        }
    }
    ShowCounter(weather_, when);
}

void HudView::SetWeatherNow(Weather weather_) {
    if (m_noRain) {
        return;
    }
    ShowCounter(weather_, GameTexts::Get("hud.counter_now"));
}

void HudView::SetClearSkies() {
    if (m_noRain) {
        return;
    }
    ShowCounter(Weather::None, "");
}

// Serves two layouts. With a separate "when" label, the name and the time go into a label each;
// without one, the joined text goes into the single label. An empty text hides the plate in both,
// so the icon may keep its last sprite for Weather::None.
void HudView::ShowCounter(Weather weather_, const std::string& when_) {
    const std::string& name = WeatherName(weather_);
    // Always a whole text: nothing coming clears it rather than leave the last one standing.
    m_rainText = name.empty() ? std::string() : name + " " + when_;
    switch (weather_) {
        case Weather::Snow:
        case Weather::HeavySnow:
            SetSprite(m_weatherIcon, m_snowSprite);
            break;
        case Weather::Avalanche:
            // A scene without an avalanche picture shows the snow one.
            SetSprite(m_weatherIcon, m_avalancheSprite ? m_avalancheSprite : m_snowSprite);
            break;
        case Weather::Slush:
        case Weather::Rain:
            SetSprite(m_weatherIcon, m_rainSprite);
            break;
        case Weather::None:
            break;
    }
    if (m_rainWhenLabel.Get() != nullptr) {
        SetLabel(m_rainLabel, m_rainText.empty() ? std::string() : name);
        SetLabel(m_rainWhenLabel, m_rainText.empty() ? std::string() : when_);
        SetActive(m_rainPlate, !m_rainText.empty());
    } else {
        ShowRainText();
    }
}

void HudView::SetNoRain() {
    // From here on the three counter setters return at once, so a later forecast cannot bring the
    // plate back. Nothing here clears the flag.
    m_noRain = true;
    m_rainText.clear();
    SetLabel(m_rainWhenLabel, "");
    ShowRainText();
}

void HudView::ShowRainText() {
    SetLabel(m_rainLabel, m_rainText);
    SetActive(m_rainPlate, !m_rainText.empty());
}

// The amount is the total the row should reach, not how many to add. From 3 icons, AddMove(5)
// creates those at index 3 and 4; with a start of 10 and a spacing of 40 they stand at x 130 and
// 170. A row that is already long enough is left alone.
void HudView::AddMove(int amount_) {
    while (static_cast<int>(m_movesImages.size()) < amount_) {
        const float n = static_cast<float>(m_movesImages.size());
        CreateMove({m_movesStart.x + m_movesSpacing * n, m_movesStart.y, 0.0f});
    }
}

void HudView::SetMoves(int moves_) {
    AddMove(moves_);
    // The test for moves_ >= 0 also keeps the loop finite: with -1 an empty row would still be
    // longer than asked, and LoseMove cannot shorten it.
    while (static_cast<int>(m_movesImages.size()) > moves_ && moves_ >= 0) {
        LoseMove();
    }
}

void HudView::SetGrass(int grass_) {
    AddGrass(grass_);
    while (static_cast<int>(m_grassImages.size()) > grass_ && grass_ >= 0) {
        LoseGrass();
    }
}

void HudView::AddGrass(int amount_) {
    while (static_cast<int>(m_grassImages.size()) < amount_) {
        const float n = static_cast<float>(m_grassImages.size());
        CreateGrass({m_grassStart.x + m_grassSpacing * n, m_grassStart.y, 0.0f});
    }
}

void HudView::CreateMove(engine::Vec3 position_) {
    CreateIcon(m_movesImage, m_movesText.Get(), position_, m_movesImages);
    m_moveIcons = static_cast<int>(m_movesImages.size());
}

void HudView::CreateGrass(engine::Vec3 position_) {
    CreateIcon(m_grassImage, m_grassText.Get(), position_, m_grassImages);
    m_grassIcons = static_cast<int>(m_grassImages.size());
}

// The parent is set before the position, because both the anchored and the local position are
// measured from it. The icon joins the row last, so callers read the new count from the vector
// afterwards.
void HudView::CreateIcon(const engine::Template& template_, engine::GameObject* holder_,
                         engine::Vec3 position_,
                         std::vector<engine::Handle<engine::GameObject>>& row_) {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    // Without art the row still counts, so a bare scene plays the same.
    engine::GameObject& icon =
        template_ ? runtime.Instantiate(template_) : runtime.CreateObject("Icon");
    icon.GetTransform().SetParent(holder_ != nullptr ? &holder_->GetTransform() : nullptr, false);
    icon.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* rect = icon.GetComponent<engine::RectTransform>()) {
        rect->m_anchoredPosition = {position_.x, position_.y};
    } else {
        icon.GetTransform().SetLocalPosition({position_.x, position_.y, 0.0f});
    }
    PlayShow(icon);
    row_.emplace_back(&icon);
}

void HudView::LoseMove() {
    RemoveIcon(m_movesImages);
    m_moveIcons = static_cast<int>(m_movesImages.size());
}

void HudView::LoseGrass() {
    RemoveIcon(m_grassImages);
    m_grassIcons = static_cast<int>(m_grassImages.size());
}

void HudView::RemoveIcon(std::vector<engine::Handle<engine::GameObject>>& row_) {
    if (row_.empty()) {
        return;
    }
    engine::GameObject* icon = row_.back().Get();
    // The entry leaves the row even when its object is already gone. Otherwise the count would
    // stay the same, and the loops in SetMoves and SetGrass would never end.
    row_.pop_back();
    if (icon == nullptr) {
        return;
    }
    // An animated icon shrinks away first; it has already left the row.
    if (auto* animator = icon->GetComponent<engine::Animator>()) {
        animator->SetTrigger("Hide");
        // The delay gives the "Hide" animation time to play before the object goes.
        engine::Runtime::Instance->Destroy(*icon, kIconHideSeconds);
    } else {
        engine::Runtime::Instance->Destroy(*icon);
    }
}

void HudView::DisableControls(bool result_) {
    SetActive(m_startArea, !result_);
    // Only handing the controls back hides the banner. Taking them away leaves it alone, as
    // NewWeather does that just before announcing.
    if (!result_) {
        SetActive(m_banner, false);
    }
}

void HudView::AnnounceWeather(Weather weather_) {
    const std::string& name = WeatherName(weather_);
    if (name.empty()) {
        return;
    }
    // By the counter's own name for it, so the two never disagree.
    std::string line = GameTexts::Get(weather_ == Weather::Avalanche ? "hud.banner_avalanche"
                                                                     : "hud.banner_falling");
    // A line without the token is shown as it stands.
    const std::string token = "{weather}";
    if (const size_t at = line.find(token); at != std::string::npos) {
        line.replace(at, token.size(), name);
    }
    SetLabel(m_bannerLabel, line);
    if (engine::GameObject* banner = m_banner.Get()) {
        banner->SetActive(true);
        PlayShow(*banner);
    }
}

bool HudView::BannerShown() const {
    const engine::GameObject* banner = m_banner.Get();
    return banner != nullptr && banner->ActiveSelf();
}

void HudView::HidePlayScreen() {
    SetInteractable(m_menuButton, false);
    SetActive(m_bottomBar, false);
    SetActive(m_topBar, false);
    SetActive(m_pausePanel, false);
}

bool HudView::ControlsShown() const {
    const engine::GameObject* area = m_startArea.Get();
    return area != nullptr && area->ActiveSelf();
}

void HudView::TogglePause() {
    // In any state but GAME this asks to resume, which SetPaused turns down unless the game is
    // paused.
    SetPaused(GameManager::CurrentState() == GameState::GAME);
}

// Acts only on a real change between GAME and PAUSED, so a call after a win or a loss does
// nothing.
void HudView::SetPaused(bool paused_) {
    GameManager* manager = GameManager::Instance;
    const GameState from = paused_ ? GameState::GAME : GameState::PAUSED;
    if (manager == nullptr || manager->State() != from) {
        return;
    }
    // A hook that returns true has taken the request over, so neither the manager nor the panel is
    // touched here. The icon below changes in both cases.
    if (!MenuHooks::ShowPauseMenu || !MenuHooks::ShowPauseMenu(paused_)) {
        manager->SetPaused(paused_);
        SetActive(m_pausePanel, paused_);
        if (engine::GameObject* panel = m_pausePanel.Get(); panel != nullptr && paused_) {
            PlayShow(*panel);
        }
    }
    SetSprite(m_pauseIcon, paused_ ? m_playSprite : m_pauseSprite);
}

void GameArea::StartFade() {
    if (engine::Animator* animator = Target()) {
        animator->SetTrigger("Fade");
    }
}

void GameArea::ResetAnimator() {
    if (engine::Animator* animator = Target()) {
        animator->ResetTrigger("Fade");
    }
}

// An animator assigned by handle comes first; otherwise the one on this object is used, and null
// means there is nothing to fade.
engine::Animator* GameArea::Target() const {
    if (engine::Animator* animator = m_animator.Get()) {
        return animator;
    }
    return GetGameObject().GetComponent<engine::Animator>();
}

}  // namespace lf
