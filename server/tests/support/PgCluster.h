#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scores {

// A throwaway PostgreSQL cluster in a temporary folder, from the system's
// packages, on a free loopback port; stopped and removed with the object.
// PostgreSQL refuses to run as root, so under root it runs as nobody.
class PgCluster {
public:
    PgCluster() = default;
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    bool Start(std::string& error_);
    void Stop();
    // Stops and starts the server again on the same port, as an administrator would.
    bool Restart(std::string& error_);
    // A URI for the database the cluster starts with.
    std::string Url() const;

    // The newest installed server's bin folder, or "" when there is none.
    static std::string BinDir();

private:
    int Run(std::vector<std::string> args_, std::string& output_) const;

    std::string m_folder;
    std::string m_bin;
    uint16_t m_port = 0;
    bool m_running = false;
};

}  // namespace scores
