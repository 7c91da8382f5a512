// The move cycle of GameManager: the state of play, launch, end of a move, block fall, win
// and loss.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/Block.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/CaribouAimer.h"
#include "lumenfold/play/EndlessRun.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/play/MenuHooks.h"

namespace lf {

namespace {
constexpr float kFallDelay = 0.25f;  // seconds between the end of a move and the block fall
}

GameState GameManager::CurrentState() {
    return Instance != nullptr ? Instance->m_state : GameState::NOTSTARTED;
}

void GameManager::SetPaused(bool paused_) {
    if (m_state != (paused_ ? GameState::GAME : GameState::PAUSED)) {
        return;
    }
    m_state = paused_ ? GameState::PAUSED : GameState::GAME;
    engine::Runtime::Instance->SetPlayPaused(paused_);
}

void GameManager::StopPlay() {
    engine::Runtime::Instance->SetPlayPaused(false);
    m_state = GameState::NOTSTARTED;
}

void GameManager::Begin() {
    if (m_state == GameState::NOTSTARTED) {
        BeginGame();
    }
}

void GameManager::EndGame(bool won_) {
    m_state = won_ ? GameState::WON : GameState::LOST;
    if (won_) {
        Win();
    } else {
        Lose();
    }
}

void GameManager::OpenHowToPlay() {
    if (MenuHooks::OpenHowToPlay && MenuHooks::OpenHowToPlay()) {
        return;
    }
    // No menu to show the pages in: they count as closed at once.
    StopPlay();
    Begin();
}

void GameManager::CheckHowToPlay() {
    if (!Progress::Welcomed()) {
        Progress::MarkWelcomed();
        OpenHowToPlay();
        return;
    }
    if (m_howToPlayUnlock != Globals::StartingHowToPlays &&
        !Progress::PageSeen(m_howToPlayUnlock)) {
        Progress::MarkPageSeen(m_howToPlayUnlock);
        if (MenuHooks::TurnHowToPlayTo) {
            MenuHooks::TurnHowToPlayTo(m_howToPlayUnlock - 1);
        }
        OpenHowToPlay();
        return;
    }
    if (engine::GameObject* story = m_storyCanvas.Get()) {
        story->SetActive(false);
    }
    Begin();
}

LaunchResult GameManager::Launch(engine::Vec2 target_) {
    if (m_state != GameState::GAME) {
        return LaunchResult::NotPlaying;
    }
    Caribou* caribou = Caribou::FindWaiting();
    if (caribou == nullptr) {
        return LaunchResult::NoneWaiting;
    }
    // A tap on the caribou itself gives no push, and a caribou that never moves never ends its
    // move.
    if ((target_ - caribou->GetTransform().Position().XY()).Length() < kMinAimDistance) {
        return LaunchResult::OnCaribou;
    }
    caribou->Fire({target_.x, target_.y, 0.0f});
    ++m_launches;
    --m_moveCount;
    --m_rainCount;
    if (HudView* canvas = m_gameCanvas.Get()) {
        canvas->LoseMove();
    }
    ShowForecast(true);
    if (CaribouAimer* aimer = m_aimer.Get()) {
        aimer->GetGameObject().SetActive(false);
    }
    for (const LaunchListener& listener : m_onLaunched) {
        listener(*caribou, target_);
    }
    return LaunchResult::Launched;
}

void GameManager::EndMove(Caribou& caribou_, MoveEnd why_) {
    if (!caribou_.ClaimMoveEnd()) {
        return;
    }
    if (why_ == MoveEnd::Ate) {
        HitGrass();
        return;
    }
    m_cloneCaribou.Reset();
    CheckWon();
}

void GameManager::HitGrass() {
    m_beingHit = true;
    if (engine::GameObject* caribou = m_cloneCaribou.Get()) {
        engine::Runtime::Instance->Destroy(*caribou);
    }
    ++m_grassHits;
    if (HudView* canvas = m_gameCanvas.Get()) {
        canvas->LoseGrass();
    }
    if (m_grassNeeded == m_grassHits) {
        m_won = true;
    }
    CheckWon();
}

void GameManager::CheckWon() {
    if (!m_won) {
        if (m_moveCount <= 0) {
            EndGame(false);
        } else {
            MoveBlocks();
        }
        return;
    }
    EndlessRun* endless = m_endless ? m_endlessRun.Get() : nullptr;
    if (endless == nullptr) {
        EndGame(true);
        return;
    }
    m_state = GameState::NOTSTARTED;
    endless->SeasonSurvived();
    m_grassNeeded = endless->FamilySize();
    m_maxMoves = m_moves = endless->Strength();
    // A weaker family has fewer moves than are left: the rows show the new season's counts,
    // which the next Reset only tops up.
    if (HudView* canvas = m_gameCanvas.Get()) {
        canvas->SetMoves(m_moves);
        canvas->SetGrass(m_grassNeeded);
    }
}

void GameManager::MoveBlocks() {
    StartRoutine(FallRoutine());
}

engine::Routine GameManager::FallRoutine() {
    std::vector<engine::Handle<Block>> blocks;
    for (Block* block : engine::Runtime::Instance->FindObjectsOfType<Block>()) {
        blocks.emplace_back(block);
    }
    co_await engine::WaitSeconds{kFallDelay};
    std::vector<Block*> live;
    for (const engine::Handle<Block>& block : blocks) {
        if (Block* b = block.Get()) {
            live.push_back(b);
        }
    }
    // Lower blocks settle first, so the ones above find their new support.
    std::stable_sort(live.begin(), live.end(),
                     [](const Block* a_, const Block* b_) { return a_->m_row < b_->m_row; });
    for (Block* block : live) {
        block->CheckBelow();
    }
    CheckWeather();
}

void GameManager::CheckWeather() {
    if (!m_allowRain || m_rainCount > 0 || m_moveCount < 1) {
        NextRoundSetup();
    } else if (!m_endless) {
        StartRoutine(NewWeather(m_weather));
    } else if (!m_won) {
        StartRoutine(NewWeather(Weather::HeavySnow));
    }
    m_beingHit = false;
}

void GameManager::NextRoundSetup() {
    if (CaribouAimer* aimer = m_aimer.Get()) {
        aimer->GetGameObject().SetActive(true);
    }
    const engine::GameObject* current = m_cloneCaribou.Get();
    if ((current == nullptr || current->IsBeingDestroyed()) && m_caribou) {
        engine::GameObject& caribou = Spawn(m_caribou, {m_caribouStart.x, m_caribouStart.y, 0.0f});
        m_cloneCaribou = &caribou;
    }
    DrawForecast();
    ShowForecast(false);
}

void GameManager::ShowForecast(bool launched_) {
    HudView* canvas = m_gameCanvas.Get();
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

void GameManager::RemoveBlock(Block* block_) {
    const engine::Handle<Block> target(block_);
    std::erase_if(m_blocks, [&target](const engine::Handle<Block>& b_) { return b_ == target; });
}

void GameManager::AddMove() {
    if (m_moveCount < m_maxMoves) {
        ++m_moveCount;
        if (HudView* canvas = m_gameCanvas.Get()) {
            canvas->AddMove(m_moveCount);
        }
    }
}

void GameManager::Win() {
    StopAllRoutines();
    Progress::UnlockLevel(Globals::CurrentLevel + 1);
    // After the story, the seasons go on.
    if (Globals::CurrentLevel == LevelData::kLevelCount - 1) {
        Progress::UnlockEndless();
    }
    if (LevelEndFlow* end = m_levelEnd.Get()) {
        end->EndGame(true);
    }
}

void GameManager::Lose() {
    StopAllRoutines();
    if (LevelEndFlow* end = m_levelEnd.Get()) {
        end->EndGame(false);
    }
}

}  // namespace lf
