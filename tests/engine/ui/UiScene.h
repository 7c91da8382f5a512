/*
 * Gives a test a runtime whose UI can be built, pressed and drawn. The tree helpers add objects to
 * the runtime; the pointer helpers queue an event and run a tick, and a hook ahead of that tick
 * routes it to the UI. Drawing is separate: it runs no tick and takes the tree as it stands. A
 * derived fixture that overrides SetUp must call this one first, or no input reaches the UI.
 */
#pragma once

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace testsupport {

// A runtime with the UI routed each tick, and helpers to build small UI trees
// and to press the pointer in screen pixels (origin bottom left).
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Statics outlive a test within the same process, so they are reset both before and after
        // it.
        engine::ResetUIStatics();
        Rt().AddBeforeTickHook([this] { engine::UpdateUIInput(Rt()); });
    }
    void TearDown() override {
        engine::ResetUIStatics();
        EngineTest::TearDown();
    }

    engine::GameObject& MakeCanvas(int sortOrder_ = 0) {
        engine::GameObject& o = Rt().CreateObject("canvas");
        o.AddComponent<engine::Canvas>()->m_sortOrder = sortOrder_;
        return o;
    }

    // A child placed at anchor_ with its centre offset by position_ (reference units).
    engine::GameObject& MakeRect(engine::GameObject& parent_, const std::string& name_,
                                 engine::Vec2 anchor_, engine::Vec2 size_,
                                 engine::Vec2 position_ = {}) {
        engine::GameObject& o = Rt().CreateObject(name_);
        o.GetTransform().SetParent(&parent_.GetTransform(), false);
        o.AddComponent<engine::RectTransform>()->Place(anchor_, size_, position_);
        return o;
    }

    engine::Image* MakePanel(engine::GameObject& parent_, const std::string& name_,
                             engine::Vec2 anchor_, engine::Vec2 size_,
                             engine::Vec2 position_ = {}) {
        return MakeRect(parent_, name_, anchor_, size_, position_).AddComponent<engine::Image>();
    }

    // Only queues, so a test can put several events into one tick.
    static void Queue(engine::InputEvent::Type type_, engine::Vec2 screen_) {
        engine::InputEvent e;
        e.m_type = type_;
        e.m_position = screen_;
        engine::Input::Queue(e);
    }
    // Leaves the pointer down; a later Release has to end the gesture.
    void Press(engine::Vec2 screen_) {
        Queue(engine::InputEvent::Type::PointerDown, screen_);
        Tick();
    }
    void DragTo(engine::Vec2 screen_) {
        Queue(engine::InputEvent::Type::PointerMove, screen_);
        Tick();
    }
    void Release(engine::Vec2 screen_) {
        Queue(engine::InputEvent::Type::PointerUp, screen_);
        Tick();
    }
    // Takes two ticks, one for the press and one for the release.
    void Tap(engine::Vec2 screen_) {
        Press(screen_);
        Release(screen_);
    }

    engine::DrawList Draw() const {
        engine::DrawList list;
        engine::EmitUI(*m_runtime, list);
        return list;
    }
};

}  // namespace testsupport
