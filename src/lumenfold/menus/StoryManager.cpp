/*
 * Holds chapters in two separate places. Awake copies the component's own list into
 * m_staticLevels, which the two getters read by index. Chapters and UnnamedCaribou instead read a
 * file into a private store on first use. Neither falls back on the other, and ResetStatics
 * empties both.
 */
#include "lumenfold/menus/StoryManager.h"

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "lumenfold/play/LevelData.h"

namespace lf {
namespace {

constexpr int kStoryLevels = LevelData::kStoryLevelCount;

struct ChapterStore {
    bool m_loaded = false;
    std::vector<LevelStory> m_chapters;
    std::string m_unnamed;
};

ChapterStore& Store() {
    static ChapterStore store;
    return store;
}

void LoadStore() {
    ChapterStore& store = Store();
    if (!store.m_loaded) {
        // Set before the read, so a file that fails to load is not tried, or reported, again until
        // ResetStatics.
        store.m_loaded = true;
        store.m_chapters =
            StoryManager::ReadChapters(engine::DataPath("story.toml"), &store.m_unnamed);
    }
}

}  // namespace

void StoryManager::Awake() {
    // A later manager replaces the whole list.
    m_staticLevels.clear();
    for (const LevelStory& level : m_levels) {
        m_staticLevels.emplace_back(level.m_title, level.m_infoText);
    }
}

std::string StoryManager::GetLevelTitle(int index_) {
    if (index_ < 0 || index_ >= static_cast<int>(m_staticLevels.size())) {
        return "";
    }
    return m_staticLevels[static_cast<size_t>(index_)].m_title;
}

std::string StoryManager::GetLevelText(int index_) {
    if (index_ < 0 || index_ >= static_cast<int>(m_staticLevels.size())) {
        return "";
    }
    return m_staticLevels[static_cast<size_t>(index_)].m_infoText;
}

std::vector<LevelStory> StoryManager::ReadChapters(const std::string& path_,
                                                   std::string* unnamed_) {
    std::vector<LevelStory> chapters;
    const std::optional<engine::DataFile> file = engine::DataFile::Load(path_);
    if (!file.has_value()) {
        return chapters;  // Load named the file and the line already
    }
    const int count = file->Count("chapter");
    // A wrong count is only a warning: the loop below reads as many chapters as the file has.
    if (count != kStoryLevels) {
        engine::LogWarning(path_ + ": " + std::to_string(count) + " chapters for " +
                           std::to_string(kStoryLevels) + " story levels");
    }
    for (int i = 0; i < count; ++i) {
        // Keys count from 0 and the message from 1: the third chapter is read from
        // "chapter.2.title" but reported as chapter 3.
        const std::string key = "chapter." + std::to_string(i) + ".";
        if (!file->Has(key + "title") || !file->Has(key + "text")) {
            engine::LogWarning(path_ + ": chapter " + std::to_string(i + 1) +
                               " needs a title and a text");
        }
        // A chapter lacking a field is still added, with "" in its place, so those after it keep
        // their index.
        chapters.emplace_back(file->GetString(key + "title", ""),
                              file->GetString(key + "text", ""));
    }
    if (unnamed_ != nullptr) {
        *unnamed_ = file->GetString("unnamed", "");
    }
    return chapters;
}

const std::vector<LevelStory>& StoryManager::Chapters() {
    LoadStore();
    return Store().m_chapters;
}

const std::string& StoryManager::UnnamedCaribou() {
    LoadStore();
    return Store().m_unnamed;
}

void StoryManager::ResetStatics() {
    m_staticLevels.clear();
    // Assigns over the same object, so references handed out earlier stay bound but see an empty
    // list until the next load.
    Store() = ChapterStore();
}

}  // namespace lf
