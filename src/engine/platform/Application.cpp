/*
 * Checks web addresses and passes requests for a browser, a message box or the clipboard to the
 * system functions. OpenURL puts an address through IsOpenableURL, which finds its host with
 * HostOf, then records it and calls the system only while s_opensURLs is on. SetClipboardText
 * obeys the same flag, but ShowMessage does not. When a system call fails, its error text goes
 * into a warning and the caller gets false.
 */
#include "engine/platform/Application.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlSystem.h"

namespace engine {
namespace {
// Only text_ is lowered, so prefix_ must already be in lower case.
bool StartsWithNoCase(std::string_view text_, std::string_view prefix_) {
    if (text_.size() < prefix_.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix_.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text_[i])) != prefix_[i]) {
            return false;
        }
    }
    return true;
}

// The host of the authority (after any user part, before any port): "[...]" for IPv6, or the
// name up to a port of digits. Empty when there is no host, or the port is not a number.
std::string_view HostOf(std::string_view authority_) {
    if (const size_t at = authority_.rfind('@'); at != std::string_view::npos) {
        authority_.remove_prefix(at + 1);
    }
    size_t portStart = std::string_view::npos;
    std::string_view host = authority_;
    if (!authority_.empty() && authority_.front() == '[') {
        const size_t close = authority_.find(']');
        // A close of 1 means "[]", brackets with no address between them.
        if (close == std::string_view::npos || close == 1) {
            return {};
        }
        host = authority_.substr(0, close + 1);
        if (close + 1 < authority_.size()) {
            if (authority_[close + 1] != ':') {
                return {};
            }
            // For "[::1]:80", close is 4, so the host is "[::1]" and the port starts at 6.
            portStart = close + 2;
        }
    } else if (const size_t colon = authority_.find(':'); colon != std::string_view::npos) {
        host = authority_.substr(0, colon);
        // The first colon splits the name, so "a:b:1" has the port "b:1" and is turned down below.
        // An empty port, as in "a:", passes.
        portStart = colon + 1;
    }
    if (portStart != std::string_view::npos) {
        for (char ch : authority_.substr(portStart)) {
            if (std::isdigit(static_cast<unsigned char>(ch)) == 0) {
                return {};
            }
        }
    }
    return host;
}
}  // namespace

RuntimePlatform Application::Platform() {
    const char* name = SystemPlatformName();
    if (std::strcmp(name, "Android") == 0) {
        return RuntimePlatform::Android;
    }
    if (std::strcmp(name, "iOS") == 0) {
        return RuntimePlatform::IPhone;
    }
    return RuntimePlatform::Other;
}

bool Application::IsOpenableURL(const std::string& url_) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url_, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(url_, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    const std::string_view rest = std::string_view(url_).substr(hostStart);
    if (HostOf(rest.substr(0, rest.find_first_of("/?#\\"))).empty()) {
        return false;
    }
    // Spaces and control characters have no place in an address; a browser launcher could
    // read them as a second argument.
    for (char ch : url_) {
        // Unsigned, so the bytes of UTF-8 letters, 0x80 and up, are not taken for negative numbers
        // and refused.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool Application::ShowMessage(const std::string& title_, const std::string& text_) {
    if (std::string error; !SystemShowMessage(title_, text_, error)) {
        LogWarning("could not show the message \"" + title_ + "\": " + error);
        return false;
    }
    return true;
}

bool Application::SetClipboardText(const std::string& text_) {
    s_lastClipboard = text_;
    if (!s_opensURLs) {
        return true;
    }
    if (std::string error; !SystemSetClipboard(text_, error)) {
        LogWarning("could not copy to the clipboard: " + error);
        return false;
    }
    return true;
}

bool Application::OpenURL(const std::string& url_) {
    if (!IsOpenableURL(url_)) {
        LogWarning("refused to open \"" + url_ +
                   "\": only http:// and https:// addresses with a host are opened");
        return false;
    }
    // Recorded after the check, so a refused address never replaces the last one; an address the
    // system fails to open is still kept.
    s_lastURL = url_;
    if (!s_opensURLs) {
        return true;
    }
    if (std::string error; !SystemOpenURL(url_, error)) {
        LogWarning("could not open " + url_ + " in a browser: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
