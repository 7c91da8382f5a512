#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class GameObject;
class Runtime;

class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    // clip_ is what clips this object (its own viewport clips only its children).
    virtual void Enter(const GameObject& object_, const UiPlacement& place_,
                       const UiClip& clip_) = 0;
    virtual void Exit(const GameObject& /*object_*/, const UiPlacement& /*place_*/,
                      const UiClip& /*clip_*/) {}
};

// The UI as drawn this moment: the enabled canvases bottom to top and the
// viewports that clip. Walks visit active objects in hierarchy order.
class UiTree {
public:
    explicit UiTree(const Runtime& runtime_);

    const std::vector<Canvas*>& Canvases() const { return m_canvases; }
    void Walk(const Canvas& canvas_, UiVisitor& visitor_) const;

private:
    void Visit(const GameObject& object_, const UiPlacement& place_, const UiClip& clip_,
               UiVisitor& visitor_) const;

    std::vector<Canvas*> m_canvases;
    std::vector<const GameObject*> m_viewports;
};

}  // namespace engine
