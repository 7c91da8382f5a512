#include "lumenfold/shop/ScienceManager.h"

namespace lf {

void ScienceManager::ArticleFound() {
    ++m_foundCount;
}

}  // namespace lf
