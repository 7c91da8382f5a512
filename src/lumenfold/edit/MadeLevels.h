#pragma once

#include <string>
#include <vector>

namespace lf {

// One of the player's own levels as it is kept: its name, its share code and, once proven,
// the winning launches (a launch record's text; "" before a proof).
struct MadeLevel {
    std::string m_name;
    std::string m_code;
    std::string m_proof;
};

// The player's own levels in the save store, first made first.
class MadeLevels {
public:
    static std::vector<MadeLevel> All();
    static int Count();
    static MadeLevel At(int index_);
    // The index it was kept at.
    static int Add(const MadeLevel& level_);
    static void Put(int index_, const MadeLevel& level_);
    static void Rename(int index_, const std::string& name_);
    // A copy under the name copyName_, after the others; its index.
    static int Copy(int index_, const std::string& copyName_);
    // The ones after it move up one.
    static void Delete(int index_);
};

}  // namespace lf
