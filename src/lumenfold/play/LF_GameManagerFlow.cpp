// The move cycle of LF_GameManager: the state of play, launch, end of a move, block fall, win
// and loss.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/endless/LF_EndlessManager.h"
#include "lumenfold/endless/LF_EndlessStoryGenerator.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/BallAimer.h"
#include "lumenfold/play/Brick.h"
#include "lumenfold/play/LF_GameCanvas.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/LF_LevelData.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/shop/CoinAward.h"

namespace lf {

namespace {
constexpr float kFallDelay = 0.25f;  // seconds between the end of a move and the block fall
}

GameState LF_GameManager::CurrentState() {
    return Instance != nullptr ? Instance->m_state : GameState::NOTSTARTED;
}

void LF_GameManager::SetPaused(bool paused_) {
    if (m_state != (paused_ ? GameState::GAME : GameState::PAUSED)) {
        return;
    }
    m_state = paused_ ? GameState::PAUSED : GameState::GAME;
    engine::Runtime::Instance->SetPlayPaused(paused_);
}

void LF_GameManager::StopPlay() {
    engine::Runtime::Instance->SetPlayPaused(false);
    m_state = GameState::NOTSTARTED;
}

void LF_GameManager::Begin() {
    if (m_state == GameState::NOTSTARTED) {
        BeginGame();
    }
}

void LF_GameManager::EndGame(bool won_) {
    m_state = won_ ? GameState::WON : GameState::LOST;
    if (won_) {
        Win();
    } else {
        Lose();
    }
}

void LF_GameManager::OpenHowToPlay() {
    if (SettingsMenu::Instance != nullptr) {
        SettingsMenu::Instance->ActivateHowToPlay(true);
        return;
    }
    // No menu to show the pages in: they count as closed at once.
    StopPlay();
    Begin();
}

void LF_GameManager::CheckHowToPlay() {
    if (!Progress::Welcomed()) {
        Progress::MarkWelcomed();
        OpenHowToPlay();
        return;
    }
    if (m_howToPlayUnlock != Globals::StartingHowToPlays &&
        !Progress::PageSeen(m_howToPlayUnlock)) {
        Progress::MarkPageSeen(m_howToPlayUnlock);
        if (HowToPlay::Instance != nullptr) {
            HowToPlay::Instance->Reset();
            HowToPlay::Instance->SetPage(m_howToPlayUnlock - 1);
        }
        OpenHowToPlay();
        return;
    }
    if (engine::GameObject* story = m_storyCanvas.Get()) {
        story->SetActive(false);
    }
    Begin();
}

LaunchResult LF_GameManager::Launch(engine::Vec2 target_) {
    if (m_state != GameState::GAME) {
        return LaunchResult::NotPlaying;
    }
    Ball* ball = Ball::FindWaiting();
    if (ball == nullptr) {
        return LaunchResult::NoneWaiting;
    }
    // A tap on the caribou itself gives no push, and a caribou that never moves never ends its
    // move.
    if ((target_ - ball->GetTransform().Position().XY()).Length() < kMinAimDistance) {
        return LaunchResult::OnCaribou;
    }
    ball->Fire({target_.x, target_.y, 0.0f});
    ++m_launches;
    --m_moveCount;
    --m_rainCount;
    if (LF_GameCanvas* canvas = m_gameCanvas.Get()) {
        canvas->LoseMove();
    }
    ShowForecast(true);
    if (BallAimer* aimer = m_aimer.Get()) {
        aimer->GetGameObject().SetActive(false);
    }
    for (const LaunchListener& listener : m_onLaunched) {
        listener(*ball, target_);
    }
    return LaunchResult::Launched;
}

void LF_GameManager::EndMove(Ball& caribou_, MoveEnd why_) {
    if (!caribou_.ClaimMoveEnd()) {
        return;
    }
    if (why_ == MoveEnd::Ate) {
        HitGrass();
        return;
    }
    m_cloneBall.Reset();
    CheckWon();
}

void LF_GameManager::HitGrass() {
    m_beingHit = true;
    if (engine::GameObject* ball = m_cloneBall.Get()) {
        // This removal may not have finished when the next move is set up, so NextRoundSetup also
        // asks IsBeingDestroyed.
        engine::Runtime::Instance->Destroy(*ball);
    }
    ++m_grassHits;
    if (LF_GameCanvas* canvas = m_gameCanvas.Get()) {
        canvas->LoseGrass();
    }
    if (m_grassNeeded == m_grassHits) {
        m_won = true;
    }
    CheckWon();
}

void LF_GameManager::CheckWon() {
    if (!m_won) {
        if (m_moveCount <= 0) {
            EndGame(false);
        } else {
            MoveBricks();
        }
        return;
    }
    LF_EndlessManager* endless = m_endless ? m_endlessManager.Get() : nullptr;
    if (endless == nullptr) {
        EndGame(true);
        return;
    }
    m_state = GameState::NOTSTARTED;
    endless->ChangeArt();
    const int coins = CoinAward::AwardEndlessSeason(CoinAward::Rule());
    if (LF_EndlessStoryGenerator* story = m_endlessStoryGenerator.Get()) {
        story->AddStory();
        if (LF_EndlessCanvas* canvas = story->Canvas()) {
            canvas->ShowCoins(coins);
        }
    }
    m_grassNeeded = endless->m_familySize;
    m_maxMoves = m_moves = endless->m_strength;
    // A weaker family has fewer moves than are left: the rows show the new season's counts,
    // which the next Reset only tops up.
    if (LF_GameCanvas* canvas = m_gameCanvas.Get()) {
        canvas->SetMoves(m_moves);
        canvas->SetGrass(m_grassNeeded);
    }
}

void LF_GameManager::MoveBricks() {
    StartRoutine(FallRoutine());
}

engine::Routine LF_GameManager::FallRoutine() {
    // Handles rather than pointers, because blocks can be destroyed during the wait; they are
    // turned back into pointers only after it.
    std::vector<engine::Handle<Brick>> bricks;
    for (Brick* brick : engine::Runtime::Instance->FindObjectsOfType<Brick>()) {
        bricks.emplace_back(brick);
    }
    co_await engine::WaitSeconds{kFallDelay};
    std::vector<Brick*> live;
    for (const engine::Handle<Brick>& brick : bricks) {
        if (Brick* b = brick.Get()) {
            live.push_back(b);
        }
    }
    // Lower blocks settle first, so the ones above find their new support.
    std::stable_sort(live.begin(), live.end(),
                     [](const Brick* a_, const Brick* b_) { return a_->m_row < b_->m_row; });
    for (Brick* brick : live) {
        brick->CheckBelow();
    }
    CheckWeather();
}

// Decides what follows a move. With m_rain at 2, launches bring the countdown to 1 and then 0, so
// weather plays after the second move. Without rain allowed, or with no moves left, the next move
// is set up directly. Endless play uses heavy snow whatever the forecast says, and a won season
// starts nothing.
void LF_GameManager::CheckWeather() {
    if (!m_allowRain || m_rainCount > 0 || m_moveCount < 1) {
        NextRoundSetup();
    } else if (!m_endless) {
        StartRoutine(NewWeather(m_weather));
    } else if (!m_won) {
        StartRoutine(NewWeather(Weather::HeavySnow));
    }
    // From here on a caribou may eat again; HitGrass sets the flag.
    m_beingHit = false;
}

void LF_GameManager::NextRoundSetup() {
    if (BallAimer* aimer = m_aimer.Get()) {
        aimer->GetGameObject().SetActive(true);
    }
    const engine::GameObject* current = m_cloneBall.Get();
    if ((current == nullptr || current->IsBeingDestroyed()) && m_ball) {
        engine::GameObject& ball = Spawn(m_ball, {m_ballStart.x, m_ballStart.y, 0.0f});
        m_cloneBall = &ball;
    }
    DrawForecast();
    ShowForecast(false);
}

void LF_GameManager::ShowForecast(bool launched_) {
    LF_GameCanvas* canvas = m_gameCanvas.Get();
    if (canvas == nullptr) {
        return;
    }
    // Launches still to make before it strikes: while aiming, the coming launch is one of them;
    // once it has gone, 0 is as this move ends. The endless countdown runs on below 0, and snow
    // comes after every move.
    const int launches = std::max(m_rainCount, launched_ ? 0 : 1);
    // Weather waits for a move left after it; the last move ends the level first.
    if (m_moveCount - launches < 1) {
        canvas->SetClearSkies();
        return;
    }
    canvas->SetText(m_endless ? Weather::HeavySnow : m_weather, launches);
}

void LF_GameManager::RemoveBrick(Brick* brick_) {
    const engine::Handle<Brick> target(brick_);
    std::erase_if(m_bricks, [&target](const engine::Handle<Brick>& b_) { return b_ == target; });
}

void LF_GameManager::AddMove() {
    if (m_moveCount < m_maxMoves) {
        ++m_moveCount;
        if (LF_GameCanvas* canvas = m_gameCanvas.Get()) {
            // Passes the new total, not the gain: going from 2 moves to 3 asks the row for at
            // least 3 icons.
            canvas->AddMove(m_moveCount);
        }
    }
}

void LF_GameManager::Win() {
    StopAllRoutines();
    Progress::UnlockLevel(Globals::CurrentLevel + 1);
    // After the story, the seasons go on.
    if (Globals::CurrentLevel == LF_LevelData::kLevelCount - 1) {
        Progress::UnlockEndless();
    }
    if (LevelEndFlow* end = m_levelEnd.Get()) {
        end->EndGame(true);
    }
}

void LF_GameManager::Lose() {
    StopAllRoutines();
    if (LevelEndFlow* end = m_levelEnd.Get()) {
        end->EndGame(false);
    }
}

}  // namespace lf
