#pragma once

// Setters for UI parts held by handle: a part that is gone is simply left alone.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lf {

inline void SetActive(const engine::Handle<engine::GameObject>& object_, bool active_) {
    if (engine::GameObject* o = object_.Get()) {
        o->SetActive(active_);
    }
}

inline void SetInteractable(const engine::Handle<engine::Button>& button_, bool interactable_) {
    if (engine::Button* b = button_.Get()) {
        b->SetInteractable(interactable_);
    }
}

inline void SetLabel(const engine::Handle<engine::Text>& label_, const std::string& text_) {
    if (engine::Text* t = label_.Get()) {
        t->SetText(text_);
    }
}

inline void SetSprite(const engine::Handle<engine::Image>& image_,
                      const engine::SpritePtr& sprite_) {
    if (engine::Image* i = image_.Get(); i != nullptr && sprite_) {
        i->SetSprite(sprite_);
    }
}

// Plays the "Show" state when the object animates; a plain object just appears.
inline void PlayShow(engine::GameObject& object_) {
    if (auto* animator = object_.GetComponent<engine::Animator>()) {
        animator->Play("Show");
    }
}

}  // namespace lf
