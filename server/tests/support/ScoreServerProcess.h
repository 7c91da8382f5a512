#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scores {

// A real lumenfold-scores process on a free loopback port, with its own
// temporary folder holding a fresh secret file and (by default) its SQLite file.
class ScoreServerProcess {
public:
    ScoreServerProcess();
    ~ScoreServerProcess();
    ScoreServerProcess(const ScoreServerProcess&) = delete;
    ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

    // db_ empty: sqlite in the folder. port_ 0: any free port (a restart may name the old one).
    // Waits until the server listens; false (with its stderr in the message) if it does not.
    bool Start(const std::vector<std::string>& extraArgs_ = {}, const std::string& db_ = "",
               uint16_t port_ = 0);
    // SIGTERM, then wait for the exit; returns the exit status.
    int Stop();
    // SIGKILL, then wait.
    void Kill();
    bool Running() const { return m_pid > 0; }

    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:PORT/", the base address the game takes with --score-server.
    std::string BaseUrl() const;
    const std::string& Secret() const { return m_secret; }
    const std::string& SecretFile() const { return m_secretFile; }
    const std::string& Db() const { return m_db; }
    const std::string& SqliteFile() const { return m_sqliteFile; }
    const std::string& Folder() const { return m_folder; }
    // The table the server shows for game_ right now, or "" when it does not answer 200.
    std::string FetchTable(const std::string& game_) const;
    // What the server wrote to stderr so far.
    std::string ErrorText() const;
    const std::string& LastError() const { return m_error; }

private:
    std::string m_folder;
    std::string m_secret;
    std::string m_secretFile;
    std::string m_sqliteFile;
    std::string m_db;
    std::string m_error;
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};

// Runs the server binary with args_ to its end; its stdout and stderr in output_.
int RunScoreServer(const std::vector<std::string>& args_, std::string& output_);

}  // namespace scores
