#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lf {

class HudView;
class LaunchArea;
class LevelEndFlow;

// First-time help: what the two bars count on level 1, what the weather counter counts on the
// first level that has one, and how to launch until the player has done it once (a save).
class HudCoach : public engine::Component {
public:
    engine::Handle<HudView> m_canvas;
    engine::Handle<LaunchArea> m_area;
    engine::Handle<LevelEndFlow> m_end;
    engine::Handle<engine::GameObject> m_movesCaption;
    engine::Handle<engine::GameObject> m_grassCaption;
    engine::Handle<engine::GameObject> m_weatherCaption;
    engine::Handle<engine::GameObject> m_hint;
    bool m_barsFirstTime = false;
    bool m_weatherFirstTime = false;
    bool m_hintLevel = false;

    // Hears the manager's launches: any launch, by drag, key or button, has used the controls
    // the hint names.
    void Start() override;
    void Update() override;

private:
    static void Show(const engine::Handle<engine::GameObject>& object_, bool shown_);
};

}  // namespace lf
