#pragma once

#include <map>
#include <string>

namespace lf {

// Stands in for the name registry of the name entry until it lands: the names registered
// while the program runs, by registration order. Interpreted texts read it only through
// FirstRegisteredName, so swapping in the real registry touches that one function.
class StandInNames {
public:
    static inline int m_index = 0;
    static inline std::map<int, std::string> m_names;

    static void AddName(const std::string& name_) {
        m_names[m_index] = name_;
        ++m_index;
    }
    static void ResetStatics() {
        m_index = 0;
        m_names.clear();
    }
};

// The name under key 0 into name_; false while nobody has registered one.
bool FirstRegisteredName(std::string& name_);

}  // namespace lf
