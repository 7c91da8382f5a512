#pragma once

namespace engine {

// Called after the player's store took a write. On disk that is all; a page copies its files
// to the browser's storage, which a tab closed before the copy ends misses.
void StoreWritten();

}  // namespace engine
