/*
 * Clears the static state of the science table, the coin award and the shop items together.
 */
#include "lumenfold/shop/ShopStatics.h"

#include "lumenfold/shop/CoinAward.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/ShopItem.h"

namespace lf {

void ResetShopStatics() {
    ScienceManager::ResetStatics();
    CoinAward::ResetStatics();
    ShopItem::m_warning.Reset();
    ShopItem::m_sciencePiece.Reset();
}

}  // namespace lf
