/*
 * Builds a small showcase scene: a box of bouncing objects behind a user interface with a
 * self-typing story line, a name field and a greeting button. Scene basics and audio managers are
 * added first, then the world, then the interface on its canvas. The world is dressed through a
 * callback that receives each created object with its role. The interface's texts come from the
 * game text table, and the button combines one of them with the name typed at that moment.
 */
#include "scenes/DemoScene.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/audio/SoundBank.h"
#include "lumenfold/audio/SoundManager.h"
#include "lumenfold/config/GameTexts.h"
#include "scenes/BouncingBox.h"
#include "scenes/SceneBasics.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Scene values: world units, reference UI units (1080 x 1920) and seconds.
constexpr uint32_t kDemoSeed = 2026;
constexpr float kCameraSize = 8.0f;
constexpr float kSecondsPerLetter = 0.045f;
constexpr float kTypePause = 2.5f;

// Reveals its text letter by letter. The hidden rest is coloured with alpha
// 0, so it keeps its place and the revealed letters never shift.
class TypedLine : public engine::Component {
public:
    engine::Handle<engine::Text> m_text;
    std::string m_line;

    void Start() override { StartRoutine(Type()); }

    // Runs for as long as the component's routines do, typing the line again after each pause. The
    // line is copied once at the start, so a later change to m_line has no effect. Working on
    // UTF-32 letters keeps a multi-byte character from being cut in half.
    engine::Routine Type() {
        const std::u32string letters = engine::Utf8ToUtf32(m_line);
        for (;;) {
            // The upper bound is included so the last pass shows the whole line: "Hi" takes three
            // passes, with 0, 1 and 2 letters shown.
            for (size_t shown = 0; shown <= letters.size(); ++shown) {
                if (engine::Text* text = m_text.Get()) {
                    text->SetText(engine::Utf32ToUtf8(letters.substr(0, shown)) + "<color=#00000000>" +
                                  engine::Utf32ToUtf8(letters.substr(shown)) + "</color>");
                }
                co_await engine::WaitSeconds{kSecondsPerLetter};
            }
            co_await engine::WaitSeconds{kTypePause};
        }
    }
};

void BuildWorld(engine::Runtime& runtime_) {
    engine::GameObject& cameraObject = runtime_.CreateObject("Main Camera");
    auto& camera = *cameraObject.AddComponent<engine::Camera>();
    camera.m_orthographicSize = kCameraSize;
    camera.m_backgroundColor = engine::Color::FromBytes(18, 32, 64);

    engine::GameObject& sky = runtime_.CreateObject("Sky");
    // The camera sees 2 * 8 = 16 units of height. The sky is 35% larger, 21.6 high and about 12.1
    // wide at a ratio of 100 to 178, so its edges lie outside a view of that shape. Order -100
    // keeps it behind the other sprites here.
    AddSprite(sky, "art/sky_winter.svg", {2.0f * kCameraSize * 100.0f / 178.0f * 1.35f, 2.0f * kCameraSize * 1.35f}, -100);

    const char* const bricks[] = {"art/brick_snow.svg", "art/brick_ice.svg", "art/brick_slush.svg",
                                  "art/brick_stone.svg", "art/brick_ice_cracked.svg"};
    int count = 0;
    // The callback uses count and bricks by reference, so it must not be kept after this function
    // returns. Blocks go through the five brick pictures in turn, the sixth block starting over
    // with the first. A part with another role gets no sprite.
    BuildBouncingBox(runtime_, kDemoSeed, [&](engine::GameObject& object_, BouncingBoxPart part_) {
        if (part_ == BouncingBoxPart::Block) {
            AddSprite(object_, bricks[count++ % 5], {0.9f, 0.9f}, 0);
        } else if (part_ == BouncingBoxPart::Snowball) {
            AddSprite(object_, "art/particle_snow.svg", {0.9f, 0.9f}, 5);
        } else if (part_ == BouncingBoxPart::Sweeper) {
            AddSprite(object_, "art/caribou.svg", {1.6f, 1.6f}, 4);
        }
    });
}

void BuildInterface(engine::Runtime& runtime_) {
    engine::GameObject& canvas = AddCanvas(runtime_, "DemoCanvas", 0);

    engine::Image& top = AddPanel(runtime_, canvas, "TitlePanel", {0.5f, 1.0f}, {980, 430}, {0, -265}, ui::kPanel);
    engine::GameObject& title = AddRect(runtime_, top.GetGameObject(), "Title", {0.5f, 1.0f}, {900, 130}, {0, -90});
    AddLabel(runtime_, title, lf::GameTexts::Get("demo.title"), ui::kTitleSize, ui::kText, engine::TextAlign::MiddleCenter, true);
    engine::GameObject& tagline = AddRect(runtime_, top.GetGameObject(), "Tagline", {0.5f, 1.0f}, {900, 80}, {0, -190});
    AddLabel(runtime_, tagline,
             lf::GameTexts::Get("demo.tagline"),
             ui::kBodySize, ui::kText, engine::TextAlign::MiddleCenter);
    engine::GameObject& typed = AddRect(runtime_, top.GetGameObject(), "Story", {0.5f, 1.0f}, {880, 170}, {0, -335});
    // Starts empty because TypedLine writes the text; its handle and line must be set before Start
    // launches the typing.
    engine::Text& storyText =
        AddLabel(runtime_, typed, "", ui::kSmallSize + 4.0f, engine::Color::FromBytes(201, 217, 232), engine::TextAlign::UpperLeft);
    auto& typer = *typed.AddComponent<TypedLine>();
    typer.m_text = &storyText;
    typer.m_line = lf::GameTexts::Get("demo.typed_line");

    engine::Image& bottom = AddPanel(runtime_, canvas, "ControlPanel", {0.5f, 0.0f}, {980, 400}, {0, 240}, ui::kPanel);
    engine::GameObject& panel = bottom.GetGameObject();
    engine::InputField& name =
        AddInputField(runtime_, panel, "NameField", {0.5f, 1.0f}, {900, 120}, {0, -100}, lf::GameTexts::Get("demo.name_placeholder"), 12);
    // The greeting spans -450 to -10 from the panel's centre and the button next to it 5 to 225,
    // so widening either one means moving its neighbour.
    engine::GameObject& greeting = AddRect(runtime_, panel, "Greeting", {0.5f, 0.0f}, {440, 120}, {-230, 105});
    engine::Text& greetingText =
        AddLabel(runtime_, greeting, lf::GameTexts::Get("demo.greeting_prompt"), ui::kSmallSize, ui::kText,
                 engine::TextAlign::MiddleLeft);
    // The action keeps handles instead of references, so a press finds a missing label or field as
    // null and skips it.
    engine::Handle<engine::Text> greetingHandle = &greetingText;
    engine::Handle<engine::InputField> nameHandle = &name;
    AddButton(runtime_, panel, "Hello", {0.5f, 0.0f}, {220, 120}, {115, 105}, ui::kButtonWarm, lf::GameTexts::Get("demo.hello_button"), "",
              [greetingHandle, nameHandle] {
                  if (lf::SoundManager::Instance != nullptr) {
                      lf::SoundManager::Instance->PlaySound(lf::SoundManager::Instance->m_dingding, true, 1.0f);
                  }
                  // Read at the press, not when the scene is built; a missing field counts as an
                  // empty name and leads to the anonymous greeting.
                  const std::string who = nameHandle ? nameHandle->GetText() : std::string();
                  if (engine::Text* text = greetingHandle.Get()) {
                      if (who.empty()) {
                          text->SetText(lf::GameTexts::Get("demo.greeting_anonymous"));
                      } else {
                          std::string line = lf::GameTexts::Get("demo.greeting_named");
                          // 6 is the length of "{name}". "Hi {name}!" with "Ada" becomes "Hi
                          // Ada!"; only the first placeholder is replaced, and a text without one
                          // is shown as it is.
                          if (const size_t at = line.find("{name}"); at != std::string::npos) {
                              line.replace(at, 6, who);
                          }
                          text->SetText(line);
                      }
                  }
              });
    AddMuteButton(runtime_, panel, true, {0.5f, 0.0f}, {295, 105}, 120);
    AddMuteButton(runtime_, panel, false, {0.5f, 0.0f}, {425, 105}, 120);
}

}  // namespace

void BuildDemoScene(engine::Runtime& runtime_) {
    AddSceneBasics(runtime_, 1, true);
    AddAudioManagers(runtime_, static_cast<int>(lf::MusicId::Menu));
    BuildWorld(runtime_);
    BuildInterface(runtime_);
}

}  // namespace scenes
