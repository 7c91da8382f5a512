#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "lumenfold/config/VaneyGameTitle.h"

namespace engine {
class DataFile;
class Image;
class Text;
}  // namespace engine

namespace lf {

// One of the maker's apps as the links panel shows it.
struct VaneyGame {
    VaneyGameTitle m_game = VaneyGameTitle::None;
    std::string m_title;
    std::string m_ios;      // app store page
    std::string m_android;  // play store page
    std::string m_page;     // web page, what the rate button opens on the desktop
    engine::SpritePtr m_icon;
};

// The links panel: rate the running app, try the maker's others, follow the maker. The
// addresses come from data/links.toml; a button shows only for an address it can open, and
// none is built in, so nothing leads to a page that is not the maker's.
class ExternalLinks : public engine::Component {
public:
    static constexpr int kAppCount = 8;  // VaneyGameTitle values 0 to 7

    std::string m_facebookLink;
    std::string m_twitterLink;
    std::string m_websiteLink;
    engine::Handle<engine::Text> m_vgMenuText;
    std::vector<VaneyGame> m_apps = std::vector<VaneyGame>(kAppCount);

    // Reads data/links.toml (missing keys keep what is set).
    void Awake() override;
    void Configure(const engine::DataFile& file_);

    void SetApp(VaneyGameTitle game_);
    VaneyGameTitle App() const { return m_game; }
    void RateApp();
    // What RateApp opens on this platform; empty when there is nothing to open.
    std::string RateAddress() const;
    void OpenFacebook();
    void OpenTwitter();
    void OpenWebsite();
    void OpenAppPage(int game_);
    // What OpenAppPage opens on this platform.
    std::string AppAddress(int game_) const;
    const VaneyGame& GetAppInfo(int index_) const;

    // Whether the panel lists this app: another of the maker's, with a page to open here.
    bool ListsApp(int game_) const;
    // At least one app listed: only then does the panel invite the player to try them.
    bool ListsOtherApps() const;
    // Whether the panel has anything at all to offer; without, nothing opens it.
    bool HasAnythingToShow() const;
    // Whether an address is one the panel offers: one that would be opened.
    static bool Offers(const std::string& address_);

private:
    VaneyGameTitle m_game = VaneyGameTitle::None;
    std::string m_appstoreLink;
    std::string m_playstoreLink;
};

// A tile that advertises one of the maker's apps; hidden while the panel does not list it.
class AppData : public engine::Component {
public:
    static inline engine::Handle<ExternalLinks> m_links;

    VaneyGameTitle m_game = VaneyGameTitle::None;
    VaneyGame m_vaneyGame;

    void Start() override;
    void OpenAppPage();

private:
    void SetData();
    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Text> m_text;
};

// Opens one of the maker's pages; hidden while it has no address to open.
class FollowButton : public engine::Component {
public:
    enum class Website { Facebook = 0, Twitter = 1, Website = 2 };

    static inline engine::Handle<ExternalLinks> m_links;

    Website m_webpage = Website::Website;

    void Start() override;
    void OpenPage();
    // The address this button opens; empty without a links component.
    std::string Address();
    bool HasPage() { return ExternalLinks::Offers(Address()); }
};

// The rate button: hidden where the running app has nothing to rate it at.
class RateButton : public engine::Component {
public:
    static bool CanRate();

    void OnEnable() override;
    void Rate();
};

}  // namespace lf
