/*
 * Times two paths over the same menu: emitting draw commands for a tree that does not change, and
 * handling pointer input while the article is dragged. Both benchmarks build the tree with
 * BuildMenu, which hangs each rectangle under its parent through Child. They then register a
 * before-tick hook that runs UpdateUIInput and tick once ahead of the timed loop. The drag
 * benchmark queues its pointer press before that tick, so its timed iterations hold moves alone.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::GameObject;

// Returns the new object by reference, so one call's result can be the parent of the next: canvas,
// panel, button, label.
GameObject& Child(engine::Runtime& runtime_, GameObject& parent_, engine::Vec2 anchor_,
                  engine::Vec2 size_, engine::Vec2 position_) {
    GameObject& o = runtime_.CreateObject("ui");
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Place(anchor_, size_, position_);
    return o;
}

// A menu like the game's: a panel of twenty labelled buttons, and a science
// article of some thousand words in a scroll view.
void BuildMenu(engine::Runtime& runtime_) {
    GameObject& canvas = runtime_.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& panel = Child(runtime_, canvas, {0.5f, 0.5f}, {1000, 1800}, {});
    panel.AddComponent<engine::Image>()->m_shadow = 12.0f;
    for (int i = 0; i < 20; ++i) {
        // A step of 70 for buttons 60 high leaves gaps of 10. Offsets run from -60 for i = 0 to
        // -1390 for i = 19, within the panel's 1800.
        GameObject& b = Child(runtime_, panel, {0.5f, 1.0f}, {800, 60},
                              {0, -60.0f - 70.0f * static_cast<float>(i)});
        b.AddComponent<engine::Image>();
        b.AddComponent<engine::Button>();
        GameObject& label = Child(runtime_, b, {0.5f, 0.5f}, {760, 60}, {});
        auto* text = label.AddComponent<engine::Text>();
        text->m_alignment = engine::TextAlign::MiddleCenter;
        text->SetText("Level " + std::to_string(i + 1));
    }
    GameObject& view = Child(runtime_, canvas, {0.5f, 0.0f}, {1000, 300}, {0, 200});
    view.AddComponent<engine::Image>();
    auto* scroll = view.AddComponent<engine::ScrollRect>();
    GameObject& article = Child(runtime_, view, {0.5f, 1.0f}, {960, 300}, {});
    article.GetComponent<engine::RectTransform>()->m_pivot = {0.5f, 1.0f};
    auto* text = article.AddComponent<engine::Text>();
    text->m_fitHeight = true;
    std::string words;
    // Eight visible words and one colour tag pair per pass, so the layout gets 800 words with 100
    // coloured spans.
    for (int i = 0; i < 100; ++i) {
        words += "Caribou <color=#26C6DA>migrate</color> farther than any other land mammal. ";
    }
    text->SetText(words);
    scroll->m_content = article.GetComponent<engine::RectTransform>();
}

// Drawing an unchanged UI: the text layouts come from their caches.
void BM_EmitMenu(benchmark::State& state_) {
    engine::Runtime runtime;
    BuildMenu(runtime);
    runtime.AddBeforeTickHook([&runtime] { engine::UpdateUIInput(runtime); });
    runtime.Tick();
    engine::DrawList list;
    for (auto _ : state_) {
        // Without this the list would grow with each iteration, and the counter below would report
        // the sum instead of one frame's commands.
        list.Clear();
        engine::EmitUI(runtime, list);
        benchmark::DoNotOptimize(list.m_commands.data());
    }
    state_.counters["commands"] = static_cast<double>(list.m_commands.size());
}
BENCHMARK(BM_EmitMenu);

// A tick of UI input while the player drags the article: layout pass, raycast, scroll.
void BM_DragArticle(benchmark::State& state_) {
    engine::Runtime runtime;
    BuildMenu(runtime);
    runtime.AddBeforeTickHook([&runtime] { engine::UpdateUIInput(runtime); });
    engine::InputEvent down;
    down.m_type = engine::InputEvent::Type::PointerDown;
    down.m_position = {540, 300};
    engine::Input::Queue(down);
    runtime.Tick();
    float y = 300.0f;
    for (auto _ : state_) {
        // Moves one unit per iteration up to 601, then jumps back to 300, so the drag can go on
        // for however many iterations the library picks.
        y = y > 600.0f ? 300.0f : y + 1.0f;
        engine::InputEvent move;
        move.m_type = engine::InputEvent::Type::PointerMove;
        move.m_position = {540, y};
        engine::Input::Queue(move);
        // These two calls stand in for runtime.Tick(), which keeps the rest of a tick out of the
        // measurement. The move is queued first so that it is there when the input tick begins.
        engine::Input::BeginTick();
        engine::UpdateUIInput(runtime);
    }
    // The drag ends without a release event, and this state is reached through static calls rather
    // than through the runtime, so it is reset by hand before another benchmark runs.
    engine::Input::Reset();
    engine::ResetUIStatics();
}
BENCHMARK(BM_DragArticle);

}  // namespace
