#pragma once

#include <string>
#include <string_view>

namespace lf {

// The chapter titles of the story table (data/story.toml, one [[chapter]] per level), for
// the level list. A missing file or title reads as "".
class ChapterTitles {
public:
    // index_ counts from 0: entry 0 is the title of level 1.
    static std::string Get(int index_);
    // Reads the table from text_ instead of the file (name_ is what messages call it).
    static void Use(std::string_view text_, const std::string& name_);
    // Forgets the loaded table (tests, a data reload).
    static void Reset();
};

}  // namespace lf
