#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
}

namespace lf {

// A desktop window may change shape mid-level. Between moves this refits the level camera's
// view to the new shape (through the camera fit on the same object, if any), rebuilds the
// walls around it, and puts the dead zone back on the top edge with the caribou's start
// under it. The board stays where it is in the world, with the view moved so that it keeps
// its share of the screen; a caribou in flight finishes its move in the field
// it was launched into, and the refit follows once the move is over.
class FieldRefit : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_aimer;  // moves with the caribou's start
    float m_startBelowTop = 0.0f;

    void Start() override;
    void Update() override;

    // The screen size the field was last fitted to.
    int FittedWidth() const { return m_width; }
    int FittedHeight() const { return m_height; }

private:
    static bool MoveUnderWay();
    void Refit();
    void RememberView(const engine::Camera& camera_);

    int m_width = 0;
    int m_height = 0;
    float m_viewBottom = 0.0f;  // world y of the view's lower edge at the last fit
    float m_viewHeight = 0.0f;
};

}  // namespace lf
