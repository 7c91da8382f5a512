/*
 * Clears the state that outlives a scene, so one test case cannot affect the next. Each group with
 * its own reset function is cleared through it, and the loose statics are set here. A new static
 * that survives a scene load needs a line here too.
 */
#include "lumenfold/session/GameStatics.h"

#include "lumenfold/audio/AudioStatics.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/endless/DailyRun.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/LevelSelect.h"
#include "lumenfold/menus/SetShop.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/menus/StandInNames.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/play/PlayStatics.h"
#include "lumenfold/scores/DailyTable.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/scores/ScoreStatics.h"
#include "lumenfold/session/ClearData.h"
#include "lumenfold/session/GameSet.h"
#include "lumenfold/session/WatchRun.h"
#include "lumenfold/shop/ShopStatics.h"

namespace lf {

void ResetGameStatics() {
    Globals::ResetStatics();
    ResetAudioStatics();
    ResetPlayStatics();
    // With None, the next GameSet::Awake for a real game runs its full set-up instead of the
    // later-scene path.
    GameSet::Game = VaneyGameTitle::None;
    GameTexts::Reset();
    // Only the pointers are cleared here; the objects are not destroyed.
    SettingsMenu::Instance = nullptr;
    HowToPlay::Instance = nullptr;
    HowToPlay::LastPage = 0;
    HighScoreManager::Instance = nullptr;
    StoryManager::ResetStatics();
    StandInNames::ResetStatics();
    ResetScoreStatics();
    ResetShopStatics();
    // Left true, it would open the credits in the next scene that holds a ClearData.
    ClearData::m_openCredits = false;
    Level::Select = nullptr;
    SetShop::StartShop = false;
    SetShop::StartLevels = false;
    DailyRun::m_chosen = false;
    DailyTable::m_reopen = false;
    WatchRun::End();
    AppData::m_links.Reset();
    FollowButton::m_links.Reset();
}

}  // namespace lf
