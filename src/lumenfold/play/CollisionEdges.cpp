/*
 * Builds the field's walls as box colliders lying just outside m_field. CreateEdges derives their
 * sizes and centres from the rectangle, and WallObject finds or makes the object kept under each
 * key, so a later call resizes and moves the same walls.
 */
#include "lumenfold/play/CollisionEdges.h"

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "lumenfold/play/FieldMarkers.h"
#include "lumenfold/play/PlayLayers.h"

namespace lf {

engine::GameObject& CollisionEdges::WallObject(const std::string& key_) {
    // Walls made by an earlier call are reused, so a second fit does not double them.
    if (engine::GameObject* existing = m_walls[key_].Get()) {
        return *existing;
    }
    engine::GameObject& wall = engine::Runtime::Instance->CreateObject(key_ + "Collider");
    wall.SetLayer(PlayLayers::kWallLayer);
    wall.AddComponent<engine::BoxCollider2D>();
    wall.AddComponent<lf::Wall>();
    wall.GetTransform().SetParent(&GetTransform());
    m_walls[key_] = &wall;
    return wall;
}

void CollisionEdges::CreateEdges() {
    const engine::Vec2 centre{m_field.x + 0.5f * m_field.width, m_field.y + 0.5f * m_field.height};
    screenSize = {0.5f * m_field.width, 0.5f * m_field.height};

    const engine::Vec3 across{2.0f * screenSize.x, colThickness, colThickness};
    const engine::Vec3 upright{colThickness, 2.0f * screenSize.y, colThickness};
    auto place = [this](engine::GameObject& wall_, engine::Vec3 scale_, float x_, float y_) {
        // The scale is local to this object but the position is in world terms, so sizes hold in
        // world units only while this object is unscaled.
        wall_.GetTransform().SetLocalScale(scale_);
        wall_.GetTransform().SetPosition({x_, y_, zPosition});
    };
    if (m_top) {
        // Half the thickness pushes the wall outward: with a field 20 high centred on 0 and
        // thickness 4, its centre is at 10 + 2 = 12.
        place(WallObject("Top"), across, centre.x, centre.y + screenSize.y + 0.5f * across.y);
    }
    if (m_top || m_bottom) {
        place(WallObject("Bottom"), across, centre.x, centre.y - screenSize.y - 0.5f * across.y);
    }
    place(WallObject("Left"), upright, centre.x - screenSize.x - 0.5f * upright.x, centre.y);
    place(WallObject("Right"), upright, centre.x + screenSize.x + 0.5f * upright.x, centre.y);
}

}  // namespace lf
