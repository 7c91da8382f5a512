/*
 * Assembles what scenes share: the GameSet with its settings menu, links and optional high scores,
 * the audio managers, world sprites and mute buttons. AddSceneBasics creates the GameSet object
 * first, then stores the menu and score manager in its fields as each is made. Building happens
 * before the objects wake, so settings that depend on the chosen app are applied a second time
 * from a component's Start. The remaining functions stand alone and can be called in whatever
 * order a scene needs.
 */
#include "scenes/SceneBasics.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "lumenfold/audio/AudioAssembly.h"
#include "lumenfold/audio/ButtonSpriteToggle.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/MuteButton.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/audio/SoundManager.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/scores/HighScoreManager.h"
#include "lumenfold/session/ClearData.h"
#include "lumenfold/session/GameSet.h"
#include "scenes/HighScorePanel.h"
#include "scenes/SettingsPanels.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

// The builders run before the GameSet picks the app whose store they would read; once every
// object is awake the player's own look and one-switch scan are read again.
class PlayerLookOnStart : public engine::Component {
public:
    void Start() override { ApplyPlayerLook(); }
};

}  // namespace

lf::GameSet& AddSceneBasics(engine::Runtime& runtime_, int startingHowToPlays_,
                            bool withHighScores_) {
    auto& gameSet = *runtime_.CreateObject("GameSet").AddComponent<lf::GameSet>();
    gameSet.m_game = lf::VaneyGameTitle::Lumenfold;
    gameSet.m_landscape = false;
    gameSet.m_startingHowToPlays = startingHowToPlays_;
    // Set before BuildSettingsPanels runs, so the size is in place when the panels' text is made.
    ApplyTextSize();
    engine::GameObject& menuObject = runtime_.CreateObject("SettingsMenu");
    auto& menu = *menuObject.AddComponent<lf::SettingsMenu>();
    gameSet.m_settingsMenu = &menu;
    // Without high scores, m_highScoreManager keeps its default, so a scene that needs the manager
    // has to ask for it here.
    if (withHighScores_) {
        gameSet.m_highScoreManager = &AddHighScoreManager(runtime_);
    }
    // The links ride with the settings menu, so the one kept across loads knows the running app.
    engine::GameObject& links = runtime_.CreateObject("ExternalLinks");
    links.GetTransform().SetParent(&menuObject.GetTransform(), false);
    links.AddComponent<lf::ExternalLinks>();
    BuildSettingsPanels(runtime_, menu);
    gameSet.GetGameObject().AddComponent<lf::LF_ClearData>();
    gameSet.GetGameObject().AddComponent<PlayerLookOnStart>();
    return gameSet;
}

engine::SpriteRenderer& AddSprite(engine::GameObject& object_, const std::string& art_,
                                  engine::Vec2 size_, int order_, engine::Vec2 pivot_) {
    // Each call adds another renderer, so give every picture its own object, as the caribou's
    // parts do. The renderer is returned for callers that want to adjust it further.
    auto& renderer = *object_.AddComponent<engine::SpriteRenderer>();
    renderer.m_sprite = engine::MakeSprite(art_, size_, pivot_);
    renderer.m_sortingOrder = order_;
    return renderer;
}

void AddAudioManagers(engine::Runtime& runtime_, int musicTrack_) {
    engine::GameObject& music = runtime_.CreateObject("MusicManager");
    music.AddComponent<engine::AudioSource>();
    auto& musicManager = *music.AddComponent<lf::MusicManager>();
    musicManager.m_tracks = lf::MakeMusicTracks();
    // A number outside the list leaves m_musicTrack at its default. With three tracks, 0 to 2 pick
    // one, while -1 and 3 do not. The check for negatives also keeps the cast to size_t from
    // wrapping to a huge index.
    if (musicTrack_ >= 0 && musicTrack_ < static_cast<int>(musicManager.m_tracks.size())) {
        musicManager.m_musicTrack = musicManager.m_tracks[static_cast<size_t>(musicTrack_)];
    }
    engine::GameObject& sound = runtime_.CreateObject("SoundManager");
    sound.AddComponent<engine::AudioSource>();
    lf::FillSoundSlots(*sound.AddComponent<lf::SoundManager>());
}

void AddMuteButton(engine::Runtime& runtime_, engine::GameObject& parent_, bool music_,
                   engine::Vec2 anchor_, engine::Vec2 position_, float size_) {
    const char* on = music_ ? "art/icon_music_on.svg" : "art/icon_sound_on.svg";
    const char* off = music_ ? "art/icon_music_off.svg" : "art/icon_sound_off.svg";
    // The click action is null for now because it needs the MuteButton, which can only be added
    // once the button exists. It is attached at the end.
    engine::Button& button =
        AddButton(runtime_, parent_, music_ ? "MusicMute" : "SoundMute", anchor_, {size_, size_},
                  position_, ui::kButton, "", on, nullptr);
    engine::GameObject& o = button.GetGameObject();
    // The picture switch sits on the icon, so the round button stays behind it.
    engine::GameObject& icon = o.GetTransform().Find("Icon")->GetGameObject();
    auto& toggle = *icon.AddComponent<lf::ButtonSpriteToggle>();
    toggle.m_onSprite = engine::MakeSprite(on);
    toggle.m_offSprite = engine::MakeSprite(off);
    auto& mute = *o.AddComponent<lf::MuteButton>();
    mute.m_music = music_;
    mute.m_spriteToggle = &toggle;
    engine::Handle<lf::MuteButton> handle = &mute;
    // The action holds a handle, not a plain pointer, so a click after the component has gone
    // finds null and does nothing.
    button.AddClickAction([handle] {
        if (lf::MuteButton* m = handle.Get()) {
            m->ToggleMute();
        }
    });
}

}  // namespace scenes
