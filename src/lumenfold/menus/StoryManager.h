#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "lumenfold/menus/LevelStory.h"

namespace lf {

// Carries the chapters of the story levels into the scene; every other reader uses the static
// copy, so the chapters stay at hand after this object is gone.
class StoryManager : public engine::Component {
public:
    // One per story level in level order: entry 0 is level 1.
    std::vector<LevelStory> m_levels;

    static inline std::vector<LevelStory> m_staticLevels;

    void Awake() override;

    // index_ counts from 0; outside the list both read as "".
    static std::string GetLevelTitle(int index_);
    static std::string GetLevelText(int index_);

    // The chapters of data/story.toml ([[chapter]] with title and text), read once and kept.
    // A missing or malformed file, or a chapter without its title or text, is reported once.
    static const std::vector<LevelStory>& Chapters();
    // Put in for "<NAME>" while no name is registered.
    static const std::string& UnnamedCaribou();
    static std::vector<LevelStory> ReadChapters(const std::string& path_,
                                                std::string* unnamed_ = nullptr);
    // Forgets the static copy and the file read (between tests).
    static void ResetStatics();
};

}  // namespace lf
