#include "engine/platform/StoreSync.h"

namespace engine {

void StoreWritten() {
}

}  // namespace engine
