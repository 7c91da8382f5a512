/*
 * Looks up the player's texts by key and fills in their fields. Get loads the file on first use
 * and stores each answer, found or not, in one shared map, which Fill reads through Get. Reset
 * drops the file and the map together, which ends every reference handed out before.
 */
#include "lumenfold/config/GameTexts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace lf {
namespace {

struct TextStore {
    bool m_loaded = false;
    std::optional<engine::DataFile> m_file;
    // Node-based, so the references handed out survive later inserts.
    std::map<std::string, std::string> m_texts;
};

TextStore& Store() {
    static TextStore store;
    return store;
}

}  // namespace

const std::string& GameTexts::Get(const std::string& key_) {
    TextStore& store = Store();
    if (!store.m_loaded) {
        // Set before loading, so a file that fails to load is not tried again until Reset.
        store.m_loaded = true;
        store.m_file = engine::DataFile::Load(engine::DataPath("texts.toml"));
    }
    if (const auto it = store.m_texts.find(key_); it != store.m_texts.end()) {
        return it->second;
    }
    if (!store.m_file.has_value()) {
        // Load has said why already; one line per key would bury it.
        return store.m_texts.emplace(key_, key_).first->second;
    }
    if (!store.m_file->Has(key_)) {
        engine::LogWarning(store.m_file->Name() + ": no text \"" + key_ + "\"; showing the key");
        // Storing the key as its own text lets the next lookup end at the map, which keeps the
        // warning to one per key.
        return store.m_texts.emplace(key_, key_).first->second;
    }
    return store.m_texts.emplace(key_, store.m_file->GetString(key_, key_)).first->second;
}

std::string GameTexts::Fill(const std::string& key_,
                            std::initializer_list<std::pair<const char*, std::string>> fields_) {
    // One pass over the text, so a value is never read as a field itself.
    const std::string& text = Get(key_);
    std::string filled;
    size_t from = 0;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', from)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) {
            // An opening brace with no closing one ends the search; the rest is copied as it
            // stands.
            break;
        }
        const std::string_view field(text.data() + open + 1, close - open - 1);
        const auto it = std::find_if(fields_.begin(), fields_.end(),
                                     [field](const auto& f_) { return field == f_.first; });
        filled.append(text, from, open - from);
        // With n given as 3, "Win {n}!" becomes "Win 3!". A field that was not passed in keeps its
        // braces, so it shows up on screen.
        filled += it != fields_.end() ? it->second : text.substr(open, close + 1 - open);
        from = close + 1;
    }
    return filled.append(text, from, std::string::npos);
}

void GameTexts::Reset() {
    Store() = TextStore();
}

}  // namespace lf
