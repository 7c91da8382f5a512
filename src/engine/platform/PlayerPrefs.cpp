#include "engine/platform/PlayerPrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, std::string>;

// Another instance of the game may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 1000;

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

    // A run that ends without Close still keeps the last tick (no logging: Log may be gone).
    ~Store() {
        if (db != nullptr && inTransaction) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        CloseDb();
    }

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

Store& TheStore() {
    static Store store;
    return store;
}

enum class OpenResult { Ok, Damaged, ReadOnly, Unwritable };

struct Opened {
    OpenResult result = OpenResult::Ok;
    sqlite3* db = nullptr;
    Statements statements;
    std::string reason;
};

bool IsDamageCode(int code_) {
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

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

Opened Fail(Opened opened_, OpenResult result_, std::string reason_) {
    Discard(opened_);
    opened_.result = result_;
    opened_.reason = std::move(reason_);
    return opened_;
}

Opened FailDb(Opened opened_, int code_) {
    std::string reason = sqlite3_errmsg(opened_.db);
    return Fail(std::move(opened_), Classify(code_), std::move(reason));
}

// The first problem the file reports about itself; a header that is not SQLite's fails here.
int QuickCheck(sqlite3* db_, std::string* problem_) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            std::istringstream verdict(text != nullptr ? text : "");
            int problems = 0;
            for (std::string line; std::getline(verdict, line);) {
                if (line == "ok" || line.starts_with("*** in database")) {
                    continue;
                }
                if (problems++ == 0) {
                    *problem_ = "quick_check: " + line;
                }
            }
            if (problems > 1) {
                *problem_ += " and " + std::to_string(problems - 1) + " more problems";
            }
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Caught before SQLite opens the file: for these it would drop the -wal beside it on close.
std::string HeaderProblem(const std::string& path_) {
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    if (ec) {
        return "";  // missing: a new store
    }
    if (size == 0) {
        const auto walSize = fs::file_size(path_ + "-wal", ec);
        return !ec && walSize > 0 ? "empty file beside a non-empty -wal" : "";
    }
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::string header(kMagic.size(), '\0');
    std::ifstream in(path_, std::ios::binary);
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    if (size < 100 || in.gcount() != static_cast<std::streamsize>(kMagic.size()) ||
        header != kMagic) {
        return "not an SQLite database";
    }
    return "";
}

Opened TryOpen(const std::string& path_) {
    Opened opened;
    int rc = sqlite3_open_v2(path_.c_str(), &opened.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // Nothing was read yet, so this is never taken for damage.
        std::string reason = sqlite3_errmsg(opened.db);
        return Fail(std::move(opened), OpenResult::Unwritable, std::move(reason));
    }
    sqlite3_extended_result_codes(opened.db, 1);
    sqlite3_busy_timeout(opened.db, kBusyTimeoutMs);
    // Closing checkpoints and deletes the -wal; until the file has passed, that would
    // change or lose the very data we may have to set aside.
    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string problem;
    rc = QuickCheck(opened.db, &problem);
    if (rc != SQLITE_OK) {
        return FailDb(std::move(opened), rc);
    }
    if (!problem.empty()) {
        return Fail(std::move(opened), OpenResult::Damaged, problem);
    }
    if (sqlite3_db_readonly(opened.db, "main") == 1) {
        opened.result = OpenResult::ReadOnly;
        opened.reason = "the file is read-only";
        return opened;
    }
    // WAL with NORMAL sync: a commit is in the log before Save returns, so a killed process
    // loses nothing, without an fsync on every tick.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    rc = sqlite3_exec(opened.db, setup, nullptr, nullptr, nullptr);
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
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            break;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(stmt, 1);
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
            default:
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        *reason_ = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

bool AnyExists(const std::string& base_) {
    std::error_code ec;
    return fs::exists(base_, ec) || fs::exists(base_ + "-wal", ec) ||
           fs::exists(base_ + "-shm", ec);
}

// Moves the file and its WAL companions to one free name, so the set stays openable.
bool SetAside(const std::string& path_, std::string* aside_, std::string* error_) {
    const std::string base = path_ + ".damaged-" + Timestamp();
    std::string aside = base;
    for (int counter = 2; AnyExists(aside); ++counter) {
        aside = base + "-" + std::to_string(counter);
    }
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        *error_ = ec.message();
        return false;
    }
    *aside_ = aside;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path_ + suffix;
        if (fs::exists(from, ec)) {
            fs::rename(from, aside + suffix, ec);
            if (ec) {
                *error_ = from + ": " + ec.message();
                return false;
            }
        }
    }
    return true;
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

// Any failed write ends file use for the run; the mirror still holds every value.
void FallBack(Store& store_, const char* what_) {
    const std::string reason = std::string(what_) + ": " + sqlite3_errmsg(store_.db);
    if (store_.inTransaction) {
        sqlite3_exec(store_.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    store_.CloseDb();
    WarnInMemory(store_.path, reason);
}

bool BeginIfNeeded(Store& store_) {
    if (store_.inTransaction) {
        return true;
    }
    if (sqlite3_exec(store_.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        FallBack(store_, "begin");
        return false;
    }
    store_.inTransaction = true;
    return true;
}

void Run(Store& store_, sqlite3_stmt* stmt_, const char* what_) {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE) {
        FallBack(store_, what_);  // reads the message before reset clears it
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void BindText(sqlite3_stmt* stmt_, int index_, const std::string& text_) {
    sqlite3_bind_text(stmt_, index_, text_.data(), static_cast<int>(text_.size()), SQLITE_STATIC);
}

void Put(Store& store_, const std::string& key_, Value value_) {
    auto found = store_.values.find(key_);
    if (found != store_.values.end() && found->second == value_) {
        return;  // game code often rewrites the same value every tick
    }
    if (store_.db != nullptr && BeginIfNeeded(store_)) {
        sqlite3_stmt* stmt = store_.statements.upsert;
        BindText(stmt, 1, key_);
        if (const int* number = std::get_if<int>(&value_)) {
            sqlite3_bind_int(stmt, 2, *number);
        } else {
            BindText(stmt, 2, std::get<std::string>(value_));
        }
        Run(store_, stmt, "write");
    }
    store_.values[key_] = std::move(value_);
}

void Commit(Store& store_) {
    if (store_.db == nullptr || !store_.inTransaction) {
        return;
    }
    if (sqlite3_exec(store_.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        FallBack(store_, "commit");
        return;
    }
    store_.inTransaction = false;
}

void CloseLocked(Store& store_) {
    Commit(store_);
    store_.CloseDb();
    store_.values.clear();
    store_.path.clear();
    store_.open = false;
}

bool OpenLocked(Store& store_, const std::string& path_) {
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
    const fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        WarnInMemory(path_, "not a regular file");
        return false;
    }

    Opened opened;
    if (std::string problem = HeaderProblem(path_); !problem.empty()) {
        opened = Fail(std::move(opened), OpenResult::Damaged, std::move(problem));
    } else {
        opened = TryOpen(path_);
    }
    bool clean = true;
    if (opened.result == OpenResult::Damaged) {
        clean = false;
        std::string aside;
        std::string error;
        if (!SetAside(path_, &aside, &error)) {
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
        WarnInMemory(path_, "the file is read-only");
        return false;
    }
    if (opened.result != OpenResult::Ok) {
        WarnInMemory(path_, opened.reason);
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

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path_) {
    const std::string path = path_.empty() ? DefaultPath() : path_;
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
    return OpenLocked(store, path);
}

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

bool PlayerPrefs::InMemory() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.db == nullptr;
}

std::string PlayerPrefs::DefaultPath() {
    // Relative values are to be ignored, as the XDG rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path folder = dataHome != nullptr && dataHome[0] == '/'
                          ? fs::path(dataHome)
                          : fs::path(HomeFolder()) / ".local" / "share";
    return (folder / "lumenfold" / "prefs.sqlite").string();
}

void PlayerPrefs::SetInt(const std::string& key_, int value_) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Put(store, key_, value_);
}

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
    if (store.db != nullptr && BeginIfNeeded(store)) {
        BindText(store.statements.erase, 1, key_);
        Run(store, store.statements.erase, "delete");
    }
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (store.values.empty()) {
        return;
    }
    store.values.clear();
    if (store.db != nullptr && BeginIfNeeded(store)) {
        Run(store, store.statements.eraseAll, "delete all");
    }
}

void PlayerPrefs::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Commit(store);
}

}  // namespace engine
