#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace lf {

class PageCount;

// The how-to-play pages: a picture and a text each, shown from the first to the last unlocked
// one, a tap at a time, back to the first after the last. Closing them starts or resumes play.
class HowToPlay : public engine::Component {
public:
    struct HowToPlayScreen {
        std::string m_description;
        engine::SpritePtr m_image;
        std::string m_howToPlayPref;  // "HowToPlay" + (position + 1), set by Reset
    };

    static inline HowToPlay* Instance = nullptr;
    // Index of the last page that may be shown; shared by every panel.
    static inline int LastPage = 0;

    engine::Handle<engine::Text> m_description;
    engine::Handle<engine::Image> m_image;
    engine::Handle<PageCount> m_count;
    engine::Handle<engine::GameObject> m_endButton;  // shown on the last unlocked page
    engine::Handle<engine::GameObject> m_turnHint;   // how to turn: hidden on the last page
    std::vector<HowToPlayScreen> m_images;
    // The shown panel; its keys (Return or A, the arrows) act only while it shows.
    engine::Handle<engine::GameObject> m_panel;

    // Set where no data reset grants the starting pages at scene start (a bare level scene).
    bool m_grantStartingPages = false;

    void Awake() override;
    // Shows the first page, so the panel opens ready however play reaches it.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Grants the scene's starting pages: keys HowToPlay1.. set, LastPage at the last of them.
    static void StartingHowToPlays();
    // Rescans the unlocked pages and returns to the first.
    void Reset();
    void SetPage(int page_);
    void NewPage(int page_) {
        Reset();
        SetPage(page_);
    }
    // Next page, back to the first after LastPage.
    void Tap();
    void Close();
    // Unlocks and shows page howToPlayUnlock_ if it is new; true when it did.
    bool HowToPlayCheck(int howToPlayUnlock_);

    int Page() const { return m_page; }
    // The panel's end control: Close through the settings menu when there is one.
    void Finish();

private:
    void PressOnce(void (HowToPlay::*action_)());
    void PreviousPage();

    int m_page = 0;
    uint64_t m_pressTick = UINT64_MAX;
    // The panel showed at the last Update; the press that opened it must not turn a page too.
    bool m_panelShown = false;
};

}  // namespace lf
