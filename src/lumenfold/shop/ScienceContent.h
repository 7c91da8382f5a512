#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace lf {

// One science article: what the shop sells and the article display shows.
struct ScienceContent {
    std::string m_title;
    std::string m_unlock;  // key set to 1 when bought; empty for none
    int m_cost = 0;
    std::string m_description;
    std::string m_license;  // credit line for the text and the picture
    engine::SpritePtr m_image;
};

}  // namespace lf
