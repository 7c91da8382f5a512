#include "ScoreStore.h"

namespace scores {

namespace {

bool IsPostgres(const std::string& db_) {
    return db_.starts_with("postgresql://") || db_.starts_with("postgres://");
}

}  // namespace

std::unique_ptr<ScoreStore> OpenStore(const std::string& db_, std::string& error_) {
    if (db_.starts_with("sqlite:")) {
        std::string path = db_.substr(7);
        if (path.empty()) {
            error_ = "sqlite: needs a file name";
            return nullptr;
        }
        return OpenSqliteStore(path, error_);
    }
    if (IsPostgres(db_))
        return OpenPostgresStore(db_, error_);
    error_ = "unknown database '" + DescribeStore(db_) + "' (use sqlite:FILE or postgresql://...)";
    return nullptr;
}

std::string DescribeStore(const std::string& db_) {
    if (!IsPostgres(db_))
        return db_;
    // postgresql://user:password@host/db?password=...: keep the scheme, host and database.
    size_t scheme = db_.find("://") + 3;
    std::string rest = db_.substr(scheme, db_.find('?', scheme) - scheme);
    if (size_t at = rest.rfind('@'); at != std::string::npos)
        rest = rest.substr(at + 1);
    return db_.substr(0, scheme) + rest;
}

}  // namespace scores
