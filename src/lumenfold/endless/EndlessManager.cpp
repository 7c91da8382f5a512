/*
 * Runs an endless game's seasons, block odds and family numbers. Awake makes the first season
 * step, and SeasonSurvived makes each later one, pays its coins and has the story generator tell a
 * story. NewOdds puts one set of chances in force, and RandomBlock draws against it until the next
 * call. The family fields are shared state: EndlessStoryGenerator::TryPiece changes them directly,
 * without going through AddFamilyMember or RemoveFamilyMember.
 */
#include "lumenfold/endless/EndlessManager.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/endless/EndlessStoryGenerator.h"
#include "lumenfold/endless/LF_EndlessCanvas.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/shop/CoinAward.h"

namespace lf {

void EndlessManager::UnlockForFinishedStory() {
    if (Progress::LevelUnlocked(LevelData::kLevelCount) && !Progress::EndlessUnlocked()) {
        Progress::UnlockEndless();
    }
}
namespace {

void SetLabel(const engine::Handle<engine::Text>& text_, const std::string& value_) {
    if (engine::Text* text = text_.Get()) {
        text->SetText(value_);
    }
}

// A season without a sprite in the list leaves the previous picture in place.
void SetArt(const engine::Handle<engine::SpriteRenderer>& renderer_,
            const std::vector<engine::SpritePtr>& seasons_, Season season_) {
    const auto at = static_cast<size_t>(season_);
    engine::SpriteRenderer* renderer = renderer_.Get();
    if (renderer != nullptr && at < seasons_.size()) {
        renderer->m_sprite = seasons_[at];
    }
}

}  // namespace

std::string EndlessManager::SeasonLabel(Season season_) const {
    const auto at = static_cast<size_t>(season_);
    return at < m_seasonLabels.size() ? m_seasonLabels[at] : std::string();
}

// The stored record is shown before AdvanceSeason, which may replace it with a new one. As
// m_season starts at Winter, that step also raises the year: a start year of 1999 opens with
// Spring 2000.
void EndlessManager::Awake() {
    m_year = Globals::StartYear;
    Globals::CurrentLevel = 0;
    // A stored season out of range (a damaged store) shows no label rather than another one.
    const int storedSeason = Progress::EndlessSeason();
    SetLabel(m_highSeasonLabel, storedSeason >= 0 && storedSeason < kSeasonCount
                                    ? SeasonLabel(static_cast<Season>(storedSeason))
                                    : std::string());
    SetLabel(m_highYearLabel, std::to_string(Progress::EndlessYear()));
    // The player joins with the mate's strength, the same sums as AddFamilyMember makes for
    // Player. The size and strength set before this count only the others.
    ++m_familySize;
    m_strength += m_mateStrength;
    AdvanceSeason();
}

void EndlessManager::Start() {
    m_story = engine::Runtime::Instance->FindObjectOfType<EndlessStoryGenerator>();
}

int EndlessManager::SeasonTrack() const {
    return static_cast<int>(SeasonMusic(m_season));
}

// The season moves first, so AddStory picks a piece against the new season. ShowCoins must follow
// AddStory, because telling a story resets the coin line to 0.
void EndlessManager::SeasonSurvived() {
    AdvanceSeason();
    const int coins = CoinAward::AwardEndlessSeason(CoinAward::Rule());
    if (EndlessStoryGenerator* story = m_story.Get()) {
        story->AddStory();
        if (LF_EndlessCanvas* canvas = story->Canvas()) {
            canvas->ShowCoins(coins);
        }
    }
}

void EndlessManager::AdvanceSeason() {
    const int storedYear = Progress::EndlessYear();
    if (m_season == Season::Winter) {
        m_season = Season::Spring;
        ++m_year;
        // A later year is a record whatever the stored season was, so only the year is compared
        // here.
        if (m_year > storedYear) {
            RecordHighScore();
        }
        SetLabel(m_yearLabel, std::to_string(m_year));
    } else {
        m_season = static_cast<Season>(static_cast<int>(m_season) + 1);
        // Within the record year a later season counts. With Summer 2003 stored, reaching Summer
        // 2003 changes nothing and Fall 2003 is recorded. A year beyond the record was already
        // stored at its Spring, so its later seasons pass this test too.
        if (m_year == storedYear && static_cast<int>(m_season) > Progress::EndlessSeason()) {
            RecordHighScore();
        }
    }
    ++m_seasonsBegun;
    Globals::CurrentScore = m_year;
    // Without this every run would enter the table with the same number.
    m_score = m_year;
    SetLabel(m_seasonLabel, SeasonLabel(m_season));
    SetArt(m_backgroundArt, m_backgroundSeasons, m_season);
    SetArt(m_foregroundArt, m_foregroundSeasons, m_season);
    if (MusicManager::Instance != nullptr) {
        MusicManager::Instance->PickMusic(static_cast<int>(SeasonMusic(m_season)), true);
    }
}

// Writes the current year and season, so both must have moved on before the call.
void EndlessManager::RecordHighScore() {
    Progress::SetEndlessRecord(m_year, static_cast<int>(m_season));
    SetLabel(m_highSeasonLabel, SeasonLabel(m_season));
    SetLabel(m_highYearLabel, std::to_string(m_year));
}

void EndlessManager::NewOdds() {
    if (m_seasonOdds.empty()) {
        return;  // no odds given: every block is snow
    }
    // The index is a public field, so a value outside the list is brought back to the first set
    // before use.
    if (m_seasonIndex < 0 || m_seasonIndex >= static_cast<int>(m_seasonOdds.size())) {
        m_seasonIndex = 0;
    }
    const SeasonOdds& odds = m_seasonOdds[static_cast<size_t>(m_seasonIndex)];
    m_stone = odds.m_stoneChance;
    m_slush = odds.m_slushChance;
    m_ice = odds.m_iceChance;
    m_cracked = odds.m_crackedChance;
    // Wraps after the last set: with three sets the boards use 0, 1, 2, then 0 again.
    ++m_seasonIndex;
    if (m_seasonIndex >= static_cast<int>(m_seasonOdds.size())) {
        m_seasonIndex = 0;
    }
}

int EndlessManager::BlockFor(float v_) const {
    float sum = m_stone;
    if (v_ <= sum) {
        return 3;
    }
    sum += m_slush;
    if (v_ <= sum) {
        return 2;
    }
    sum += m_ice;
    if (v_ <= sum) {
        return 1;
    }
    sum += m_cracked;
    if (v_ <= sum) {
        return 4;
    }
    return 0;
}

int EndlessManager::RandomBlock() {
    return BlockFor(engine::Random::Value());
}

// Checks neither the size limit nor whether a mate is already there; the caller must. TryPiece
// keeps its own copy of the Mate and Baby sums, so a change here belongs there too.
void EndlessManager::AddFamilyMember(FamilyMember type_) {
    ++m_familySize;
    switch (type_) {
        case FamilyMember::Player:
            m_strength += m_mateStrength;
            break;
        case FamilyMember::Mate:
            m_hasMate = true;
            m_strength += m_mateStrength;
            break;
        case FamilyMember::Baby:
            ++m_children;
            m_strength += m_babyStrength;
            break;
    }
}

// Takes off the strengths as they are now, so m_mateStrength and m_babyStrength must not change
// during a run, or joining and leaving no longer cancel out.
void EndlessManager::RemoveFamilyMember(FamilyMember type_) {
    --m_familySize;
    switch (type_) {
        case FamilyMember::Player:
            m_strength -= m_mateStrength;
            break;
        case FamilyMember::Mate:
            m_hasMate = false;
            m_strength -= m_mateStrength;
            break;
        case FamilyMember::Baby:
            --m_children;
            m_strength -= m_babyStrength;
            break;
    }
}

}  // namespace lf
