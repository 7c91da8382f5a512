#include "engine/platform/PlayerPrefs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefsFiles.h"
#include "engine/platform/StoreSync.h"
#include "engine/platform/UserFolders.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, std::string>;

// Another instance of the game may hold the write lock for a moment. A tick waits only
// briefly and tries again next tick; opening and closing may wait longer.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr int kTickBusyTimeoutMs = 4;

// Null until TryOpen prepares them. Finalizing a null statement does nothing, so CloseDb and
// Discard also work on a set that is only partly filled.
struct Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
};

struct Store {
    std::mutex mutex;
    std::unordered_map<std::string, Value> values;
    sqlite3* db = nullptr;
    Statements statements;
    std::string path;
    bool open = false;
    bool inTransaction = false;
    // Writes of this tick, applied in one transaction by Save; a null value deletes the key.
    std::unordered_map<std::string, std::optional<Value>> pending;
    bool pendingDeleteAll = false;
    bool busyReported = false;
    // What the store held when a trial began; writes made since stay in memory.
    std::optional<std::unordered_map<std::string, Value>> beforeTrial;

    bool HasPending() const { return pendingDeleteAll || !pending.empty(); }

    // A run that ends without Close still keeps the last tick (no logging: Log may be gone).
    ~Store();

    // Statements go first, since a connection closed with live statements lingers until they are
    // finalized. Everything is nulled afterwards, so a second call, as from the destructor after
    // Close, does nothing.
    void CloseDb() {
        sqlite3_finalize(statements.upsert);
        sqlite3_finalize(statements.erase);
        sqlite3_finalize(statements.eraseAll);
        statements = {};
        sqlite3_close_v2(db);
        db = nullptr;
        inTransaction = false;
    }
};

void Flush(Store& store_, int busyMs_, bool report_);

// Built on first use and destroyed at normal exit, which is what triggers the destructor's last
// flush.
Store& TheStore() {
    static Store store;
    return store;
}

// NotOurs: a -wal left by a crash is older than what the file itself holds.
enum class OpenResult { Ok, Damaged, ReadOnly, Unwritable, NotOurs };

// Has no destructor, so its handles are owned by hand: either OpenLocked passes them to the Store
// or someone must call Discard.
struct Opened {
    OpenResult result = OpenResult::Ok;
    sqlite3* db = nullptr;
    Statements statements;
    std::string reason;
};

// Extended result codes keep the primary code in their low byte. SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, which is SQLITE_CORRUPT.
bool IsDamageCode(int code_) {
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Only damage justifies moving the file away; a full disk or a held lock must not cost the player
// a good store.
OpenResult Classify(int code_) {
    return IsDamageCode(code_) ? OpenResult::Damaged : OpenResult::Unwritable;
}

void Discard(Opened& opened_) {
    sqlite3_finalize(opened_.statements.upsert);
    sqlite3_finalize(opened_.statements.erase);
    sqlite3_finalize(opened_.statements.eraseAll);
    sqlite3_close_v2(opened_.db);
    opened_.db = nullptr;
    opened_.statements = {};
}

// Closes whatever was opened so far, so a failed result carries a reason but no live handle.
Opened Fail(Opened opened_, OpenResult result_, std::string reason_) {
    Discard(opened_);
    opened_.result = result_;
    opened_.reason = std::move(reason_);
    return opened_;
}

Opened FailDb(Opened opened_, int code_) {
    // Copied before Fail closes the connection, because the message belongs to it.
    std::string reason = sqlite3_errmsg(opened_.db);
    return Fail(std::move(opened_), Classify(code_), std::move(reason));
}

// The first problem the file reports about itself; a header that is not SQLite's fails here.
// The full check, not quick_check: only it sees rows out of key order, and the store is small.
int IntegrityCheck(sqlite3* db_, std::string* problem_) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::istringstream verdict(text != nullptr ? text : "");
            int problems = 0;
            for (std::string line; std::getline(verdict, line);) {
                // Neither the all-clear nor the heading that names the database counts as a
                // problem.
                if (line == "ok" || line.starts_with("*** in database")) {
                    continue;
                }
                if (problems++ == 0) {
                    *problem_ = "integrity_check: " + line;
                }
            }
            if (problems > 1) {
                *problem_ += " and " + std::to_string(problems - 1) + " more problems";
            }
            // The check itself ran, so the code is OK even when it found something; callers must
            // look at the problem text as well.
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Why the place refuses writes, or empty when nothing outside the file does.
std::string ReadOnlyCause(const std::string& path_) {
    const fs::path parent = fs::path(path_).parent_path();
    if (access(path_.c_str(), W_OK) != 0) {
        return "the file is read-only";
    }
    // The folder matters as much as the file, since SQLite creates its journal files beside it. A
    // bare file name has no parent, so the current folder is tested.
    if (access(parent.empty() ? "." : parent.c_str(), W_OK) != 0) {
        return "its folder is read-only";
    }
    return "";
}

// Why the open store is not one this game wrote, or empty.
std::string ForeignProblem(sqlite3* db_) {
    sqlite3_stmt* stmt = nullptr;
    int objects = 0;
    bool prefs = false;
    if (sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++objects;
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            prefs =
                prefs || (type != nullptr && name != nullptr && std::string_view(type) == "table" &&
                          std::string_view(name) == "prefs");
        }
    }
    sqlite3_finalize(stmt);
    return objects > 0 && !prefs ? "it holds tables but no preferences" : "";
}

int64_t Generation(sqlite3* db_) {
    sqlite3_stmt* stmt = nullptr;
    int64_t generation = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        generation = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return generation;
}

// recovering_: a -wal left by a crash is about to be read; storedGeneration_ is what the file
// holds without it.
Opened TryOpen(const std::string& path_, bool recovering_ = false, uint32_t storedGeneration_ = 0) {
    Opened opened;
    int rc = sqlite3_open_v2(path_.c_str(), &opened.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // Nothing was read yet, so this is never taken for damage.
        std::string reason = sqlite3_errmsg(opened.db);
        return Fail(std::move(opened), OpenResult::Unwritable, std::move(reason));
    }
    sqlite3_extended_result_codes(opened.db, 1);
    sqlite3_busy_timeout(opened.db, kOpenBusyTimeoutMs);
    // Closing checkpoints and deletes the -wal; until the file has passed, that would
    // change or lose the very data we may have to set aside.
    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string problem;
    rc = IntegrityCheck(opened.db, &problem);
    if (rc != SQLITE_OK) {
        return FailDb(std::move(opened), rc);
    }
    if (!problem.empty()) {
        return Fail(std::move(opened), OpenResult::Damaged, problem);
    }
    if (std::string foreign = ForeignProblem(opened.db); !foreign.empty()) {
        return Fail(std::move(opened), OpenResult::Damaged, std::move(foreign));
    }
    // Each open counts one up, so a -wal written before the store's last clean close shows.
    const int64_t generation = Generation(opened.db);
    if (recovering_ && generation < storedGeneration_) {
        return Fail(std::move(opened), OpenResult::NotOurs,
                    "it is older than the store: generation " + std::to_string(generation) +
                        ", the store's own " + std::to_string(storedGeneration_));
    }
    if (sqlite3_db_readonly(opened.db, "main") == 1) {
        if (std::string cause = ReadOnlyCause(path_); !cause.empty()) {
            opened.result = OpenResult::ReadOnly;
            opened.reason = std::move(cause);
            return opened;
        }
        // Nothing outside the file stops writing, so something inside it does.
        return Fail(std::move(opened), OpenResult::Damaged,
                    "SQLite opens it read-only although the file and its folder are writable");
    }
    // WAL with NORMAL sync: a commit is in the log before Save returns, so a killed process
    // loses nothing, without an fsync on every tick.
    const std::string setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version=" +
        std::to_string(std::min<int64_t>(generation + 1, std::numeric_limits<int32_t>::max())) +
        ";";
    rc = sqlite3_exec(opened.db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return FailDb(std::move(opened), rc);
    }
    const struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } prepared[] = {
        {"INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &opened.statements.upsert},
        {"DELETE FROM prefs WHERE key = ?1", &opened.statements.erase},
        {"DELETE FROM prefs", &opened.statements.eraseAll},
    };
    for (const auto& entry : prepared) {
        rc = sqlite3_prepare_v3(opened.db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.stmt,
                                nullptr);
        if (rc != SQLITE_OK) {
            // A prefs table of another shape: keep it aside rather than write over it.
            std::string reason = sqlite3_errmsg(opened.db);
            return Fail(std::move(opened), OpenResult::Damaged, std::move(reason));
        }
    }
    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return opened;
}

// Rows of an unknown kind (edited by hand) are left out rather than guessed at.
bool LoadValues(sqlite3* db_, std::unordered_map<std::string, Value>* values_,
                std::string* reason_) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    // A failed prepare skips the loop and lands in the error branch below with its code intact.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            break;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The byte count is taken after the text call, and passing it keeps keys with embedded
        // zero bytes whole.
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
                // A number outside int is skipped, not cut down: 3000000000 exceeds 2147483647, so
                // that key reads as absent.
                if (number >= std::numeric_limits<int>::min() &&
                    number <= std::numeric_limits<int>::max()) {
                    (*values_)[std::move(key)] = static_cast<int>(number);
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                (*values_)[std::move(key)] =
                    std::string(text != nullptr ? text : "",
                                static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            // Null, floating-point and blob values end here and leave no entry in the map.
            default:
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        *reason_ = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    // False can leave the map partly filled, so a caller that treats it as failure has to clear
    // the map.
    return rc == SQLITE_DONE;
}

// Paths and SQLite messages may hold line breaks; the log promises one line.
void Warn(std::string message_) {
    std::replace(message_.begin(), message_.end(), '\n', ' ');
    LogWarning(message_);
}

void WarnInMemory(const std::string& path_, const std::string& reason_) {
    Warn("PlayerPrefs: cannot write " + path_ + " (" + reason_ +
         "); preferences are kept in memory for this run only");
}

// Works on the low byte like IsDamageCode: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which
// is SQLITE_BUSY.
bool IsBusy(int code_) {
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Any failed write ends file use for the run; the mirror still holds every value.
void FallBack(Store& store_, const std::string& what_, bool report_) {
    // Read first, because the rollback would replace the message and CloseDb would take it away.
    const std::string reason = what_ + ": " + sqlite3_errmsg(store_.db);
    if (store_.inTransaction) {
        sqlite3_exec(store_.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    store_.CloseDb();
    // With no connection the queue has nowhere to go, and leaving it filled would make CloseLocked
    // report a busy file.
    store_.pending.clear();
    store_.pendingDeleteAll = false;
    if (report_) {
        WarnInMemory(store_.path, reason);
    }
}

bool Step(sqlite3_stmt* stmt_) {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE) {
        return false;  // the message stays readable until reset
    }
    // Reset makes the statement ready for the next key, and clearing the bindings drops pointers
    // to text that may not live as long as the statement.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return true;
}

void BindText(sqlite3_stmt* stmt_, int index_, const std::string& text_) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must stay alive
    // and unchanged until the statement has been stepped. The pending map guarantees that while
    // Apply runs.
    sqlite3_bind_text(stmt_, index_, text_.data(), static_cast<int>(text_.size()), SQLITE_STATIC);
}

// Expects an open transaction and stops at the first failure, leaving commit or rollback to Flush.
// SetInt on a, DeleteAll, then SetInt on b runs one delete of the whole table and one insert of b.
bool Apply(Store& store_) {
    if (store_.pendingDeleteAll && !Step(store_.statements.eraseAll)) {
        return false;
    }
    for (const auto& [key, value] : store_.pending) {
        // A filled optional is a write, an empty one a deletion.
        sqlite3_stmt* stmt = value ? store_.statements.upsert : store_.statements.erase;
        BindText(stmt, 1, key);
        if (value) {
            if (const int* number = std::get_if<int>(&*value)) {
                sqlite3_bind_int(stmt, 2, *number);
            } else {
                BindText(stmt, 2, std::get<std::string>(*value));
            }
        }
        if (!Step(stmt)) {
            return false;
        }
    }
    return true;
}

// Writes the tick's changes in one short transaction. While another instance of the game
// holds the write lock they stay pending and go with a later tick; nothing is dropped.
void Flush(Store& store_, int busyMs_, bool report_) {
    if (!store_.HasPending()) {
        return;
    }
    if (store_.db == nullptr) {
        store_.pending.clear();
        store_.pendingDeleteAll = false;
        return;
    }
    sqlite3_busy_timeout(store_.db, busyMs_);
    int rc = sqlite3_exec(store_.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        store_.inTransaction = true;
        if (!Apply(store_)) {
            rc = sqlite3_extended_errcode(store_.db);
            if (!IsBusy(rc)) {
                FallBack(store_, "write", report_);
                return;
            }
        } else {
            rc = sqlite3_exec(store_.db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) {
                StoreWritten();
            }
        }
        if (rc != SQLITE_OK) {
            if (!IsBusy(rc)) {
                FallBack(store_, "commit", report_);
                return;
            }
            sqlite3_exec(store_.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        store_.inTransaction = false;
    } else if (!IsBusy(rc)) {
        FallBack(store_, "begin", report_);
        return;
    }
    if (rc == SQLITE_OK) {
        store_.pending.clear();
        store_.pendingDeleteAll = false;
        store_.busyReported = false;
        return;
    }
    if (report_ && !store_.busyReported) {
        store_.busyReported = true;
        Warn("PlayerPrefs: " + store_.path +
             " is busy (another instance of the game is writing to it); changes are kept and "
             "saved once it is free");
    }
}

void Put(Store& store_, const std::string& key_, Value value_) {
    auto found = store_.values.find(key_);
    if (found != store_.values.end() && found->second == value_) {
        return;  // game code often rewrites the same value every tick
    }
    if (store_.db != nullptr && !store_.beforeTrial) {
        store_.pending[key_] = value_;
    }
    store_.values[key_] = std::move(value_);
}

void CloseLocked(Store& store_) {
    Flush(store_, kOpenBusyTimeoutMs, true);
    if (store_.HasPending()) {
        Warn("PlayerPrefs: " + store_.path +
             " stayed busy; the changes of the last moments before closing are lost");
    }
    const bool closedCleanly = store_.db != nullptr && !store_.HasPending();
    store_.CloseDb();
    if (closedCleanly) {
        prefs_files::DropUnclosedCopy(store_.path);
    }
    store_.values.clear();
    store_.pending.clear();
    store_.pendingDeleteAll = false;
    store_.busyReported = false;
    store_.beforeTrial.reset();
    store_.path.clear();
    store_.open = false;
}

// A store we may not write is still read, so the run starts with what was saved.
void LoadReadOnly(Store& store_, const std::string& path_) {
    std::string uri = "file:";
    for (char c : path_) {
        // These characters have a meaning in a URI and must be escaped. A '#' is 0x23, so its
        // halves 2 and 3 give "%23", and "a#b" becomes "file:a%23b".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0x0F];
        } else {
            uri += c;
        }
    }
    // immutable: a folder we cannot write has no room for the -shm that WAL reading needs.
    for (const std::string& name : {path_, uri + "?immutable=1"}) {
        sqlite3* db = nullptr;
        // Only the second name is a URI; the first is passed as an ordinary path.
        const int flags = SQLITE_OPEN_READONLY | (name == path_ ? 0 : SQLITE_OPEN_URI);
        std::string reason;
        const bool loaded = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK &&
                            LoadValues(db, &store_.values, &reason);
        sqlite3_close_v2(db);
        if (loaded) {
            return;
        }
        // Drops rows read before the failure, so the second attempt does not mix with half of the
        // first.
        store_.values.clear();
    }
}

// Whether the file, read without the -wal beside it, is a sound store of ours: tried on a
// copy, so nothing under the live names changes.
bool GoodWithoutWal(const std::string& path_) {
    const std::string probe = path_ + ".without-wal";
    const auto removeProbe = [&probe] {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(probe + suffix, ec);
        }
    };
    removeProbe();
    std::error_code ec;
    fs::copy_file(path_, probe, ec);
    bool good = false;
    if (!ec) {
        Opened alone = TryOpen(probe);
        good = alone.result == OpenResult::Ok;
        Discard(alone);
    }
    removeProbe();
    return good;
}

Store::~Store() {
    // Silent, and a no-op when Close has already run, since nothing is pending then.
    Flush(*this, kOpenBusyTimeoutMs, false);
    CloseDb();
}

bool OpenLocked(Store& store_, const std::string& path_) {
    namespace files = prefs_files;
    store_.path = path_;
    store_.open = true;

    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            WarnInMemory(path_, "cannot create folder " + parent.string() + ": " + ec.message());
            return false;
        }
    }
    const fs::file_status status = fs::symlink_status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(fs::status(path_, ec))) {
        WarnInMemory(path_, "not a regular file");
        return false;
    }

    bool clean = true;
    if (std::optional<std::string> aside = files::FinishSetAside(path_)) {
        Warn("PlayerPrefs: " + path_ + " was being moved aside when the game last stopped; " +
             "finished moving it to " + *aside + " and started a fresh store");
        clean = false;
    }
    const bool alone = files::NobodyElseHasIt(path_);
    if (alone && !fs::exists(path_, ec)) {
        std::string strays;
        for (const char* suffix : {"-wal", "-shm"}) {
            if (fs::exists(fs::symlink_status(path_ + suffix, ec))) {
                strays += strays.empty() ? suffix : std::string(" and ") + suffix;
            }
        }
        std::string aside;
        std::string error;
        if (!strays.empty()) {
            // Never deleted: SQLite would, and a -wal may hold the only copy of saved progress.
            if (!files::SetAside(path_, &aside, &error)) {
                WarnInMemory(path_, "found its " + strays +
                                        " without the store and could not "
                                        "move them aside: " +
                                        error);
                return false;
            }
            Warn("PlayerPrefs: found the " + strays + " of " + path_ +
                 " without the store itself; moved them to " + aside +
                 " and started a fresh store");
            clean = false;
        }
    }

    // A -wal left by a crash is read into the store by the first open; kept as it was until
    // the next clean close, whatever that reading makes of it.
    const bool recovering = alone && files::HasUnclosedWal(path_);
    const uint32_t storedGeneration = recovering ? files::StoredGeneration(path_) : 0;
    if (std::string error; recovering && !files::KeepUnclosedCopy(path_, &error)) {
        Warn("PlayerPrefs: could not keep a copy of " + path_ +
             " and the -wal its last run left (" + error + "); opening it all the same");
    }

    Opened opened;
    std::string walProblem;
    const std::string headerProblem = files::HeaderProblem(path_);
    const bool headerOk = headerProblem.empty();
    if (std::string problem = headerProblem; !problem.empty()) {
        opened = Fail(std::move(opened), OpenResult::Damaged, std::move(problem));
    } else {
        // Only at rest: while another instance writes, its -wal is in motion.
        walProblem = alone ? files::WalProblem(path_) : "";
        if (!walProblem.empty()) {
            // Copied, not moved: what SQLite recovers (the log up to the damage) is still the
            // newest whole state, and the copy keeps the rest for whoever looks into it.
            std::string aside;
            std::string error;
            if (!files::CopyAside(path_, &aside, &error)) {
                Warn("PlayerPrefs: " + path_ + " is damaged (" + walProblem +
                     ") and could not be copied aside (" + error +
                     "); it is left untouched and preferences are kept in memory for this run");
                return false;
            }
            Warn("PlayerPrefs: " + path_ + " was damaged (" + walProblem + "); copied it to " +
                 aside + " and went on with what was saved before the damage");
            clean = false;
        }
        opened = TryOpen(path_, recovering, storedGeneration);
    }
    if (recovering && headerOk && walProblem.empty() &&
        (opened.result == OpenResult::Damaged || opened.result == OpenResult::NotOurs) &&
        GoodWithoutWal(path_)) {
        // The store as it was before that -wal is what the game last closed cleanly.
        std::string aside;
        std::string error;
        if (!files::SetWalAside(path_, &aside, &error)) {
            Warn("PlayerPrefs: the -wal of " + path_ + " does not fit it (" + opened.reason +
                 ") and could not be moved aside (" + error +
                 "); it is left untouched and preferences are kept in memory for this run");
            return false;
        }
        Warn("PlayerPrefs: the -wal beside " + path_ + " does not fit it (" + opened.reason +
             "); moved it to " + aside + "-wal, beside a copy of the store, and went on with " +
             "the store as it was without it");
        clean = false;
        opened = TryOpen(path_);
    }
    if (opened.result == OpenResult::Damaged) {
        clean = false;
        if (!alone) {
            Warn("PlayerPrefs: " + path_ + " is damaged (" + opened.reason +
                 ") but another instance of the game has it open; it is left as it is and "
                 "preferences are kept in memory for this run");
            return false;
        }
        std::string aside;
        std::string error;
        if (!files::SetAside(path_, &aside, &error)) {
            Warn("PlayerPrefs: " + path_ + " is damaged (" + opened.reason +
                 ") and could not be moved aside (" + error +
                 "); it is left untouched and preferences are kept in memory for this run");
            return false;
        }
        Warn("PlayerPrefs: " + path_ + " was damaged (" + opened.reason + "); moved it to " +
             aside + " and started a fresh store");
        opened = TryOpen(path_);
    }
    if (opened.result == OpenResult::ReadOnly) {
        std::string reason;
        LoadValues(opened.db, &store_.values, &reason);
        Discard(opened);
        WarnInMemory(path_, opened.reason);
        return false;
    }
    if (opened.result != OpenResult::Ok) {
        const std::string cause = ReadOnlyCause(path_);
        if (!cause.empty()) {
            LoadReadOnly(store_, path_);
        }
        WarnInMemory(path_, cause.empty() ? opened.reason : cause + ", " + opened.reason);
        return false;
    }
    std::string reason;
    if (!LoadValues(opened.db, &store_.values, &reason)) {
        store_.values.clear();
        Discard(opened);
        WarnInMemory(path_, "cannot read it: " + reason);
        return false;
    }
    store_.db = opened.db;
    store_.statements = opened.statements;
    return clean;
}

}  // namespace

// An empty path means the default one. False does not mean unusable: preferences work in memory,
// or in a fresh or recovered file.
bool PlayerPrefs::Open(const std::string& path_) {
    const std::string path = path_.empty() ? DefaultPath() : path_;
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
    return OpenLocked(store, path);
}

// Leaves db null, so setters change only the map and Save has nothing to write.
void PlayerPrefs::OpenInMemory() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
    store.open = true;
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
}

bool PlayerPrefs::IsOpen() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.open;
}

// Also true before the first Open and after Close, since it only asks whether a connection exists.
bool PlayerPrefs::InMemory() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.db == nullptr;
}

std::string PlayerPrefs::DefaultPath() {
    return (fs::path(XdgFolder("XDG_DATA_HOME", ".local/share")) / std::string(AppName()) /
            "prefs.sqlite")
        .string();
}

bool PlayerPrefs::ClaimForThisProcess(const std::string& path_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return prefs_files::LockForThisProcess(path_.empty() ? DefaultPath() : path_);
}

void PlayerPrefs::SetInt(const std::string& key_, int value_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Put(store, key_, value_);
}

// A key that holds text gives the default, with no attempt to read a number from it.
int PlayerPrefs::GetInt(const std::string& key_, int default_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto found = store.values.find(key_);
    if (found == store.values.end()) {
        return default_;
    }
    const int* number = std::get_if<int>(&found->second);
    return number != nullptr ? *number : default_;
}

void PlayerPrefs::SetString(const std::string& key_, const std::string& value_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Put(store, key_, value_);
}

// Returns a copy, so the result stays valid after the lock is released and the map changes. A key
// that holds a number gives the default.
std::string PlayerPrefs::GetString(const std::string& key_, const std::string& default_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto found = store.values.find(key_);
    if (found == store.values.end()) {
        return default_;
    }
    const std::string* text = std::get_if<std::string>(&found->second);
    return text != nullptr ? *text : default_;
}

bool PlayerPrefs::HasKey(const std::string& key_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.values.count(key_) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (store.values.erase(key_) == 0) {
        return;
    }
    if (store.db != nullptr && !store.beforeTrial) {
        store.pending[key_] = std::nullopt;
    }
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (store.values.empty()) {
        return;
    }
    store.values.clear();
    if (store.db != nullptr && !store.beforeTrial) {
        store.pending.clear();
        store.pendingDeleteAll = true;
    }
}

void PlayerPrefs::BeginTrial() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (!store.beforeTrial) {
        store.beforeTrial = store.values;
    }
}

void PlayerPrefs::EndTrial() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (store.beforeTrial) {
        store.values = std::move(*store.beforeTrial);
        store.beforeTrial.reset();
    }
}

bool PlayerPrefs::InTrial() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.beforeTrial.has_value();
}

// Meant for each tick: the short timeout limits how long a lock held elsewhere can stall the
// caller, and the changes then wait for a later call.
void PlayerPrefs::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Flush(store, kTickBusyTimeoutMs, true);
}

}  // namespace engine
