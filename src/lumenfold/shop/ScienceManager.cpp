/*
 * Loads the science articles and gives a scene access to its article table. Articles reads
 * science.toml once into a static store, while each ScienceManager holds a table of its own in
 * m_content. Awake publishes that manager and its table through Instance and Content, and
 * OnDestroy withdraws them. Lookups by index go through ReturnContent.
 */
#include "lumenfold/shop/ScienceManager.h"

#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace lf {
namespace {

// One more than there are story levels: entry 0 belongs to the shop alone.
constexpr int kArticleCount = 16;

struct ArticleStore {
    bool m_loaded = false;
    std::vector<ScienceContent> m_articles;
};

ArticleStore& Store() {
    static ArticleStore store;
    return store;
}

}  // namespace

void ScienceManager::Awake() {
    // Points into this component, so it is valid only while the manager lives.
    Content = &m_content;
    Instance = this;
}

void ScienceManager::OnDestroy() {
    // If another manager has already run Awake, the statics belong to it, and destroying this one
    // must leave them alone.
    if (Instance == this) {
        Instance = nullptr;
        Content = nullptr;
    }
}

const ScienceContent& ScienceManager::ReturnContent(int index_) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const ScienceContent empty;
    if (index_ < 0 || index_ >= static_cast<int>(m_content.size())) {
        return empty;
    }
    return m_content[static_cast<size_t>(index_)];
}

std::string ScienceManager::ReturnTitle(int index_) const {
    return ReturnContent(index_).m_title;
}

std::vector<ScienceContent> ScienceManager::ReadArticles(const std::string& path_) {
    std::vector<ScienceContent> articles;
    const std::optional<engine::DataFile> file = engine::DataFile::Load(path_);
    if (!file.has_value()) {
        return articles;  // Load named the file and the line already
    }
    const int count = file->Count("article");
    // A wrong count is only a warning, and the entries present are all read. With 12 articles,
    // indexes 12 to 15 fall to ReturnContent's empty entry.
    if (count != kArticleCount) {
        engine::LogWarning(path_ + ": " + std::to_string(count) +
                           " articles where the levels and the shop need " +
                           std::to_string(kArticleCount));
    }
    for (int i = 0; i < count; ++i) {
        // Entry 3 gives "article.3.", so its title is looked up as "article.3.title".
        const std::string key = "article." + std::to_string(i) + ".";
        for (const char* field : {"title", "unlock", "cost", "image", "description", "license"}) {
            // A missing field is reported but does not drop the article. Skipping one would shift
            // the later entries, and the levels find theirs by position.
            if (!file->Has(key + field)) {
                engine::LogWarning(path_ + ": article " + std::to_string(i) + " has no " + field);
            }
        }
        ScienceContent content;
        content.m_title = file->GetString(key + "title", "");
        content.m_unlock = file->GetString(key + "unlock", "");
        content.m_cost = file->GetInt(key + "cost", 0);
        content.m_description = file->GetString(key + "description", "");
        content.m_license = file->GetString(key + "license", "");
        const std::string image = file->GetString(key + "image", "");
        if (!image.empty()) {
            // Every article picture is drawn 3:2; frames keep that shape.
            content.m_image = engine::MakeSprite(image, {1.5f, 1.0f});
        }
        articles.push_back(std::move(content));
    }
    return articles;
}

const std::vector<ScienceContent>& ScienceManager::Articles() {
    ArticleStore& store = Store();
    if (!store.m_loaded) {
        // Set before reading, so a file that fails to load is not tried and reported again at each
        // call.
        store.m_loaded = true;
        store.m_articles = ReadArticles(engine::DataPath("science.toml"));
    }
    return store.m_articles;
}

void ScienceManager::ResetStatics() {
    Instance = nullptr;
    Content = nullptr;
    // Empties the store in place: references to single articles from Articles() are no longer
    // valid after this.
    Store() = ArticleStore();
}

}  // namespace lf
