/*
 * Gathers the enabled canvases and the viewports of active scroll views, then walks one canvas's
 * objects depth first for a visitor. A child's placement is worked out from its parent's, and
 * clips narrow on the way down. Both lists are filled once, in the constructor, as plain pointers,
 * so a tree is for immediate use and must not outlive changes to the objects.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

UiTree::UiTree(const Runtime& runtime_) {
    for (Canvas* canvas : runtime_.FindObjectsOfType<Canvas>()) {
        if (canvas->Enabled()) {
            m_canvases.push_back(canvas);
        }
    }
    // Stable: equal orders keep creation order, later on top.
    std::stable_sort(m_canvases.begin(), m_canvases.end(), [](const Canvas* a_, const Canvas* b_) {
        return a_->m_sortOrder < b_->m_sortOrder;
    });
    for (ScrollRect* scroll : runtime_.FindObjectsOfType<ScrollRect>()) {
        if (scroll->IsActiveAndEnabled()) {
            m_viewports.push_back(&scroll->ViewportObject());
        }
    }
}

void UiTree::Walk(const Canvas& canvas_, UiVisitor& visitor_) const {
    const GameObject& root = canvas_.GetGameObject();
    Visit(root, RectTransform::PlacementOf(root), UiClip{}, visitor_);
}

void UiTree::Visit(const GameObject& object_, const UiPlacement& place_, const UiClip& clip_,
                   UiVisitor& visitor_) const {
    visitor_.Enter(object_, place_, clip_);
    UiClip childClip = clip_;
    // Only descendants get the narrower clip; the viewport itself keeps the one it was given.
    // Nested viewports intersect: spans of 100 to 500 and 300 to 900 leave 300 to 500.
    if (std::find(m_viewports.begin(), m_viewports.end(), &object_) != m_viewports.end()) {
        childClip = clip_.Intersect(place_.WindowRect());
    }
    for (const Transform* child : object_.GetTransform().Children()) {
        const GameObject& c = child->GetGameObject();
        // A nested canvas is a tree of its own, drawn in its own order.
        if (!c.ActiveSelf() || c.IsBeingDestroyed() || c.GetComponent<Canvas>() != nullptr) {
            continue;
        }
        Visit(c, RectTransform::PlaceChild(c, place_), childClip, visitor_);
    }
    visitor_.Exit(object_, place_, clip_);
}

}  // namespace engine
