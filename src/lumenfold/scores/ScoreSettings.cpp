/*
 * Builds the online score set-up from a settings file and hands it to HSController once it has
 * passed its checks. ReadFile lays the file's values over those the struct already holds; Apply
 * then checks the game name and the address, reads the secret and publishes the result. ReadFile
 * must come before Apply, since Apply uses only what the struct holds at that moment. The helpers
 * report a problem as text and log no secret, so the caller decides how to show it.
 */
#include "lumenfold/scores/ScoreSettings.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/ui/RichText.h"
#include "lumenfold/scores/HSController.h"

namespace lf {
namespace {

bool StartsWithNoCase(const std::string& text_, std::string_view prefix_) {
    if (text_.size() < prefix_.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix_.size(); ++i) {
        const char c = text_[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix_[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ScoreSettings::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset, so the path never depends on the working
    // directory.
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/lumenfold/scores.toml";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.config/lumenfold/scores.toml";
    }
    // ReadFile takes an empty path as "no settings file" and succeeds without changing anything.
    return "";
}

// Returns the tail of a sentence that Apply puts after the quoted address. The prefix test comes
// first, so url_ is not empty by the time back() is called.
std::string ScoreSettings::CheckServer(const std::string& url_) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url_, "http://")) {
        hostStart = 7;
    } else if (StartsWithNoCase(url_, "https://")) {
        hostStart = 8;
    } else {
        return "is not an absolute http:// or https:// address";
    }
    for (const char c : url_) {
        // The cast keeps UTF-8 bytes from 0x80 up from turning negative where char is signed and
        // being taken for control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return "holds a space or a control character";
        }
    }
    const size_t hostEnd = url_.find_first_of("/?#", hostStart);
    if (hostEnd == hostStart || hostStart == url_.size()) {
        return "has no host name";
    }
    if (url_.find_first_of("?#") != std::string::npos) {
        return "must not hold a query or a fragment (\"?\" or \"#\")";
    }
    if (url_.back() != '/') {
        return "must end in \"/\"";
    }
    return "";
}

bool ScoreSettings::ReadSecret(const std::string& path_, std::string& secret_,
                               std::string& error_) {
    // Thirteen characters and a line break; anything much bigger is not a secret file.
    constexpr size_t kMaxSecretFileBytes = 1024;
    std::string text;
    std::string reason;
    if (!engine::ReadTextFile(path_, kMaxSecretFileBytes, text, reason)) {
        error_ = "cannot read the score secret file " + path_ + ": " + reason;
        return false;
    }
    // Takes off "\n" or "\r\n" once. A second line break stays and counts towards the length.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
    }
    // Counted in code points rather than bytes, so an accented letter stored as two bytes is one
    // character.
    const size_t length = engine::Utf8ToUtf32(text).size();
    if (length != kSecretLength) {
        error_ = "the score secret in " + path_ + " must be " + std::to_string(kSecretLength) +
                 " characters long, not " + std::to_string(length);
        return false;
    }
    using std::filesystem::perms;
    std::error_code ignored;
    const perms mode = std::filesystem::status(path_, ignored).permissions();
    // Only a warning: the secret is still used.
    if ((mode & (perms::group_read | perms::others_read)) != perms::none) {
        engine::LogWarning("the score secret file " + path_ +
                           " can be read by other users; chmod 600 it");
    }
    // Written last, so secret_ keeps its old value on each failure.
    secret_ = std::move(text);
    return true;
}

bool ScoreSettings::ReadFile(const std::string& path_, std::string& error_) {
    std::error_code ignored;
    // Having no settings file is normal and not an error; the values already held stay.
    if (path_.empty() || !std::filesystem::exists(path_, ignored)) {
        return true;
    }
    std::optional<engine::DataFile> file = engine::DataFile::Load(path_);
    if (!file.has_value()) {
        error_ = "the score settings " + path_ + " cannot be read (see the line above)";
        return false;
    }
    // The current value is the fallback, so a key left out of the file keeps what was set before.
    m_server = file->GetString("server", m_server);
    // The fallback here is empty, not m_secretFile, so a path set earlier is not resolved against
    // this file's folder.
    std::string secretFile = file->GetString("secret_file", "");
    if (!secretFile.empty()) {
        // Relative to the settings file, so the pair can move together.
        std::filesystem::path secret(secretFile);
        if (secret.is_relative()) {
            secret = std::filesystem::path(path_).parent_path() / secret;
        }
        m_secretFile = secret.string();
    }
    m_game = file->GetString("game", m_game);
    return true;
}

bool ScoreSettings::Apply(std::string& error_) const {
    // Cleared before any check, so a failed Apply leaves no address or secret from an earlier call
    // in use.
    HSController::m_http.clear();
    HSController::m_secretKey.clear();
    Game = m_game;
    for (const char c : m_game) {
        // The name becomes part of a path on the server, so "a/b" or "a?b" is refused.
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!safe) {
            error_ = "the score game name \"" + m_game +
                     "\" may hold only letters, digits, \"-\", \"_\" and \".\"";
            return false;
        }
    }
    if (m_server.empty()) {
        return true;  // online scores are simply not set up
    }
    if (const std::string problem = CheckServer(m_server); !problem.empty()) {
        error_ = "the score server address \"" + m_server + "\" " + problem;
        return false;
    }
    // No secret: the daily runs, which the server replays, still go; signed scores do not.
    std::string secret;
    if (!m_secretFile.empty() && !ReadSecret(m_secretFile, secret, error_)) {
        return false;
    }
    // Set only after both checks have passed, so HSController never gets an address whose named
    // secret could not be read.
    HSController::m_http = m_server;
    HSController::m_secretKey = std::move(secret);
    return true;
}

}  // namespace lf
