#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Canvas;
}

namespace lf {

class CheckUnlocked;

// The pause, settings and how-to-play panels on a canvas of their own, kept alive across
// scene loads by GameSet. The canvas shows while a panel is open.
class SettingsMenu : public engine::Component {
public:
    static inline SettingsMenu* Instance = nullptr;

    // The how-to-play pages were opened by play itself; closing them starts the level.
    bool m_howToPlayClose = false;
    engine::Handle<engine::GameObject> m_pauseMenu;
    engine::Handle<engine::GameObject> m_settingsMenu;
    engine::Handle<engine::GameObject> m_howToPlayMenu;
    engine::Handle<engine::GameObject> m_linksMenu;
    std::vector<engine::Handle<CheckUnlocked>> m_checkUnlocks;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Leaving the window during play pauses it.
    void OnApplicationFocus(bool focused_) override;

    void ActivatePause();
    void DeactivatePause();
    void ActivateSettings();
    void DeactivateSettings();
    // Without a how-to-play panel the pages count as closed at once.
    void ActivateHowToPlay(bool close_);
    void DeactiveHowToPlay();
    // The links panel, over whatever is open.
    void ActivateLinks();
    void DeactivateLinks();
    void SettingsClearData();
    void RestartLevel();
    void MainMenu();

    bool CanvasShown() const;

private:
    void ShowCanvas(bool shown_);
    void CheckUnlocks();

    engine::Handle<engine::Canvas> m_canvas;
};

// A scene's control for the shared menu, which outlives the scene.
class SettingsButton : public engine::Component {
public:
    static void OpenPauseSettings();
    static void OpenSettings();
};

}  // namespace lf
