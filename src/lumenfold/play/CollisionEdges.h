#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lf {

// Invisible walls just outside the play field, so the caribou bounces back into it. The field
// is a world rectangle that the scene sets, not the camera's view: a window of another shape
// sees more or less around it, never another field. Lives on the camera object; the camera fit
// calls CreateEdges once it has sized the view.
class CollisionEdges : public engine::Component {
public:
    bool m_top = false;  // also close the top and the bottom
    // Only a floor: a caribou passing an eaten tile bounces back instead of falling for ever,
    // while the top stays open to the dead zone.
    bool m_bottom = false;
    float colThickness = 4.0f;  // world units
    float zPosition = 0.0f;
    engine::Rect m_field;     // world units
    engine::Vec2 screenSize;  // half width, half height of the field, world units

    // Builds (or rebuilds) the walls around m_field.
    void CreateEdges();

private:
    engine::GameObject& WallObject(const std::string& key_);

    std::map<std::string, engine::Handle<engine::GameObject>> m_walls;
};

}  // namespace lf
