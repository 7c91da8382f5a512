/*
 * Turns the endless mode's TOML file into an EndlessData value and copies part of it onto an
 * EndlessManager. Get loads the file on first use and Parse takes text directly; both end in
 * FromFile, which warns about a bad odds set or story, drops it and goes on with the rest. A file
 * that cannot be read gives a default EndlessData, with zero numbers and empty lists. Apply hands
 * over the family, odds and labels only; stories and texts are read from the data itself.
 */
#include "lumenfold/endless/EndlessData.h"

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "lumenfold/endless/EndlessManager.h"

namespace lf {
namespace {

// A name's position here becomes its slot in a piece's m_seasons, which TryPiece indexes by Season
// value, so the order must follow the enum.
constexpr const char* kSeasonNames[kSeasonCount] = {"spring", "summer", "fall", "winter"};
// Only these keys are copied into m_texts. A key used in the code but not listed here reads as ""
// without a warning, even if the file has it.
constexpr const char* kTextKeys[] = {"opening",  "end_title", "end_reached", "end_initials",
                                     "end_best", "end_save",  "end_table",   "hud_moves"};

// Writes out_ only on a match. The player has no name here, so a file cannot make the player join
// or leave.
bool MemberOf(const std::string& text_, FamilyMember& out_) {
    if (text_ == "mate") {
        out_ = FamilyMember::Mate;
        return true;
    }
    if (text_ == "baby") {
        out_ = FamilyMember::Baby;
        return true;
    }
    return false;
}

EndlessData FromFile(const engine::DataFile& file_) {
    const std::string& name = file_.Name();
    auto warn = [&name](const std::string& what_) { engine::LogWarning(name + ": " + what_); };
    EndlessData data;
    data.m_familySize = file_.GetInt("family.size", 0);
    data.m_strength = file_.GetInt("family.strength", 0);
    data.m_mateStrength = file_.GetInt("family.mate_strength", 0);
    data.m_babyStrength = file_.GetInt("family.baby_strength", 0);
    data.m_maxFamilySize = file_.GetInt("family.max_size", 0);
    data.m_hasMate = file_.GetBool("family.has_mate", false);
    data.m_children = file_.GetInt("family.children", 0);

    for (int i = 0; i < file_.Count("odds"); ++i) {
        const std::string at = "odds." + std::to_string(i) + ".";
        SeasonOdds odds{file_.GetFloat(at + "stone", 0.0f), file_.GetFloat(at + "slush", 0.0f),
                        file_.GetFloat(at + "ice", 0.0f), file_.GetFloat(at + "cracked", 0.0f)};
        // What the four chances leave of 1 is the share of block code 0: 0.1, 0.2, 0.3 and 0.1 add
        // up to 0.7 and leave 0.3.
        const float sum =
            odds.m_stoneChance + odds.m_slushChance + odds.m_iceChance + odds.m_crackedChance;
        // The small tolerance lets through sets meant to add up to exactly 1 whose float sum
        // rounds a little above it. A NaN fails these comparisons and is refused too.
        const bool inRange = odds.m_stoneChance >= 0.0f && odds.m_slushChance >= 0.0f &&
                             odds.m_iceChance >= 0.0f && odds.m_crackedChance >= 0.0f &&
                             sum <= 1.0f + 1e-6f;
        if (!inRange) {
            warn("odds set " + std::to_string(i + 1) +
                 " needs chances of 0 or more that add up to at most 1; left out");
            // Later sets move up a place, since the manager walks the shortened list by position.
            // The warning counts sets from 1, as they stand in the file.
            continue;
        }
        data.m_odds.push_back(odds);
    }
    data.m_labels = file_.GetStrings("seasons.labels", {});
    // A wrong count is only reported and the labels are kept as given; SeasonLabel checks its
    // index, so a season past the end shows no label.
    if (data.m_labels.size() != static_cast<size_t>(kSeasonCount)) {
        warn("seasons.labels needs one name for each of the " + std::to_string(kSeasonCount) +
             " seasons");
    }

    for (int i = 0; i < file_.Count("piece"); ++i) {
        const std::string at = "piece." + std::to_string(i) + ".";
        const std::string which = "story " + std::to_string(i + 1);
        StoryEntry entry;
        StoryPiece& piece = entry.m_piece;
        piece.m_story = file_.GetString(at + "text", "");
        if (piece.m_story.empty()) {
            warn(which + " has no text; left out");
            continue;
        }
        // One unknown season name spoils the whole story, but the refusal waits for the check
        // further down, where the event name is tested as well.
        bool known = true;
        for (const std::string& season : file_.GetStrings(at + "seasons", {})) {
            bool found = false;
            for (int s = 0; s < kSeasonCount; ++s) {
                if (season == kSeasonNames[s]) {
                    piece.m_seasons[static_cast<size_t>(s)] = true;
                    found = true;
                }
            }
            known = known && found;
        }
        const std::string joins = file_.GetString(at + "joins", "");
        const std::string leaves = file_.GetString(at + "leaves", "");
        // Both start as Player, a value MemberOf never gives, so a piece that names nobody ends up
        // with Player as its member.
        FamilyMember joiner = FamilyMember::Player;
        FamilyMember leaver = FamilyMember::Player;
        piece.m_addFamilyMember = !joins.empty();
        piece.m_removeFamilyMember = !leaves.empty();
        // A piece holds a single m_familyMember for both directions, so joins "mate" with leaves
        // "baby" cannot be stored and is refused.
        if ((!joins.empty() && !MemberOf(joins, joiner)) ||
            (!leaves.empty() && !MemberOf(leaves, leaver)) ||
            (!joins.empty() && !leaves.empty() && joiner != leaver)) {
            warn(which +
                 ": joins and leaves take \"mate\" or \"baby\", the same one when both are given; "
                 "left out");
            continue;
        }
        piece.m_familyMember = !joins.empty() ? joiner : leaver;
        piece.m_needsChildren = file_.GetInt(at + "needs_calves", 0);
        piece.m_needsMate = file_.GetBool(at + "needs_mate", false);
        piece.m_needsFamilySize = file_.GetInt(at + "needs_family", 0);
        entry.m_event = file_.GetString(at + "event", "");
        if (!known ||
            (!entry.m_event.empty() && entry.m_event != "avalanche" && entry.m_event != "snow")) {
            warn(which +
                 ": seasons are spring, summer, fall, winter and events avalanche or snow; left "
                 "out");
            continue;
        }
        data.m_stories.push_back(std::move(entry));
    }
    // A missing text is still stored, as "", so the warning comes once at load and not at each
    // lookup.
    for (const char* key : kTextKeys) {
        const std::string text = file_.GetString(std::string("texts.") + key, "");
        if (text.empty()) {
            warn(std::string("texts.") + key + " is missing");
        }
        data.m_texts[key] = text;
    }
    return data;
}

}  // namespace

// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& EndlessData::Text(const std::string& key_) const {
    static const std::string none;
    const auto found = m_texts.find(key_);
    return found != m_texts.end() ? found->second : none;
}

EndlessData EndlessData::Parse(const std::string& text_, const std::string& name_) {
    const std::optional<engine::DataFile> file = engine::DataFile::Parse(text_, name_);
    return file.has_value() ? FromFile(*file) : EndlessData();
}

// The static is filled on the first call and kept until the program ends. A failed load is kept as
// well, so the file is not tried again.
const EndlessData& EndlessData::Get() {
    static const EndlessData data = [] {
        const std::optional<engine::DataFile> file =
            engine::DataFile::Load(engine::DataPath("endless.toml"));
        return file.has_value() ? FromFile(*file) : EndlessData();
    }();
    return data;
}

// Has to run before the manager's Awake, which adds the player to the family size and strength set
// here; run later, it would overwrite that addition.
void EndlessData::Apply(EndlessManager& manager_) const {
    manager_.m_familySize = m_familySize;
    manager_.m_strength = m_strength;
    manager_.m_mateStrength = m_mateStrength;
    manager_.m_babyStrength = m_babyStrength;
    manager_.m_maxFamilySize = m_maxFamilySize;
    manager_.m_hasMate = m_hasMate;
    manager_.m_children = m_children;
    manager_.m_seasonOdds = m_odds;
    manager_.m_seasonLabels = m_labels;
}

}  // namespace lf
