#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "lumenfold/play/GameState.h"

namespace lf {

// The play overlay: move and grass rows, the weather counter, the launch area and the end
// screens. Rows are kept as counts until the art for their icons lands.
class LF_GameCanvas : public engine::Component {
public:
    enum class EndPanel { None, Win, Lose, Ending };

    bool m_noRain = false;
    std::string m_rainText;  // the weather counter, e.g. "Snow: 3"
    engine::Handle<engine::GameObject> m_startArea;
    int m_moveIcons = 0;
    int m_grassIcons = 0;
    EndPanel m_shownPanel = EndPanel::None;
    std::string m_winText;

    void Awake() override;

    void StartingUI();
    void SetText(Weather weather_, int rain_);
    void SetNoRain();
    void SetMoves(int moves_) { AddMove(moves_); }
    void AddMove(int amount_);
    void SetGrass(int grass_) { AddGrass(grass_); }
    void AddGrass(int amount_);
    void LoseMove();
    void LoseGrass();
    // True hides the launch area, false shows it.
    void DisableControls(bool result_);
    void EndGame(bool won_);
    void Restart();

    bool ControlsShown() const;

private:
    engine::Routine EndSequence(bool won_);
};

// Starts the play area's fade animation; the scene binds both calls.
class LF_GameArea : public engine::Component {
public:
    void StartFade();
    void ResetAnimator();
};

}  // namespace lf
