/*
 * Runs the end of a level, from the last hit to the player's next choice. EndGame locks the
 * controls and starts EndSequence, which waits, raises the backdrop, fills one of three panels,
 * pays a win and shows the panel; Restart, NextLevel and GoToMenu lead on from there. Reset opens
 * each try by clearing the last result and noting whether the level's article is already known,
 * which FoundArticleLine later compares with the state at the win. Levels played from a code or
 * the editor pass through the same steps but record no best or stars and pay no coins.
 */
#include "lumenfold/play/LevelEndFlow.h"

#include <string>

#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HandleSetters.h"
#include "lumenfold/play/HudView.h"
#include "lumenfold/play/LevelData.h"

namespace lf {

void LevelEndFlow::Awake() {
    Reset();
}

void LevelEndFlow::Reset() {
    m_shownPanel = EndPanel::None;
    m_newBest = false;
    m_winPaid = false;
    m_winCoins = 0;
    m_winCoinsFirst = false;
    m_winCoinsCounted = false;
    m_stars = 0;
    m_foundArticle.clear();
    SetActive(m_winMenu, false);
    SetActive(m_loseMenu, false);
    SetActive(m_EndingPanel, false);
    ShowEndScreen(false);
    SetActive(m_endFamily, false);
    // Undoes the ending, which may have hidden the picture in favour of the family.
    if (engine::Image* picture = m_endPicture.Get()) {
        picture->GetGameObject().SetActive(true);
    }
    // Must be read before play starts: an article unknown here but found by the time of the win
    // was found in this try.
    m_article = Globals::CurrentLevel;
    m_articleKnown = Progress::ArticleFound(m_article);
}

namespace {
// A level from a code or the editor: it borrows a story level's looks, never its par, coins,
// article or place in the story.
bool Shared() {
    return LevelData::PlaysInstead(Globals::CurrentLevel);
}
}  // namespace

int LevelEndFlow::Launches() const {
    return GameManager::Instance != nullptr ? GameManager::Instance->Launches() : 0;
}

// The controls lock at once, ahead of the delay. Stopping the running routines first keeps a
// second call from leaving two end sequences waiting side by side.
void LevelEndFlow::EndGame(bool won_) {
    if (HudView* hud = m_hud.Get()) {
        hud->DisableControls(true);
    }
    StopAllRoutines();
    StartRoutine(EndSequence(won_));
}

engine::Routine LevelEndFlow::EndSequence(bool won_) {
    // Nothing is recorded or paid before this wait is over, so a Restart during it drops the
    // result along with the routine.
    co_await engine::WaitSeconds{kEndDelay};
    HudView* hud = m_hud.Get();
    if (hud != nullptr) {
        hud->HidePlayScreen();
    }
    ShowEndScreen(true);
    engine::GameObject* panel = nullptr;
    if (won_) {
        if (hud != nullptr) {
            hud->DisableControls(true);
        }
        PickMusic(kWinTrack, true);
        // With 16 records this is level 15, as 15 + 1 == 16. A shared level borrowing number 15
        // gets the ordinary win panel instead.
        if (Globals::CurrentLevel + 1 == LevelData::kLevelCount && !Shared()) {
            // The last level's best counts too, though its panel is the ending.
            PlayOptions::RecordWin(Globals::CurrentLevel, Launches());
            FillStars();
            const std::string line = PlayOptions::WinLineOf(Globals::CurrentLevel);
            // Without a line of its own the ending's label keeps its text, while the win panel
            // falls back to a general line.
            if (!line.empty()) {
                SetLabel(m_endingLineLabel, line);
            }
            SetLabel(m_endingArticleLabel, FoundArticleLine());
            SetLabel(m_endlessLabel, GameTexts::Get("hud.ending_endless"));
            SetSprite(m_endPicture, m_ending);
            // The family replaces the picture only if the scene has one; otherwise the ending
            // picture set above stays in view.
            if (engine::GameObject* family = m_endFamily.Get()) {
                family->SetActive(true);
                if (engine::Image* picture = m_endPicture.Get()) {
                    picture->GetGameObject().SetActive(false);
                }
            }
            panel = m_EndingPanel.Get();
            m_shownPanel = EndPanel::Ending;
        } else {
            SetSprite(m_endPicture, m_win);
            const bool alone = GameManager::Instance != nullptr && GameManager::Instance->IsAlone();
            m_winText = GameTexts::Get(alone ? "hud.win_title_alone" : "hud.win_title");
            SetLabel(m_winLabel, m_winText);
            const std::string line = PlayOptions::WinLineOf(Globals::CurrentLevel);
            SetLabel(m_winLineLabel, line.empty() ? GameTexts::Get("hud.win_line") : line);
            FillWinStats();
            FillStars();
            SetLabel(m_articleLabel, FoundArticleLine());
            panel = m_winMenu.Get();
            m_shownPanel = EndPanel::Win;
        }
    } else {
        PickMusic(kLoseTrack, false);
        if (hud != nullptr) {
            hud->DisableControls(true);
        }
        // The text key is built from the season, so each season name SeasonOf returns needs its
        // own lose line.
        m_loseText =
            GameTexts::Get("hud.lose_line_" + PlayOptions::SeasonOf(Globals::CurrentLevel));
        SetLabel(m_loseLabel, m_loseText);
        SetSprite(m_endPicture, m_lose);
        panel = m_loseMenu.Get();
        m_shownPanel = EndPanel::Lose;
    }
    // Before the panel shows: its coin line reads what was paid.
    if (won_ && panel != nullptr) {
        PayWin();
    }
    ShowPanel(panel);
}

void LevelEndFlow::PayWin() {
    // The flag is set before anything is paid and only Reset clears it, so one try pays at most
    // once. Shared levels are marked as well and keep 0 coins.
    if (m_winPaid) {
        return;
    }
    m_winPaid = true;
    if (Shared()) {
        return;
    }
    // The hook returns the coins and writes m_winCoinsFirst through the pointer; without a hook
    // the win is worth 0.
    m_winCoins = m_payWin ? m_payWin(Globals::CurrentLevel, &m_winCoinsFirst) : 0;
}

namespace {
void Fill(std::string& text_, const std::string& name_, int value_) {
    const std::string token = "{" + name_ + "}";
    // Replaces every occurrence, searching from the start each time. It ends because a written
    // number never contains the token: with launches at 7, "{launches} of {par}" becomes "7 of
    // {par}".
    for (size_t at = text_.find(token); at != std::string::npos; at = text_.find(token)) {
        text_.replace(at, token.size(), std::to_string(value_));
    }
}
}  // namespace

void LevelEndFlow::FillWinStats() {
    const int level = Globals::CurrentLevel;
    if (Shared()) {
        m_newBest = false;
        m_winStats = GameTexts::Get("hud.win_launches_shared");
        Fill(m_winStats, "launches", Launches());
        SetLabel(m_winStatsLabel, m_winStats);
        SetLabel(m_winBestLabel, "");
        return;
    }
    // Read before RecordWin, which may change it; 0 stands for no earlier win.
    const int before = PlayOptions::BestFor(level);
    // RecordWin has to stay on the left of &&, or a first win, with before at 0, would skip the
    // save. That first win is recorded but not announced as a new best.
    m_newBest = PlayOptions::RecordWin(level, Launches()) && before > 0;
    m_winStats = GameTexts::Get(before > 0 ? "hud.win_launches" : "hud.win_launches_first");
    Fill(m_winStats, "launches", Launches());
    // Asked again after the save, so a best just set is the one shown.
    Fill(m_winStats, "best", PlayOptions::BestFor(level));
    Fill(m_winStats, "par", PlayOptions::ParFor(level));
    SetLabel(m_winStatsLabel, m_winStats);
    SetLabel(m_winBestLabel, m_newBest ? GameTexts::Get("hud.win_new_best") : "");
}

void LevelEndFlow::FillStars() {
    const int level = Globals::CurrentLevel;
    m_stars = Shared() ? 0 : PlayOptions::StarsFor(level, Launches());
    if (!Shared()) {
        PlayOptions::RecordStars(level, m_stars);
    }
    // No par, no stars: the row would promise a mark nobody set.
    SetActive(m_starsRow, m_stars > 0);
    for (size_t i = 0; i < m_starImages.size(); ++i) {
        if (engine::Image* star = m_starImages[i].Get()) {
            // With 2 stars, images 0 and 1 take the lit colour and the later ones the unlit one.
            star->m_color = static_cast<int>(i) < m_stars ? m_starOn : m_starOff;
        }
    }
    SetLabel(m_starsRuleLabel, m_stars > 0 ? GameTexts::Get("hud.win_stars_rule") : "");
}

// Gives the label's line and leaves the bare title in m_foundArticle. Both are empty unless the
// article was found in this try and the level has a title for it.
std::string LevelEndFlow::FoundArticleLine() {
    m_foundArticle.clear();
    if (Shared() || m_articleKnown || !Progress::ArticleFound(m_article) || !m_articleTitle) {
        return "";
    }
    m_foundArticle = m_articleTitle(Globals::CurrentLevel);
    if (m_foundArticle.empty()) {
        return "";
    }
    std::string line = GameTexts::Get("hud.win_article");
    const std::string token = "{title}";
    if (const size_t at = line.find(token); at != std::string::npos) {
        line.replace(at, token.size(), m_foundArticle);
    }
    return line;
}

void LevelEndFlow::ShowPanel(engine::GameObject* panel_) {
    if (panel_ != nullptr) {
        panel_->SetActive(true);
        PlayShow(*panel_);
    }
}

void LevelEndFlow::ShowEndScreen(bool shown_) {
    engine::GameObject* screen = m_endScreen.Get();
    if (screen == nullptr) {
        return;
    }
    screen->SetActive(shown_);
    if (shown_) {
        PlayShow(*screen);
        if (engine::Image* picture = m_endPicture.Get()) {
            PlayShow(picture->GetGameObject());
        }
    }
}

void LevelEndFlow::Restart() {
    // Comes first so that an end sequence still waiting can't raise its panel over the new try.
    StopAllRoutines();
    Reset();
    if (HudView* hud = m_hud.Get()) {
        hud->StartingUI();
        hud->DisableControls(false);
    }
    // Puts the level's looping music back in place of the win or lose track.
    PickMusic(GameManager::Instance != nullptr ? GameManager::Instance->MusicTrack()
                                               : GameManager::LevelMusic(Globals::CurrentLevel),
              true);
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->Reset();
    }
}

void LevelEndFlow::NextLevel() {
    // A shared level's next is not the story's: its player goes back to where it came from.
    if (Globals::CurrentLevel + 1 >= LevelData::kLevelCount || Shared()) {
        GoToMenu();
        return;
    }
    // The number goes up before the hook runs, so whatever it loads can already read the new
    // level.
    ++Globals::CurrentLevel;
    if (m_reloadLevel) {
        m_reloadLevel();
    }
}

void LevelEndFlow::GoToMenu() {
    if (m_enterMenu) {
        m_enterMenu();
    }
}

void LevelEndFlow::PickMusic(int track_, bool loop_) {
    if (m_pickMusic) {
        m_pickMusic(track_, loop_);
    }
}

}  // namespace lf
