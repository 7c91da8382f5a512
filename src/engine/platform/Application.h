#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { Android, IPhone, Other };

// What the game asks of the system around it.
class Application {
public:
    static RuntimePlatform Platform();

    // Opens an http:// or https:// address in the browser; anything else is refused with a
    // warning, so a string from data can never open a file or run a program. Until a window
    // backend allows it (headless, tests) the address is only recorded. False when refused
    // or the system could not open it.
    static bool OpenURL(const std::string& url_);
    static const std::string& LastOpenedURL() { return s_lastURL; }
    // An http:// or https:// address with a host ("https://?q=1" and "http://:8080/" have
    // none) and no spaces or control characters.
    static bool IsOpenableURL(const std::string& url_);

    // Tells the player something before any game window is open, in a window of its own
    // that stays until they close it; false, with a warning, when no window can open.
    static bool ShowMessage(const std::string& title_, const std::string& text_);

    // Puts text_ on the system's clipboard, for the player to paste elsewhere. Like OpenURL,
    // it is only recorded until a window backend is up; false, with a warning, when the system
    // refuses it.
    static bool SetClipboardText(const std::string& text_);
    static const std::string& LastClipboardText() { return s_lastClipboard; }

    // Asks the app loop to end after this frame.
    static void Quit() { s_quitRequested = true; }
    static bool QuitRequested() { return s_quitRequested; }

    // The window backend turns real opening on while it lives.
    static void SetOpensURLs(bool opens_) { s_opensURLs = opens_; }
    // The system asks every program for calm motion (a browser's prefers-reduced-motion): the
    // game follows it until the player chooses otherwise.
    static void SetPrefersCalmMotion(bool prefers_) { s_prefersCalmMotion = prefers_; }
    static bool PrefersCalmMotion() { return s_prefersCalmMotion; }
    // The system's text size in percent (a browser's font size), 100 when it says none.
    static void SetPrefersTextSize(int percent_) { s_prefersTextSize = percent_; }
    static int PrefersTextSize() { return s_prefersTextSize; }
    static void Reset() {
        s_lastURL.clear();
        s_lastClipboard.clear();
        s_quitRequested = false;
        s_prefersCalmMotion = false;
        s_prefersTextSize = 100;
    }

private:
    static inline std::string s_lastURL;
    static inline std::string s_lastClipboard;
    static inline bool s_quitRequested = false;
    static inline bool s_opensURLs = false;
    static inline bool s_prefersCalmMotion = false;
    static inline int s_prefersTextSize = 100;
};

}  // namespace engine
