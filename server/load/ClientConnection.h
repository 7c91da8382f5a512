#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scores {

// A blocking keep-alive HTTP/1.1 client for one connection: enough for the load
// tool and the tests, which also need to send bytes no ordinary client would.
class ClientConnection {
public:
    ClientConnection() = default;
    ~ClientConnection() { Close(); }
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // source_ binds the local end (another loopback address stands for another client).
    bool Connect(const std::string& host_, uint16_t port_, int timeoutMs_ = 5000,
                 const char* source_ = nullptr);
    bool SendRaw(std::string_view bytes_);
    // Reads one response; closed_ tells that the server ended the connection after it.
    bool ReadResponse(int& status_, std::string& body_, bool* closed_ = nullptr);
    bool Get(std::string_view target_, int& status_, std::string& body_);
    // True once the server has closed its end (reads end of file).
    bool WaitClosed(int timeoutMs_);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The value of a header of the last response read, "" when it had none.
    std::string Header(std::string_view name_) const;

private:
    int m_fd = -1;
    std::string m_buffer;
    std::string m_head;
};

std::string EscapeQueryValue(std::string_view text_);

// The address of a post exactly as the game builds it.
std::string PostTarget(std::string_view game_, std::string_view name_, int32_t score_,
                       std::string_view secret_);

}  // namespace scores
