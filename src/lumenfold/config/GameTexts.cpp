/*
 * Looks up texts by key and remembers each answer, fallbacks included, so a key is read from the
 * file, or warned about, once until Reset. One store holds both the file and the answers.
 */
#include "lumenfold/config/GameTexts.h"

#include <map>
#include <optional>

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
        // Set before the load, so a failed load is not tried again on each Get.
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
        return store.m_texts.emplace(key_, key_).first->second;
    }
    return store.m_texts.emplace(key_, store.m_file->GetString(key_, key_)).first->second;
}

void GameTexts::Reset() {
    // Replaces the flag, the file and the remembered texts together; keeping old texts would hide
    // what a reloaded file says.
    Store() = TextStore();
}

}  // namespace lf
