/*
 * Turns the caribou's first pass through the block into a found article: Awake fixes the level's
 * preference key, and the trigger plays the sound, stores 1 under that key and calls Found.
 */
#include "lumenfold/play/ScienceBlock.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/Caribou.h"
#include "lumenfold/play/PlaySound.h"

namespace lf {

void ScienceBlock::Awake() {
    m_sciencePref = Progress::ArticleKey(Globals::CurrentLevel);
}

void ScienceBlock::OnTriggerEnter2D(engine::Collider2D& other_) {
    if (other_.GetGameObject().GetComponent<Caribou>() == nullptr) {
        return;
    }
    if (PrefManager::GetInt(m_sciencePref) != 0) {
        return;
    }
    PlayFieldSound(FieldSound::ArticleFound);
    // Stored before Found runs, so a listener reading the preference already sees the article as
    // found.
    PrefManager::SetInt(m_sciencePref, 1);
    if (Found) {
        Found();
    }
}

}  // namespace lf
