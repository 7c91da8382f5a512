#pragma once

#include "engine/core/Component.h"

namespace lf {

// The settings and pause menu kept alive across scene loads by GameSet.
class SettingsMenu : public engine::Component {
public:
    static inline SettingsMenu* Instance = nullptr;

    void OnDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
};

}  // namespace lf
