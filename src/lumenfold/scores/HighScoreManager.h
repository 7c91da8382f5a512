#pragma once

#include "engine/core/Component.h"

namespace lf {

// The local score table kept alive across scene loads by GameSet.
class HighScoreManager : public engine::Component {
public:
    static inline HighScoreManager* Instance = nullptr;

    void OnDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
};

}  // namespace lf
