#pragma once

#include <map>
#include <string>

namespace lf {

// The names given while the program runs; key 0 is the one story texts use.
class NameManager {
public:
    static inline int m_index = 0;
    static inline std::map<int, std::string> m_names;

    static void AddName(const std::string& name_);
    static void ResetStatics();
};

}  // namespace lf
