#pragma once

#include <string>

namespace engine {

// Small persistent settings (volume, last level, player name) in one SQLite file.
// Reads come from a memory mirror; writes of a tick are batched and made durable by Save().
// Before Open, and after a fallback, everything works the same but only lasts for the run.
class PlayerPrefs {
public:
    // Opens (creating folders and file) the store at path_; an empty path means DefaultPath().
    // Replaces whatever the store held. Returns false when it had to fall back: a damaged file
    // set aside for a fresh one (or, for a damaged -wal, copied aside while the store goes on
    // with what came before the damage), or an unwritable place (then InMemory() is true).
    static bool Open(const std::string& path_);
    static void OpenInMemory();
    // Commits and closes; the store is then empty and in memory until the next Open.
    static void Close();
    static bool IsOpen();
    static bool InMemory();
    // $XDG_DATA_HOME/<app name>/prefs.sqlite, else ~/.local/share/<app name>/prefs.sqlite.
    static std::string DefaultPath();
    // One running program per store: each keeps the values in memory, so two at once would
    // undo each other's writes (coins spent twice, wins lost). Claims the store at path_
    // (empty: DefaultPath()) for this process until it ends, through a lock file beside it.
    // False while another running process holds it; true when it is claimed, already ours,
    // or cannot be locked at all (the store then says what is wrong when it opens).
    static bool ClaimForThisProcess(const std::string& path_);

    // A key holds either an int or a string; setting the other kind replaces it.
    static void SetInt(const std::string& key_, int value_);
    // Gives default_ for a missing key or one holding a string.
    static int GetInt(const std::string& key_, int default_ = 0);
    static void SetString(const std::string& key_, const std::string& value_);
    // Gives default_ for a missing key or one holding an int.
    static std::string GetString(const std::string& key_, const std::string& default_ = "");
    static bool HasKey(const std::string& key_);
    static void DeleteKey(const std::string& key_);
    static void DeleteAll();

    // A play whose progress must not last (a level from someone else's code): from BeginTrial
    // the game reads its own writes as usual but none reaches the file, and EndTrial puts back
    // what the store held before. Nothing when already in (or out of) a trial.
    static void BeginTrial();
    static void EndTrial();
    static bool InTrial();

    // Writes everything changed since the last call in one transaction, durable against a
    // killed process once it returns. While another instance of the game holds the write lock
    // the changes wait for a later call. The engine calls it at the end of every tick; it
    // costs nothing when nothing was written.
    static void Save();
};

}  // namespace engine
