/*
 * Runs the UI's share of a tick and fills the draw list with its graphics. Input goes through in a
 * fixed order: layout, pointer, wheel, the focused field's keys, navigation, then layout again.
 * Canvases are walked forwards to draw and backwards to find what is under the pointer, so the one
 * drawn last is hit first. A press is remembered in statics until its release, so the pointer must
 * be routed every tick and the statics cleared through ResetUIStatics.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/WheelTarget.h"

namespace engine {

namespace {

// How far a press may wander (reference units) before a scroll view around it takes the drag.
constexpr float kDragThreshold = 20.0f;

// Returns the first match in component order, or null. The cast also accepts derived types, so
// asking for Selectable finds whatever kind of control the object has.
template <class T>
T* EnabledComponent(const GameObject& object_) {
    for (const auto& c : object_.Components()) {
        if (c->IsValid() && !c->IsBeingDestroyed() && c->Enabled()) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
    }
    return nullptr;
}

// Input counts y from the bottom, the UI from the top: in a window 1080 high, y 1000 becomes 80.
Vec2 ScreenToWindow(Vec2 screen_) {
    return {screen_.x, static_cast<float>(Screen::Height()) - screen_.y};
}

class EmitVisitor : public UiVisitor {
public:
    explicit EmitVisitor(DrawList& list_) : m_list(list_) {}

    void Enter(const GameObject& object_, const UiPlacement& place_, const UiClip& clip_) override {
        // Added ahead of the object's graphics, so they are painted over the middle of the halo.
        UiNavigation::EmitFocus(object_, place_, m_list);
        for (const auto& c : object_.Components()) {
            if (c->IsValid() && !c->IsBeingDestroyed() && c->Enabled()) {
                if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) {
                    graphic->Emit(m_list, place_, clip_);
                }
            }
        }
    }

    // The caret goes over the field's own text.
    void Exit(const GameObject& object_, const UiPlacement&, const UiClip& clip_) override {
        if (const InputField* field = EnabledComponent<InputField>(object_)) {
            field->EmitCaret(m_list, clip_);
        }
    }

private:
    DrawList& m_list;
};

// Finds the topmost object under a point by walking the whole canvas and letting each later hit
// replace the one before.
class RaycastVisitor : public UiVisitor {
public:
    explicit RaycastVisitor(Vec2 windowPoint_) : m_point(windowPoint_) {}

    void Enter(const GameObject& object_, const UiPlacement& place_, const UiClip& clip_) override {
        // The clip counts as well as the rect, so a part scrolled out of its list cannot be hit.
        if (!clip_.Contains(m_point) || !place_.WindowRect().Contains(m_point)) {
            return;
        }
        for (const auto& c : object_.Components()) {
            if (!c->IsValid() || c->IsBeingDestroyed() || !c->Enabled()) {
                continue;
            }
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            // A control is hit anywhere in its rect, even with no graphic that is a raycast
            // target.
            if ((graphic != nullptr && graphic->m_raycastTarget) ||
                dynamic_cast<const Selectable*>(c.get()) != nullptr) {
                m_top = &object_;  // later in hierarchy order is on top
                return;
            }
        }
    }

    const GameObject* Top() const { return m_top; }

private:
    Vec2 m_point;
    const GameObject* m_top = nullptr;
};

// The nearest enabled control on the object or above it, up to its canvas.
Selectable* OwningControl(const GameObject& object_) {
    // The walk starts at the object itself, so a hit on an image inside a button finds the button.
    // A control on the canvas object still counts, as the canvas test comes after it.
    for (const Transform* t = &object_.GetTransform(); t != nullptr; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        if (Selectable* control = EnabledComponent<Selectable>(o)) {
            return control;
        }
        if (o.GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

UiHit RaycastWindow(const Runtime& runtime_, Vec2 windowPoint_) {
    const UiTree tree(runtime_);
    const auto& canvases = tree.Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        RaycastVisitor visitor(windowPoint_);
        tree.Walk(**it, visitor);
        if (const GameObject* top = visitor.Top()) {
            // The first canvas with a hit decides, even when the control is null: a plain panel
            // shields the canvases beneath it.
            return {true, OwningControl(*top)};
        }
    }
    return {};
}

void LayoutPass(Runtime& runtime_) {
    // Text heights are settled first because scroll contents can depend on them; the scroll views
    // sync last, against the final sizes.
    for (Text* text : runtime_.FindObjectsOfType<Text>()) {
        if (text->m_fitHeight && text->Enabled()) {
            text->FitHeight();
        }
    }
    for (Scrollbar* bar : runtime_.FindObjectsOfType<Scrollbar>()) {
        bar->UpdateHandle();
    }
    for (ScrollRect* scroll : runtime_.FindObjectsOfType<ScrollRect>()) {
        if (scroll->Enabled()) {
            scroll->Sync();
        }
    }
}

// The wheel goes to the nearest target at or above what is topmost under the pointer, so a
// list scrolls whether the pointer is on one of its buttons or between them.
void RouteWheel(const Runtime& runtime_) {
    const float notches = Input::WheelDelta();
    if (notches == 0.0f) {
        return;
    }
    const GameObject* top = nullptr;
    const UiTree tree(runtime_);
    const auto& canvases = tree.Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend() && top == nullptr; ++it) {
        RaycastVisitor visitor(ScreenToWindow(Input::PointerPosition()));
        tree.Walk(**it, visitor);
        top = visitor.Top();
    }
    for (const Transform* t = top != nullptr ? &top->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* target = dynamic_cast<WheelTarget*>(c.get());
            // A target that returns false from OnWheel passes the wheel on to the next one above.
            // The state checks come before the call, so OnWheel is not run on a component that is
            // disabled or being destroyed.
            if (target != nullptr && c->IsValid() && !c->IsBeingDestroyed() &&
                c->IsActiveAndEnabled() && target->OnWheel(notches)) {
                return;
            }
        }
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr) {
            return;
        }
    }
}

}  // namespace

// Owns the gesture in progress; a friend of Selectable to keep its press flags.
class UiPointerRouter {
public:
    static void Route(Runtime& runtime_);
    static void Reset();

private:
    static void Press(Runtime& runtime_, Vec2 point_);
    static void Hold(Runtime& runtime_, Vec2 point_);
    static void Release(Runtime& runtime_, Vec2 point_);
    static void Cancel();
    static Selectable* DragTakerAbove(const Selectable& control_);

    // The control may disappear during a press, so each use checks Get for null.
    static inline Handle<Selectable> s_pressed;
    // Window pixels. It stays the same when a scroll view takes over the gesture.
    static inline Vec2 s_pressPosition;
    // True from a press on any part of the UI until the release, also when no control was pressed.
    static inline bool s_gestureOnUI = false;
};

void UiPointerRouter::Route(Runtime& runtime_) {
    if (UiNavigation::Scanning()) {
        // A tap anywhere is the one button: it presses the highlight, not what lies under it.
        Cancel();
        return;
    }
    const Vec2 point = ScreenToWindow(Input::PointerPosition());
    bool taken = false;
    if (Input::PointerPressedThisTick()) {
        Press(runtime_, point);
    } else if (Input::PointerHeld()) {
        Hold(runtime_, point);
    }
    // Read before Release clears it, so the tick of the release still counts as the UI's and the
    // game does not act on it.
    taken = s_gestureOnUI;
    // Not an else branch: a quick tap can go down and up in one tick, and then needs both Press
    // and Release.
    if (Input::PointerReleasedThisTick()) {
        Release(runtime_, point);
    }
    if (taken) {
        Input::SetPointerTakenByUI(true);
    }
}

void UiPointerRouter::Press(Runtime& runtime_, Vec2 point_) {
    Cancel();  // a release we never saw
    const UiHit hit = RaycastWindow(runtime_, point_);
    InputField* focused = InputField::Focused();
    // A press on the edited field itself leaves the edit running; one anywhere else ends it, empty
    // space included.
    if (focused != nullptr && focused != hit.m_control) {
        focused->EndEdit();
    }
    // Set before a control is looked for, so pressing a bare panel also keeps the pointer from the
    // game.
    s_gestureOnUI = hit.m_hit;
    s_pressPosition = point_;
    Selectable* control = hit.m_control;
    if (control != nullptr && !control->IsInteractable()) {
        // A disabled control inside a scroll view still lets the view be dragged.
        control = DragTakerAbove(*control);
    }
    if (control == nullptr) {
        return;
    }
    s_pressed = control;
    // The flags are set before the callback, which can then rely on them.
    control->m_pressed = control->m_pointerInside = true;
    control->OnPointerDown({point_, point_});
}

void UiPointerRouter::Hold(Runtime& runtime_, Vec2 point_) {
    Selectable* control = s_pressed.Get();
    if (control == nullptr) {
        return;
    }
    // A control that was disabled while held gets a cancel, and the rest of the gesture does
    // nothing.
    if (!control->IsInteractable()) {
        Cancel();
        return;
    }
    if (!control->HandlesDrag()) {
        const float threshold =
            kDragThreshold * RectTransform::PlacementOf(control->GetGameObject()).m_canvasScale;
        // Squares are compared to save a root. At a canvas scale of 1.5 the threshold is 30
        // pixels: a move of (24, 18) gives exactly 900 and stays with the control, (25, 18) gives
        // 949 and goes to the scroll view.
        if ((point_ - s_pressPosition).SqrLength() > threshold * threshold) {
            if (Selectable* taker = DragTakerAbove(*control)) {
                // The first control must be cancelled before the handover, or it would stay
                // pressed with no release to come.
                Cancel();
                s_pressed = taker;
                taker->m_pressed = taker->m_pointerInside = true;
                // The taker is given the original press position, so the distance already moved is
                // not lost.
                taker->OnPointerDown({point_, s_pressPosition});
                control = taker;
            }
        }
    }
    // Tested afresh each tick: the flag drops when the pointer slides off or another control
    // covers the point, and returns when it comes back.
    control->m_pointerInside = RaycastWindow(runtime_, point_).m_control == control;
    control->OnPointerDrag({point_, s_pressPosition});
}

void UiPointerRouter::Release(Runtime& runtime_, Vec2 point_) {
    s_gestureOnUI = false;
    Selectable* control = s_pressed.Get();
    // Cleared before any callback, so code run from OnPointerUp finds no gesture in progress.
    s_pressed.Reset();
    if (control == nullptr) {
        return;
    }
    const bool over = RaycastWindow(runtime_, point_).m_control == control;
    control->m_pressed = control->m_pointerInside = false;
    // A control disabled since the last Hold gets a cancel in place of the up event, even with the
    // pointer over it.
    if (control->IsInteractable()) {
        control->OnPointerUp({point_, s_pressPosition}, over);
    } else {
        control->OnPointerCancel();
    }
}

// Does nothing when no control is pressed, so callers need not check first.
void UiPointerRouter::Cancel() {
    Selectable* control = s_pressed.Get();
    s_pressed.Reset();
    if (control != nullptr) {
        control->m_pressed = control->m_pointerInside = false;
        control->OnPointerCancel();
    }
}

Selectable* UiPointerRouter::DragTakerAbove(const Selectable& control_) {
    // Starts at the parent, so the control never finds itself, and with nested scroll views the
    // inner one wins.
    for (const Transform* t = control_.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s != nullptr && !s->IsBeingDestroyed() && s->IsInteractable() && s->HandlesDrag()) {
                return s;
            }
        }
    }
    return nullptr;
}

void UiPointerRouter::Reset() {
    // Unlike Cancel, this drops the handle without calling the control.
    s_pressed.Reset();
    s_pressPosition = {};
    s_gestureOnUI = false;
}

UiHit RaycastUI(const Runtime& runtime_, Vec2 screenPoint_) {
    return RaycastWindow(runtime_, ScreenToWindow(screenPoint_));
}

void UpdateUIInput(Runtime& runtime_) {
    // Hit tests read the rects, so these must be up to date before the pointer is routed.
    LayoutPass(runtime_);
    UiPointerRouter::Route(runtime_);
    RouteWheel(runtime_);
    // Fetched after the pointer, which may have ended an edit, and kept before ProcessKeys, which
    // may end it too. Navigation thus still learns that this tick's keys were the field's.
    InputField* field = InputField::Focused();
    if (field != nullptr) {
        field->ProcessKeys();
    }
    UiNavigation::Update(runtime_, field);
    // Again, so what the pointer moved this tick is in place before anything reads or draws it.
    LayoutPass(runtime_);
}

void EmitUI(const Runtime& runtime_, DrawList& list_) {
    const UiTree tree(runtime_);
    EmitVisitor visitor(list_);
    // Canvases are added in order, so a later one is drawn over the earlier ones.
    for (const Canvas* canvas : tree.Canvases()) {
        tree.Walk(*canvas, visitor);
    }
}

void ResetUIStatics() {
    UiPointerRouter::Reset();
    InputField::ResetStatics();
    UiNavigation::Reset();
    // Leaving out the second argument also puts the full-scaling limit back to its default.
    Text::SetSizeScale(1.0f);
}

}  // namespace engine
