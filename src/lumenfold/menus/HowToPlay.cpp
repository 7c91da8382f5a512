#include "lumenfold/menus/HowToPlay.h"

#include "lumenfold/config/PrefManager.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/MenuHooks.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/effects/PageCount.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/GameManager.h"

namespace lf {
namespace {

// Pages count from 0 here and from 1 in the store.
int StoredPage(int page_) {
    return page_ + 1;
}

}  // namespace

void HowToPlay::Awake() {
    Instance = this;
    MenuHooks::TurnHowToPlayTo = [](int page_) {
        if (Instance != nullptr) {
            Instance->Reset();
            Instance->SetPage(page_);
        }
    };
}

void HowToPlay::Start() {
    if (m_grantStartingPages) {
        StartingHowToPlays();
    }
    Reset();
}

void HowToPlay::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void HowToPlay::StartingHowToPlays() {
    const int starting = Globals::StartingHowToPlays;
    for (int i = 0; i < starting; ++i) {
        Progress::MarkPageSeen(StoredPage(i));
    }
    Progress::SetStartingPages(starting);
    LastPage = starting - 1;
}

void HowToPlay::Reset() {
    for (size_t k = 0; k < m_images.size(); ++k) {
        m_images[k].m_howToPlayPref = Progress::PageKey(StoredPage(static_cast<int>(k)));
        // Exactly 1, as the pages were always read here.
        if (PrefManager::GetInt(m_images[k].m_howToPlayPref) == 1) {
            LastPage = static_cast<int>(k);
        }
    }
    if (PageCount* count = m_count.Get()) {
        count->m_pageMax = LastPage + 1;
    }
    SetPage(0);
    if (PageCount* count = m_count.Get()) {
        count->SetPage(1);
    }
    if (engine::GameObject* end = m_endButton.Get()) {
        end->SetActive(false);
    }
}

void HowToPlay::SetPage(int page_) {
    m_page = page_;
    // A page past the list shows nothing new rather than reading outside it.
    if (page_ >= 0 && page_ < static_cast<int>(m_images.size())) {
        const HowToPlayScreen& screen = m_images[static_cast<size_t>(page_)];
        if (engine::Text* text = m_description.Get()) {
            text->SetText(screen.m_description);
        }
        if (engine::Image* image = m_image.Get()) {
            image->SetSprite(screen.m_image);
        }
    }
    if (m_page >= LastPage) {
        if (engine::GameObject* end = m_endButton.Get()) {
            end->SetActive(true);
        }
    }
    // On the last page the end control takes over from the hint to turn it.
    if (engine::GameObject* hint = m_turnHint.Get()) {
        hint->SetActive(m_page < LastPage);
    }
    if (PageCount* count = m_count.Get()) {
        count->SetPage(m_page + 1);
    }
}

void HowToPlay::Tap() {
    ++m_page;
    if (m_page > LastPage) {
        m_page = 0;
    }
    SetPage(m_page);
}

// From page 0 this wraps to LastPage; the inner test keeps a negative LastPage from becoming the
// page.
void HowToPlay::PreviousPage() {
    SetPage(m_page > 0 ? m_page - 1 : (LastPage > 0 ? LastPage : 0));
}

void HowToPlay::Close() {
    Reset();
    if (auto* manager = engine::Runtime::Instance->FindObjectOfType<GameManager>()) {
        manager->Begin();
    }
}

void HowToPlay::Finish() {
    // Once per showing: a second close would take a level already under way back to its start.
    if (const engine::GameObject* panel = m_panel.Get();
        panel != nullptr && !panel->ActiveInHierarchy()) {
        return;
    }
    // The menu leaves the state at NOTSTARTED first when play opened the pages, so Begin starts it.
    if (SettingsMenu::Instance != nullptr) {
        SettingsMenu::Instance->DeactiveHowToPlay();
    } else if (engine::GameObject* panel = m_panel.Get()) {
        panel->SetActive(false);
    }
    Close();
}

bool HowToPlay::HowToPlayCheck(int howToPlayUnlock_) {
    if (Progress::Welcomed()) {
        if (howToPlayUnlock_ == 0 || Progress::PageSeen(StoredPage(howToPlayUnlock_))) {
            return false;
        }
    }
    Progress::MarkWelcomed();
    Progress::MarkPageSeen(StoredPage(howToPlayUnlock_));
    SetPage(howToPlayUnlock_);
    return true;
}

// At most one action passes per engine tick; a second one in the same tick is dropped, so one
// press cannot turn two pages.
void HowToPlay::PressOnce(void (HowToPlay::*action_)()) {
    const uint64_t tick = engine::Time::TickCount();
    if (tick == m_pressTick) {
        return;
    }
    m_pressTick = tick;
    (this->*action_)();
}

void HowToPlay::Update() {
    const engine::GameObject* panel = m_panel.Get();
    const bool shown = panel != nullptr && panel->ActiveInHierarchy();
    const bool justShown = shown && !m_panelShown;
    m_panelShown = shown;
    // With one switch the scan presses the page's own controls.
    if (!shown || justShown || engine::UiNavigation::Scanning()) {
        return;
    }
    using engine::GamepadButton;
    using engine::Input;
    using engine::Key;
    const engine::GameObject* end = m_endButton.Get();
    if (Input::GetButtonDown("Submit")) {
        PressOnce(end != nullptr && end->ActiveSelf() ? &HowToPlay::Finish : &HowToPlay::Tap);
    } else if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::Space) ||
               Input::GetGamepadButtonDown(GamepadButton::DPadRight)) {
        PressOnce(&HowToPlay::Tap);
    } else if (Input::GetKeyDown(Key::Left) ||
               Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) {
        PressOnce(&HowToPlay::PreviousPage);
    } else {
        return;
    }
    // The Return that closes the pages must not pause the level it starts.
    engine::UiNavigation::TakeInput();
}

}  // namespace lf
