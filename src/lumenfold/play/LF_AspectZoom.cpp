/*
 * Fits the camera first, then has CollisionEdges build its edges, if the object has that
 * component.
 */
#include "lumenfold/play/LF_AspectZoom.h"

#include "engine/core/GameObject.h"
#include "lumenfold/play/CollisionEdges.h"

namespace lf {

void LF_AspectZoom::Awake() {
    FitCamera();
    if (CollisionEdges* edges = GetGameObject().GetComponent<CollisionEdges>()) {
        edges->CreateEdges();
    }
}

}  // namespace lf
