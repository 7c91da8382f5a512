#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "lumenfold/config/Season.h"
#include "lumenfold/play/EndlessRun.h"

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

namespace lf {

class EndlessStoryGenerator;

// Endless mode's seasons, years, block odds and family, and the furthest season reached.
// Its presence in a scene is what makes the level an endless one.
class EndlessManager : public EndlessRun {
public:
    // A story finished before endless mode existed left only the last level's unlock key;
    // such a save opens endless mode too.
    static void UnlockForFinishedStory();

    int m_seasonIndex = 0;  // the odds set NewOdds takes next
    // The run's score for the endless table: the year reached, set at each season change.
    int m_score = 0;
    int m_maxFamilySize = 0;
    int m_familySize = 0;
    int m_strength = 0;
    int m_babyStrength = 0;
    int m_mateStrength = 0;
    bool m_hasMate = false;
    int m_children = 0;
    Season m_season = Season::Winter;
    engine::Handle<engine::SpriteRenderer> m_backgroundArt;
    engine::Handle<engine::SpriteRenderer> m_foregroundArt;
    std::vector<engine::SpritePtr> m_backgroundSeasons;  // by Season
    std::vector<engine::SpritePtr> m_foregroundSeasons;
    std::vector<std::string> m_seasonLabels;  // by Season
    std::vector<SeasonOdds> m_seasonOdds;     // used in turn, one per board
    engine::Handle<engine::Text> m_seasonLabel;
    engine::Handle<engine::Text> m_yearLabel;
    engine::Handle<engine::Text> m_highSeasonLabel;
    engine::Handle<engine::Text> m_highYearLabel;
    float m_stone = 0.0f;
    float m_slush = 0.0f;
    float m_ice = 0.0f;
    float m_cracked = 0.0f;

    // The run starts: the player joins the family and the first season (Spring of the
    // year after the start year) begins.
    void Awake() override;
    void Start() override;

    int FamilySize() const override { return m_familySize; }
    int Strength() const override { return m_strength; }
    int SeasonTrack() const override;
    void SeasonSurvived() override;

    // One season on, with its art, labels, record and score.
    void AdvanceSeason();
    // Takes the next odds set for the coming board.
    void NewOdds() override;
    // A block code 0 to 4 for one cell of an endless board.
    int RandomBlock() override;
    // The block code a draw v_ in 0..1 gives under the odds in force.
    int BlockFor(float v_) const;
    void AddFamilyMember(FamilyMember type_);
    void RemoveFamilyMember(FamilyMember type_);

    int Year() const { return m_year; }
    // Seasons begun since the run started, the first one included.
    int SeasonsBegun() const { return m_seasonsBegun; }
    // The label of a season, or "" when the scene gave none.
    std::string SeasonLabel(Season season_) const;

private:
    void RecordHighScore();

    engine::Handle<EndlessStoryGenerator> m_story;
    int m_year = 1999;
    int m_seasonsBegun = 0;
};

}  // namespace lf
