/*
 * Saves the current level's article as found when a Ball first enters the trigger, then tells the
 * scene's ScienceManager if there is one. Later passes see the saved key and do nothing.
 */
#include "lumenfold/shop/ScienceBrick.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/play/Ball.h"
#include "lumenfold/play/PlaySound.h"
#include "lumenfold/shop/ScienceManager.h"

namespace lf {

void ScienceBrick::Awake() {
    // The level number ends the key, so Globals::CurrentLevel must be set before Awake runs.
    m_sciencePref = std::string(Globals::SciencePref) + std::to_string(Globals::CurrentLevel);
}

void ScienceBrick::OnTriggerEnter2D(engine::Collider2D& other_) {
    if (other_.GetGameObject().GetComponent<Ball>() == nullptr) {
        return;
    }
    if (PrefManager::GetInt(m_sciencePref) != 0) {
        return;
    }
    PlayGameSound(&SoundManager::m_purchase);
    PrefManager::SetInt(m_sciencePref, 1);
    if (ScienceManager::Instance != nullptr) {
        ScienceManager::Instance->ArticleFound();
    }
}

}  // namespace lf
