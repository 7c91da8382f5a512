/*
 * Runs the level list and switches it between chapters to play and science articles to read.
 * LevelSelect numbers its rows in OnEnable, which gives each Level its keys and texts, then places
 * and labels them in SetGroup. ToggleScience flips the mode and passes it on to the rows, which
 * show a text or a lock according to the mode and what is unlocked. Activate looks back through
 * Level::Select to learn whether to open an article or choose the level.
 */
#include "lumenfold/menus/LevelSelect.h"
#include "lumenfold/config/Progress.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/CheckUnlocked.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/effects/ScreenFade.h"
#include "lumenfold/menus/StoryManager.h"
#include "lumenfold/shop/CoinAward.h"
#include "lumenfold/shop/ScienceManager.h"

namespace lf {

void LevelSelect::OnEnable() {
    Level::Select = this;
    for (size_t i = 0; i < m_levels.size(); ++i) {
        if (Level* level = m_levels[i].Get()) {
            // Positions count from 0, levels from 1. This must come before SetGroup, which reads
            // the unlock state under the key SetIndex hands out.
            level->SetIndex(static_cast<int>(i) + 1);
        }
    }
    SetGroup();
}

void LevelSelect::OnDestroy() {
    // Another list may have registered itself since; its entry must not be cleared.
    if (Level::Select == this) {
        Level::Select = nullptr;
    }
}

void LevelSelect::SetGroup() {
    for (size_t i = 0; i < m_levels.size(); ++i) {
        Level* level = m_levels[i].Get();
        if (level == nullptr) {
            continue;
        }
        // Rows are spaced by their place in the list: from a start of 0 with a spacing of -100,
        // the third row lies at -200.
        if (auto* rect = level->GetGameObject().GetComponent<engine::RectTransform>()) {
            rect->m_anchoredPosition.y =
                m_startingPosition.y + m_itemSpacingY * static_cast<float>(i);
        }
        CheckUnlocked* check = level->Unlock();
        if (check != nullptr) {
            check->Check();
        }
        if (check != nullptr && check->IsUnlocked()) {
            // A story table shorter than the list leaves the number on its own.
            const std::string title = StoryManager::GetLevelTitle(static_cast<int>(i));
            const std::string number = std::to_string(i + 1);
            level->SetText(title.empty() ? GameTexts::Fill("menu.chapter", {{"number", number}})
                                         : GameTexts::Fill("menu.chapter_titled",
                                                           {{"number", number}, {"title", title}}));
        }
        level->GetGameObject().SetActive(true);
        // Comes last, as it picks the text or the lock from the state checked above.
        level->ToggleScience(m_scienceMode);
    }
    ShowStoryRows();
}

void LevelSelect::ShowStoryRows() {
    for (const auto& handle : m_storyOnly) {
        if (engine::GameObject* row = handle.Get()) {
            row->SetActive(!m_scienceMode);
        }
    }
}

void LevelSelect::UnlockAll() {
    for (const auto& handle : m_levels) {
        if (Level* level = handle.Get(); level != nullptr && level->Unlock() != nullptr) {
            // Stored under the key of the row's own check, then checked again so that SetGroup
            // below finds the row unlocked.
            PrefManager::SetInt(level->Unlock()->m_pref, 1);
            level->Unlock()->Check();
        }
    }
    SetGroup();
}

void LevelSelect::ToggleScience() {
    m_scienceMode = !m_scienceMode;
    if (engine::Text* title = m_title.Get()) {
        title->SetText(m_scienceMode ? m_scienceTitle : m_levelTitle);
    }
    for (const auto& handle : m_levels) {
        if (Level* level = handle.Get()) {
            level->ToggleScience(m_scienceMode);
        }
    }
    ShowStoryRows();
}

void Level::SetIndex(int index_) {
    m_index = index_;
    m_levelPref = Progress::LevelKey(index_);
    m_sciencePref = Progress::ArticleKey(index_);
    m_levelText = GameTexts::Fill("menu.level", {{"number", std::to_string(index_)}});
    // The article's title is read once, here: without a ScienceManager at this moment it stays
    // empty until the index is set again.
    m_scienceText = GameTexts::Fill("menu.science_entry",
                                    {{"number", std::to_string(index_)},
                                     {"title", ScienceManager::Instance != nullptr
                                                   ? ScienceManager::Instance->ReturnTitle(index_)
                                                   : ""}});
    Check();
}

void Level::Check() {
    m_checkUnlocked = GetGameObject().GetComponent<CheckUnlocked>();
    m_button = GetGameObject().GetComponent<engine::Button>();
    if (CheckUnlocked* check = m_checkUnlocked.Get()) {
        // The key goes in before the check, so that the answer is about this level.
        check->m_pref = m_levelPref;
        check->Check();
    }
}

bool Level::IsWon() const {
    // An unlocked next level counts as a win too: level 4 reads as won once level 5 is unlocked,
    // even without a win of its own on record.
    return Progress::LevelWon(m_index) || Progress::LevelUnlocked(m_index + 1);
}

void Level::ShowStars() {
    const int stars = PlayOptions::StarsOf(m_index);
    if (engine::GameObject* row = m_starsRow.Get()) {
        row->SetActive(stars > 0);
    }
    for (size_t i = 0; i < m_starImages.size(); ++i) {
        if (engine::Image* star = m_starImages[i].Get()) {
            // With 2 stars and three images, images 0 and 1 take m_starOn and image 2 takes
            // m_starOff.
            star->m_color = static_cast<int>(i) < stars ? m_starOn : m_starOff;
        }
    }
}

void Level::SetLevel() {
    Globals::CurrentLevel = m_index;
}

void Level::ToggleScience(bool science_) {
    CheckUnlocked* check = m_checkUnlocked.Get();
    engine::Text* text = m_text.Get();
    engine::GameObject* lock = m_lockImage.Get();
    engine::Button* button = m_button.Get();
    auto show = [&](const std::string& label_, bool locked_) {
        if (text != nullptr) {
            text->SetText(label_);
        }
        if (lock != nullptr) {
            lock->SetActive(locked_);
        }
    };
    if (engine::GameObject* won = m_wonMark.Get()) {
        won->SetActive(!science_ && check != nullptr && check->IsUnlocked() && IsWon());
        ShowStars();
    }
    // A locked level shows the lock in both modes, so its article stays out of reach even if the
    // article's own key is set.
    if (check == nullptr || !check->IsUnlocked()) {
        show("", true);
        if (check != nullptr) {
            check->Check();
        }
        return;
    }
    if (!science_) {
        show(m_levelText, false);
        if (button != nullptr) {
            // Switched on again, since a locked article may have switched it off in science mode.
            button->SetInteractable(true);
        }
        return;
    }
    // The level is unlocked but its article is not: the row shows the lock and its button is
    // switched off.
    if (PrefManager::GetInt(m_sciencePref) == 0) {
        show("", true);
        if (button != nullptr) {
            button->SetInteractable(false);
        }
        return;
    }
    show(m_scienceText, false);
}

void Level::Activate() {
    // In science mode a press leaves CurrentLevel alone and starts no fade, even when no article
    // handler is set.
    if (Select != nullptr && Select->m_scienceMode) {
        if (Select->m_openArticle) {
            Select->m_openArticle(m_index);
        }
        return;
    }
    // Stored before the fade begins, so whatever follows it finds the chosen level.
    SetLevel();
    if (ScreenFade* fade = m_fade.Get()) {
        fade->FadeOut(1.0f);
    }
}

}  // namespace lf
