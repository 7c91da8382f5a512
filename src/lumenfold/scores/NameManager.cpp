/*
 * Stores each added name under the next integer key, counting from 0.
 */
#include "lumenfold/scores/NameManager.h"

namespace lf {

void NameManager::AddName(const std::string& name_) {
    m_names[m_index] = name_;
    ++m_index;
}

void NameManager::ResetStatics() {
    m_index = 0;
    m_names.clear();
}

}  // namespace lf
