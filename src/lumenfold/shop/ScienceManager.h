#pragma once

#include "engine/core/Component.h"

namespace lf {

// The science articles of a scene. Play only needs to tell it a level's article was found.
class ScienceManager : public engine::Component {
public:
    static inline ScienceManager* Instance = nullptr;

    int m_foundCount = 0;  // articles found in this scene

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }

    // The in-level science button becomes usable.
    void ArticleFound();
};

}  // namespace lf
