/*
 * Turns the world part of a frame into draw commands: the camera gives the clear colour, then the
 * enabled renderables append their commands in drawing order.
 */
#include "engine/render/WorldPass.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldRenderable.h"

namespace engine {

void EmitWorld(const Runtime& runtime_, DrawList& list_) {
    const Camera* camera = runtime_.FindObjectOfType<Camera>();
    // Without a camera the list stays untouched, clear colour included.
    if (camera == nullptr) {
        return;
    }
    list_.m_clearColor = camera->m_backgroundColor;

    // The type index keeps creation order, so a stable sort keeps it among equal orders.
    std::vector<WorldRenderable*> renderables = runtime_.FindObjectsOfType<WorldRenderable>();
    std::erase_if(renderables, [](const WorldRenderable* r_) { return !r_->Enabled(); });
    std::stable_sort(renderables.begin(), renderables.end(),
                     [](const WorldRenderable* a_, const WorldRenderable* b_) {
                         // Lower orders go first, so later commands belong to higher ones: orders
                         // 5, 0, 2 are emitted as 0, 2, 5.
                         return a_->m_sortingOrder < b_->m_sortingOrder;
                     });
    for (const WorldRenderable* renderable : renderables) {
        renderable->Emit(list_, *camera);
    }
}

}  // namespace engine
