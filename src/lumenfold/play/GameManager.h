#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "lumenfold/play/GameState.h"

namespace engine {
class Button;
}

namespace lf {

// Shared base of the game managers: the state of play and the end of a level.
class GameManager : public engine::Component {
public:
    static inline GameState State = GameState::NOTSTARTED;

    engine::Handle<engine::Button> m_pauseButton;

    // The pause input: Escape, or gamepad Start, B or Back. Return and A launch the caribou
    // instead, as they press the highlighted button everywhere else.
    static bool PausePressed();
    // True once per tick in which the pause input went down: the first pause control to ask
    // takes the press, so with the manager's pause button and the HUD's both listening it
    // pauses once.
    static bool TakePause();
    static inline uint64_t PauseTakenTick = 0;

    // Starts play only from NOTSTARTED, so a second call while playing is harmless.
    void Begin();
    void EndGame(bool won_);

    // The pause input opens the pause panel while playing.
    void Update() override;

    virtual void BeginGame() {}
    virtual void CheckHowToPlay();
    virtual void Tick() {}
    virtual void EndGameConditions() {}
    virtual void Win() {}
    virtual void Lose() {}
};

}  // namespace lf
