#pragma once

#include "engine/core/Math.h"

namespace engine {

class Runtime;
class Selectable;
struct DrawList;

// What lies under a point of the screen, topmost first: canvases by sort
// order, and within a canvas the later object in hierarchy order.
struct UiHit {
    bool m_hit = false;               // a raycast target or control is there
    Selectable* m_control = nullptr;  // the control owning it (maybe not interactable)
};
UiHit RaycastUI(const Runtime& runtime_, Vec2 screenPoint_);

// The UI's part of a tick, called once per tick from a before-tick hook after
// Input has its edges: fits texts and scroll views, routes the pointer to
// controls, feeds the focused input field. A gesture that starts over the UI
// (a control, or any raycast target: panels block what is behind them)
// marks the pointer taken by the UI on every tick until its release, so the
// world acts only on what the UI left alone.
void UpdateUIInput(Runtime& runtime_);

// Appends the enabled canvases, bottom to top, with their graphics in
// hierarchy order, in window pixels; ScrollRect viewports clip their contents.
void EmitUI(const Runtime& runtime_, DrawList& list_);

// Forgets the gesture in progress, the focused field and the text input hook.
void ResetUIStatics();

}  // namespace engine
