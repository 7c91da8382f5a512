/*
 * Keeps the play overlay's state as counts, a weather text and a chosen end panel; the launch area
 * is the one scene object it switches. EndGame hides that area at once, then a routine picks the
 * music and panel after a short wait. Restart takes this back before it resets the manager.
 */
#include "lumenfold/play/LF_GameCanvas.h"

#include <algorithm>
#include <string>

#include "engine/render/Animator.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/LF_LevelData.h"

namespace lf {

namespace {
constexpr int kWinTrack = 3;
constexpr int kLoseTrack = 4;
constexpr float kEndDelay = 0.5f;  // seconds, so the last hit is seen before the panel

void PickMusic(int track_, bool loop_) {
    if (MusicManager::Instance != nullptr) {
        MusicManager::Instance->PickMusic(track_, loop_);
    }
}
}  // namespace

void LF_GameCanvas::Awake() {
    StartingUI();
}

void LF_GameCanvas::StartingUI() {
    m_shownPanel = EndPanel::None;
}

void LF_GameCanvas::SetText(Weather weather_, int rain_) {
    if (m_noRain) {
        return;
    }
    if (weather_ == Weather::Snow) {
        m_rainText = "Snow: ";
    } else if (weather_ == Weather::Slush || weather_ == Weather::Rain) {
        m_rainText = "Rain: ";
    }
    m_rainText += std::to_string(rain_);
}

void LF_GameCanvas::SetNoRain() {
    // SetText returns early while this is set, and StartingUI does not clear it.
    m_noRain = true;
    m_rainText.clear();
}

void LF_GameCanvas::AddMove(int amount_) {
    // The amount is a row size, not an increment: with 3 icons, 5 gives 5 and 2 leaves 3.
    m_moveIcons = std::max(m_moveIcons, amount_);
}

void LF_GameCanvas::AddGrass(int amount_) {
    m_grassIcons = std::max(m_grassIcons, amount_);
}

void LF_GameCanvas::LoseMove() {
    m_moveIcons = std::max(0, m_moveIcons - 1);
}

void LF_GameCanvas::LoseGrass() {
    m_grassIcons = std::max(0, m_grassIcons - 1);
}

void LF_GameCanvas::DisableControls(bool result_) {
    if (engine::GameObject* area = m_startArea.Get()) {
        area->SetActive(!result_);
    }
}

bool LF_GameCanvas::ControlsShown() const {
    const engine::GameObject* area = m_startArea.Get();
    return area != nullptr && area->ActiveSelf();
}

void LF_GameCanvas::EndGame(bool won_) {
    DisableControls(true);
    StartRoutine(EndSequence(won_));
}

engine::Routine LF_GameCanvas::EndSequence(bool won_) {
    co_await engine::WaitSeconds{kEndDelay};
    // Hidden again, in case something showed the launch area during the wait.
    DisableControls(true);
    if (won_) {
        PickMusic(kWinTrack, true);
        // Levels count from zero: if kLevelCount were 10, level 9 would get the ending and leave
        // m_winText unchanged.
        if (Globals::CurrentLevel + 1 == LF_LevelData::kLevelCount) {
            m_shownPanel = EndPanel::Ending;
        } else {
            const bool alone =
                LF_GameManager::Instance != nullptr && LF_GameManager::Instance->IsAlone();
            m_winText = alone ? "You survived!" : "You fed your family!";
            m_shownPanel = EndPanel::Win;
        }
    } else {
        PickMusic(kLoseTrack, false);
        m_shownPanel = EndPanel::Lose;
    }
}

void LF_GameCanvas::Restart() {
    // Must come first: an end sequence still waiting would otherwise show its panel over the new
    // try.
    StopAllRoutines();
    StartingUI();
    DisableControls(false);
    PickMusic(LF_LevelData::GetTrack(Globals::CurrentLevel), true);
    if (LF_GameManager::Instance != nullptr) {
        LF_GameManager::Instance->Reset();
    }
}

void LF_GameArea::StartFade() {
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) {
        // Without an Animator on this object the call does nothing.
        animator->SetTrigger("Fade");
    }
}

void LF_GameArea::ResetAnimator() {
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) {
        animator->ResetTrigger("Fade");
    }
}

}  // namespace lf
