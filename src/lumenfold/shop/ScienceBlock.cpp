/*
 * Unlocks the current level's article the first time a Caribou enters the trigger: it plays the
 * purchase sound, saves the article's key as 1 and makes the science button usable. Awake takes
 * the key from Globals::CurrentLevel, so the level must be set before then.
 */
#include "lumenfold/shop/ScienceBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "lumenfold/audio/SoundManager.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/shop/SciencePiece.h"

namespace lf {

void ScienceBlock::Awake() {
    m_sciencePref = Progress::ArticleKey(Globals::CurrentLevel);
    if (engine::Runtime::Instance != nullptr) {
        m_scienceButton = engine::Runtime::Instance->FindObjectOfType<ScienceButton>();
    }
}

void ScienceBlock::OnTriggerEnter2D(engine::Collider2D& other_) {
    if (other_.GetGameObject().GetComponent<Caribou>() == nullptr) {
        return;
    }
    // A non-zero key means the article is already held, so a later pass is silent and writes
    // nothing.
    if (PrefManager::GetInt(m_sciencePref) != 0) {
        return;
    }
    PlayGameSound(&SoundManager::m_purchase);
    PrefManager::SetInt(m_sciencePref, 1);
    if (ScienceButton* button = m_scienceButton.Get()) {
        button->Disable(true);
    }
}

}  // namespace lf
