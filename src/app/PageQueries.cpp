// What the page around the game may ask it while it runs (Module._lumenfold_...), for its own
// scripts and the browser tests.
#ifdef __EMSCRIPTEN__

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Fonts.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/PlayOptions.h"

extern "C" {

// 1 while decorative motion is kept still, by the player's choice or the browser's wish.
__attribute__((used, visibility("default"))) int lumenfold_calm_motion() {
    return lf::PlayOptions::MotionReduced() ? 1 : 0;
}

// How many letters shown so far no font of the page has (each drawn as a box).
__attribute__((used, visibility("default"))) int lumenfold_uncovered_letters() {
    return static_cast<int>(engine::UncoveredLetterCount());
}

// The texts on screen now, one element's after another, each ended by a line feed.
__attribute__((used, visibility("default"))) const char* lumenfold_shown_texts() {
    static std::string shown;
    shown.clear();
    if (engine::Runtime::Instance == nullptr) {
        return shown.c_str();
    }
    for (const auto& object : engine::Runtime::Instance->Objects()) {
        if (!object || !object->ActiveInHierarchy()) {
            continue;
        }
        if (const engine::Text* text = object->GetComponent<engine::Text>();
            text != nullptr && text->IsActiveAndEnabled() && !text->GetText().empty()) {
            shown += text->GetText();
            shown += '\n';
        }
    }
    return shown.c_str();
}
}

#endif
