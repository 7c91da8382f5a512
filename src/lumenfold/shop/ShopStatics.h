#pragma once

namespace lf {

// Forgets the shop's and the articles' statics (between tests and scene sets).
void ResetShopStatics();

}  // namespace lf
