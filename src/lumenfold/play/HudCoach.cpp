/*
 * Decides on each update which first-time captions and which launch hint are showing. Update works
 * out every condition afresh from the state of play, the end panel and the level's flags, and Show
 * acts only on a change. The listener added in Start saves that a launch was made, which ends the
 * hint.
 */
#include "lumenfold/play/HudCoach.h"

#include "engine/render/Animator.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LaunchArea.h"
#include "lumenfold/play/LevelEndFlow.h"

namespace lf {

void HudCoach::Start() {
    if (GameManager* manager = GameManager::Instance) {
        manager->OnLaunched([](Caribou& /*caribou_*/, engine::Vec2 /*target_*/) {
            if (!PlayOptions::LaunchHintDone()) {
                PlayOptions::SetLaunchHintDone();
            }
        });
    }
}

void HudCoach::Update() {
    const HudView* canvas = m_canvas.Get();
    const LevelEndFlow* end = m_end.Get();
    // A scene without a LevelEndFlow counts as having no end panel open.
    const bool playing = canvas != nullptr && GameManager::CurrentState() == GameState::GAME &&
                         (end == nullptr || end->m_shownPanel == LevelEndFlow::EndPanel::None);
    Show(m_movesCaption, playing && m_barsFirstTime);
    Show(m_grassCaption, playing && m_barsFirstTime);
    const engine::GameObject* plate = canvas != nullptr ? canvas->m_rainPlate.Get() : nullptr;
    Show(m_weatherCaption,
         playing && m_weatherFirstTime && plate != nullptr && plate->ActiveSelf());
    const LaunchArea* area = m_area.Get();
    // The hint steps aside during a drag and comes back if the drag ends without a launch.
    Show(m_hint, playing && m_hintLevel && !PlayOptions::LaunchHintDone() && area != nullptr &&
                     area->GetGameObject().ActiveInHierarchy() && !area->Aiming() &&
                     Caribou::FindWaiting() != nullptr);
}

void HudCoach::Show(const engine::Handle<engine::GameObject>& object_, bool shown_) {
    engine::GameObject* o = object_.Get();
    // Without this test the "Show" animation would start over on every update.
    if (o == nullptr || o->ActiveSelf() == shown_) {
        return;
    }
    o->SetActive(shown_);
    if (shown_) {
        if (auto* animator = o->GetComponent<engine::Animator>()) {
            animator->Play("Show");
        }
    }
}

}  // namespace lf
