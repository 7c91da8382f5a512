#pragma once

#include <string>

namespace lf {

// Where the online scores go: read at start from the user's settings file, with
// the command line over it and the build's defaults under it.
//
// scores.toml, in $XDG_CONFIG_HOME/lumenfold/ (else ~/.config/lumenfold/):
//   server = "https://scores.example.org/"   # absolute http(s), ends in "/"
//   secret_file = "/home/me/.config/lumenfold/score-secret"   # 13 characters; optional
//   game = "lumenfold"                        # the game's path on the server
// The secret sits in a file of its own, so the settings can be shown or shared
// without it; it is never logged or shown. Without one only the daily runs are sent.
struct ScoreSettings {
    std::string m_server;
    std::string m_secretFile;
    std::string m_game = "lumenfold";

    static constexpr size_t kSecretLength = 13;

    // $XDG_CONFIG_HOME/lumenfold/scores.toml, else $HOME/.config/...; "" with neither.
    static std::string DefaultPath();

    // Lays the settings file at path_ over this (a missing file changes nothing).
    // False with a one-line reason when it is malformed.
    bool ReadFile(const std::string& path_, std::string& error_);
    // Checks the address, reads the secret (if one is named) and hands both to HSController.
    // False with a one-line reason (that never holds the secret).
    bool Apply(std::string& error_) const;

    // Empty when url_ is an absolute http(s) URL ending in "/"; else why not.
    static std::string CheckServer(const std::string& url_);
    // The secret of the file, without one final line break; false with a reason.
    static bool ReadSecret(const std::string& path_, std::string& secret_, std::string& error_);

    // The game segment the scenes give their score client.
    static inline std::string Game = "lumenfold";
};

}  // namespace lf
