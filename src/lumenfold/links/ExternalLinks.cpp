/*
 * Loads the addresses behind the rate, follow and app buttons, picks the one that suits the
 * running platform, and hides buttons that would lead nowhere. ExternalLinks holds the data: Awake
 * reads it through Configure, and SetApp copies the running app's store pages into the two links
 * that rating uses. The tiles and buttons look that component up in the scene, ask it for an
 * address or a listing, and switch their own object off when there is nothing to open. Presses end
 * in Open.
 */
#include "lumenfold/links/ExternalLinks.h"

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lf {
namespace {

// Looked up on first use and again once the one found has gone with its scene.
ExternalLinks* FindLinks(engine::Handle<ExternalLinks>& cached_) {
    if (cached_.Get() == nullptr) {
        cached_ = engine::Runtime::Instance->FindObjectOfType<ExternalLinks>();
    }
    // Still null when the scene has no ExternalLinks, so callers must check.
    return cached_.Get();
}

// An empty address makes the press do nothing, which lets callers pass on whatever they were
// given.
void Open(const std::string& address_) {
    if (!address_.empty()) {
        engine::Application::OpenURL(address_);
    }
}

// Searches again on each call and keeps no handle, unlike FindLinks.
ExternalLinks* SceneLinks() {
    return engine::Runtime::Instance->FindObjectOfType<ExternalLinks>();
}

}  // namespace

void ExternalLinks::Awake() {
    if (auto file = engine::DataFile::Load(engine::DataPath("links.toml"))) {
        Configure(*file);
    }
}

void ExternalLinks::Configure(const engine::DataFile& file_) {
    m_facebookLink = file_.GetString("social.facebook", m_facebookLink);
    m_twitterLink = file_.GetString("social.twitter", m_twitterLink);
    m_websiteLink = file_.GetString("social.website", m_websiteLink);
    for (int i = 0; i < kAppCount; ++i) {
        // The position in the list is also the app's title value: entry 3 reads "apps.3.title" and
        // the keys beside it, and its m_game becomes the value 3.
        VaneyGame& app = m_apps[static_cast<size_t>(i)];
        const std::string key = "apps." + std::to_string(i) + ".";
        app.m_game = static_cast<VaneyGameTitle>(i);
        app.m_title = file_.GetString(key + "title", app.m_title);
        app.m_ios = file_.GetString(key + "ios", app.m_ios);
        app.m_android = file_.GetString(key + "android", app.m_android);
        app.m_page = file_.GetString(key + "page", app.m_page);
        // A missing or empty icon key leaves the sprite already set.
        if (const std::string icon = file_.GetString(key + "icon", ""); !icon.empty()) {
            app.m_icon = engine::MakeSprite(icon);
        }
    }
    // SetApp works on copies, so a game chosen before the file was read is applied again here;
    // otherwise rating would keep the earlier addresses.
    if (m_game != VaneyGameTitle::None) {
        SetApp(m_game);
    }
}

const VaneyGame& ExternalLinks::GetAppInfo(int index_) const {
    // Static, so the reference returned for an index outside the list stays valid. All its
    // addresses are empty.
    static const VaneyGame none;
    if (index_ < 0 || index_ >= static_cast<int>(m_apps.size())) {
        return none;
    }
    return m_apps[static_cast<size_t>(index_)];
}

void ExternalLinks::SetApp(VaneyGameTitle game_) {
    m_game = game_;
    const VaneyGame& app = GetAppInfo(static_cast<int>(game_));
    // Copies, not references: a later change to m_apps reaches the store links only through
    // another SetApp.
    m_appstoreLink = app.m_ios;
    m_playstoreLink = app.m_android;
    if (engine::Text* text = m_vgMenuText.Get()) {
        text->SetText("Like " + app.m_title + "?\nTry out some other Vaney Games!");
    }
}

// The phones use the links SetApp copied; elsewhere the web page is read straight from the app
// list.
std::string ExternalLinks::RateAddress() const {
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android:
            return m_playstoreLink;
        case engine::RuntimePlatform::IPhone:
            return m_appstoreLink;
        case engine::RuntimePlatform::Other:
            break;
    }
    return GetAppInfo(static_cast<int>(m_game)).m_page;
}

void ExternalLinks::RateApp() {
    Open(RateAddress());
}
void ExternalLinks::OpenFacebook() {
    Open(m_facebookLink);
}
void ExternalLinks::OpenTwitter() {
    Open(m_twitterLink);
}
void ExternalLinks::OpenWebsite() {
    Open(m_websiteLink);
}

bool ExternalLinks::Offers(const std::string& address_) {
    return engine::Application::IsOpenableURL(address_);
}

bool ExternalLinks::ListsApp(int game_) const {
    // The running app is left out before its address is looked at: with m_game at value 2,
    // ListsApp(2) is false, while ListsApp(3) depends on its store page.
    return game_ != static_cast<int>(VaneyGameTitle::None) && game_ != static_cast<int>(m_game) &&
           Offers(AppAddress(game_));
}

bool ExternalLinks::ListsOtherApps() const {
    for (int i = 0; i < static_cast<int>(m_apps.size()); ++i) {
        if (ListsApp(i)) {
            return true;
        }
    }
    return false;
}

bool ExternalLinks::HasAnythingToShow() const {
    return Offers(RateAddress()) || Offers(m_facebookLink) || Offers(m_twitterLink) ||
           Offers(m_websiteLink) || ListsOtherApps();
}

std::string ExternalLinks::AppAddress(int game_) const {
    const VaneyGame& app = GetAppInfo(game_);
    // Every platform but Android gets the iOS page, the desktop included, where RateAddress would
    // give the web page.
    return engine::Application::Platform() == engine::RuntimePlatform::Android ? app.m_android
                                                                               : app.m_ios;
}

void ExternalLinks::OpenAppPage(int game_) {
    Open(AppAddress(game_));
}

void AppData::Start() {
    SetData();
}

void AppData::SetData() {
    engine::GameObject& o = GetGameObject();
    m_image = o.GetComponentInChildren<engine::Image>();
    m_text = o.GetComponentInChildren<engine::Text>();
    ExternalLinks* links = FindLinks(m_links);
    if (links == nullptr) {
        return;
    }
    // A copy taken once at Start: a tile already set up does not follow a later Configure.
    m_vaneyGame = links->GetAppInfo(static_cast<int>(m_game));
    if (!links->ListsApp(static_cast<int>(m_game))) {
        o.SetActive(false);
        return;
    }
    o.SetName(m_vaneyGame.m_title);
    // Without an icon the tile keeps its own picture and tint.
    if (engine::Image* image = m_image.Get(); image != nullptr && m_vaneyGame.m_icon) {
        image->SetSprite(m_vaneyGame.m_icon);
        image->m_color = engine::Color::White();  // the icon as it is drawn
    }
    if (engine::Text* text = m_text.Get()) {
        text->SetText(m_vaneyGame.m_title);
    }
}

void AppData::OpenAppPage() {
    if (ExternalLinks* links = FindLinks(m_links)) {
        links->OpenAppPage(static_cast<int>(m_game));
    }
}

std::string FollowButton::Address() {
    ExternalLinks* links = FindLinks(m_links);
    if (links == nullptr) {
        return "";
    }
    switch (m_webpage) {
        case Website::Facebook:
            return links->m_facebookLink;
        case Website::Twitter:
            return links->m_twitterLink;
        case Website::Website:
            break;
    }
    return links->m_websiteLink;
}

// Checked at Start, so an address configured later does not bring a hidden button back.
void FollowButton::Start() {
    if (!HasPage()) {
        GetGameObject().SetActive(false);
    }
}

void FollowButton::OpenPage() {
    Open(Address());
}

bool RateButton::CanRate() {
    const ExternalLinks* links = SceneLinks();
    return links != nullptr && ExternalLinks::Offers(links->RateAddress());
}

// Checked in OnEnable, so a button switched on again where nothing can be rated hides itself
// again.
void RateButton::OnEnable() {
    if (!CanRate()) {
        GetGameObject().SetActive(false);
    }
}

void RateButton::Rate() {
    if (ExternalLinks* links = SceneLinks()) {
        links->RateApp();
    }
}

}  // namespace lf
