#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "lumenfold/shop/ScienceContent.h"

namespace lf {

// The article table of a scene. Level N reads entry N; entry 0 is only sold in the shop.
class ScienceManager : public engine::Component {
public:
    static inline ScienceManager* Instance = nullptr;
    static inline const std::vector<ScienceContent>* Content = nullptr;

    std::vector<ScienceContent> m_content;

    void Awake() override;
    void OnDestroy() override;

    // Outside the table both read as an empty entry, so a short table shows blanks, not garbage.
    const ScienceContent& ReturnContent(int index_) const;
    std::string ReturnTitle(int index_) const;

    // The articles of data/science.toml ([[article]] with title, unlock, cost, image,
    // description and license), read once and kept. Problems are reported once, by entry.
    static const std::vector<ScienceContent>& Articles();
    static std::vector<ScienceContent> ReadArticles(const std::string& path_);
    static void ResetStatics();
};

}  // namespace lf
