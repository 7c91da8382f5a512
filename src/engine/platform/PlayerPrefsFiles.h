#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Looks at the store's files before SQLite does, and moves them aside when they are damaged.
// Used by PlayerPrefs only.
namespace engine::prefs_files {

// Empty when path_ is missing or has a header SQLite can read and write; else why not.
std::string HeaderProblem(const std::string& path_);
// Empty unless path_-wal holds committed transactions that SQLite would drop at recovery.
std::string WalProblem(const std::string& path_);
// False while another process has the store open: SQLite then holds a shared lock on it.
bool NobodyElseHasIt(const std::string& path_);
// Takes path_ + ".lock" for this process until it ends; false while another process holds
// it. A lock file that cannot be made (a read-only folder) does not stop anyone.
bool LockForThisProcess(const std::string& path_);

// Moves path_ and its -wal and -shm, those that exist, to one free ".damaged-" name.
// A journal beside them lets FinishSetAside complete the move after a kill at any step.
bool SetAside(const std::string& path_, std::string* aside_, std::string* error_);
// The set-aside a kill interrupted, completed; nullopt when there was none.
std::optional<std::string> FinishSetAside(const std::string& path_);
// Copies path_ and its -wal to one free ".damaged-" name, leaving them in place.
bool CopyAside(const std::string& path_, std::string* aside_, std::string* error_);

// True when path_ has a -wal with something in it: a run that ended without closing the store.
bool HasUnclosedWal(const std::string& path_);
// Copies path_ and its -wal to path_ + ".unclosed" and ".unclosed-wal", so what a crash left
// stays whole whatever the recovery makes of it. A copy already there is older and kept.
bool KeepUnclosedCopy(const std::string& path_, std::string* error_);
// Removes that copy, once the store has been closed cleanly.
void DropUnclosedCopy(const std::string& path_);
// The generation the file itself holds (its header's user version), without its -wal.
uint32_t StoredGeneration(const std::string& path_);
// Moves path_-wal (and -shm) to a free ".damaged-" name beside a copy of path_, so the store
// opens as it was before that -wal.
bool SetWalAside(const std::string& path_, std::string* aside_, std::string* error_);

}  // namespace engine::prefs_files
