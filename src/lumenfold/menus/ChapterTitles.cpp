/*
 * Serves level titles from the story table, loaded on the first request and kept for later ones.
 * Get and Use both pass the text through NumberChapters, so the parser sees uniquely named tables
 * that can be addressed by number. All calls share one store, which Reset empties so that the next
 * Get reads the file again.
 */
#include "lumenfold/menus/ChapterTitles.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"

namespace lf {
namespace {

struct TitleStore {
    bool m_loaded = false;
    std::optional<engine::DataFile> m_file;
};

TitleStore& Store() {
    static TitleStore store;
    return store;
}

// The data reader knows named tables only: each [[chapter]] becomes [chapter.N], N from 1,
// so line numbers in its messages stay those of the file.
std::string NumberChapters(std::istream& in_) {
    std::string out;
    std::string line;
    int count = 0;
    while (std::getline(in_, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The npos test must come first, as compare throws on a start beyond the line's end. 11 is
        // the length of "[[chapter]]"; the first "  [[chapter]] # a" becomes "[chapter.1] # a".
        if (start != std::string::npos && line.compare(start, 11, "[[chapter]]") == 0) {
            line = "[chapter." + std::to_string(++count) + "]" + line.substr(start + 11);
        }
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace

std::string ChapterTitles::Get(int index_) {
    TitleStore& store = Store();
    if (!store.m_loaded) {
        // Set before the file is opened, so a missing file is tried once and not on every title.
        store.m_loaded = true;
        const std::string path = engine::DataPath("story.toml");
        if (std::ifstream in(path); in) {
            store.m_file = engine::DataFile::Parse(NumberChapters(in), path);
        }
    }
    if (!store.m_file.has_value()) {
        return "";
    }
    return store.m_file->GetString("chapter." + std::to_string(index_ + 1) + ".title", "");
}

void ChapterTitles::Use(std::string_view text_, const std::string& name_) {
    std::istringstream in{std::string(text_)};
    TitleStore& store = Store();
    store.m_loaded = true;
    store.m_file = engine::DataFile::Parse(NumberChapters(in), name_);
}

void ChapterTitles::Reset() {
    Store() = TitleStore();
}

}  // namespace lf
