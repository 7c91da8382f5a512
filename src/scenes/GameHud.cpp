#include "scenes/GameHud.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/play/LF_GameCanvas.h"
#include "lumenfold/play/LF_GameManager.h"
#include "lumenfold/play/LF_LevelData.h"
#include "scenes/UiBuild.h"

namespace scenes {
namespace {

// Reference units (1080 x 1920).
constexpr float kBarHeight = 150.0f;
constexpr float kIconSize = 84.0f;
constexpr engine::Vec2 kEndPanelSize{860.0f, 640.0f};
constexpr float kEndButtonSize = 150.0f;

// Copies the game's counters into the bar and shows the end panel once the
// canvas has one to show.
class HudView : public engine::Component {
public:
    engine::Handle<engine::Text> m_moves;
    engine::Handle<engine::Text> m_grass;
    engine::Handle<engine::Text> m_weather;
    engine::Handle<engine::GameObject> m_weatherGroup;
    engine::Handle<engine::GameObject> m_endPanel;
    engine::Handle<engine::Text> m_endText;
    engine::Handle<engine::GameObject> m_endPicture;
    engine::Handle<engine::GameObject> m_next;

    void Update() override {
        lf::LF_GameManager* manager = lf::LF_GameManager::Instance;
        lf::LF_GameCanvas* canvas = manager != nullptr ? manager->GameCanvas() : nullptr;
        if (canvas == nullptr) {
            return;
        }
        Show(m_moves, std::to_string(manager->MoveCount()));
        Show(m_grass, std::to_string(manager->GrassHits()) + "/" + std::to_string(manager->m_grassNeeded));
        Show(m_weather, canvas->m_rainText);
        if (engine::GameObject* group = m_weatherGroup.Get()) {
            group->SetActive(!canvas->m_rainText.empty());
        }
        using Panel = lf::LF_GameCanvas::EndPanel;
        const Panel panel = canvas->m_shownPanel;
        if (engine::GameObject* end = m_endPanel.Get()) {
            end->SetActive(panel != Panel::None);
        }
        if (panel == Panel::None) {
            return;
        }
        Show(m_endText, panel == Panel::Lose     ? std::string("Out of moves")
                        : panel == Panel::Ending ? std::string("The family is together again!")
                                                 : canvas->m_winText);
        if (engine::GameObject* picture = m_endPicture.Get()) {
            auto* image = picture->GetComponent<engine::Image>();
            image->SetSprite(engine::MakeSprite(panel == Panel::Lose ? "art/caribou_hurt.svg" : "art/caribou.svg"));
        }
        if (engine::GameObject* next = m_next.Get()) {
            next->SetActive(panel == Panel::Win);
        }
    }

private:
    static void Show(const engine::Handle<engine::Text>& text_, const std::string& value_) {
        if (engine::Text* text = text_.Get(); text != nullptr && text->GetText() != value_) {
            text->SetText(value_);
        }
    }
};

engine::Text& AddCounter(engine::Runtime& runtime_, engine::GameObject& bar_, const char* name_, const char* icon_,
                         float x_) {
    engine::GameObject& group = AddRect(runtime_, bar_, name_, {0.5f, 0.5f}, {260, kIconSize}, {x_, 0});
    auto& image = *AddRect(runtime_, group, "Icon", {0.0f, 0.5f}, {kIconSize, kIconSize}, {kIconSize * 0.5f, 0})
                       .AddComponent<engine::Image>();
    image.SetSprite(engine::MakeSprite(icon_));
    image.m_preserveAspect = true;
    image.m_raycastTarget = false;
    engine::GameObject& label = AddRect(runtime_, group, "Value", {0.0f, 0.5f}, {170, kIconSize}, {kIconSize + 95, 0});
    return AddLabel(runtime_, label, "", ui::kBodySize + 4.0f, ui::kText, engine::TextAlign::MiddleLeft, true);
}

}  // namespace

void AddGameHud(engine::Runtime& runtime_) {
    engine::GameObject& canvas = AddCanvas(runtime_, "Hud", 10);
    auto& view = *canvas.AddComponent<HudView>();

    engine::GameObject& bar = runtime_.CreateObject("TopBar");
    bar.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& barRect = *bar.AddComponent<engine::RectTransform>();
    barRect.m_anchorMin = {0.0f, 1.0f};
    barRect.m_anchorMax = {1.0f, 1.0f};
    barRect.m_pivot = {0.5f, 1.0f};
    barRect.m_sizeDelta = {0.0f, kBarHeight};
    auto& barImage = *bar.AddComponent<engine::Image>();
    barImage.m_color = ui::kPanel;
    barImage.m_cornerRadius = 0.0f;
    barImage.m_shadow = ui::kShadow;

    view.m_moves = &AddCounter(runtime_, bar, "Moves", "art/icon_move.svg", -380);
    view.m_grass = &AddCounter(runtime_, bar, "Grass", "art/icon_grass.svg", -80);
    engine::Text& weather = AddCounter(runtime_, bar, "Weather", "art/icon_snowflake.svg", 240);
    view.m_weather = &weather;
    view.m_weatherGroup = &bar.GetTransform().Find("Weather")->GetGameObject();

    engine::Image& end = AddPanel(runtime_, canvas, "EndPanel", {0.5f, 0.5f}, kEndPanelSize, {0, 60}, ui::kPanel);
    engine::GameObject& endObject = end.GetGameObject();
    engine::GameObject& endTitle = AddRect(runtime_, endObject, "Title", {0.5f, 1.0f}, {780, 130}, {0, -90});
    view.m_endText = &AddLabel(runtime_, endTitle, "", ui::kTitleSize * 0.7f, ui::kText, engine::TextAlign::MiddleCenter, true);
    engine::GameObject& picture = AddRect(runtime_, endObject, "Picture", {0.5f, 0.5f}, {300, 300}, {0, 10});
    auto& pictureImage = *picture.AddComponent<engine::Image>();
    pictureImage.m_preserveAspect = true;
    pictureImage.m_raycastTarget = false;
    view.m_endPicture = &picture;

    AddButton(runtime_, endObject, "Retry", {0.5f, 0.0f}, {kEndButtonSize, kEndButtonSize}, {-110, 120}, ui::kButton,
              "", "art/icon_retry.svg", [] {
                  if (lf::LF_GameManager::Instance != nullptr) {
                      if (lf::LF_GameCanvas* c = lf::LF_GameManager::Instance->GameCanvas()) {
                          c->Restart();
                      }
                  }
              });
    engine::Button& next = AddButton(runtime_, endObject, "Next", {0.5f, 0.0f}, {kEndButtonSize, kEndButtonSize},
                                     {110, 120}, ui::kButtonWarm, "", "art/icon_next.svg", [] {
                                         if (lf::Globals::CurrentLevel < lf::LF_LevelData::kLevelCount - 1) {
                                             ++lf::Globals::CurrentLevel;
                                             engine::Runtime::Instance->LoadScene(
                                                 engine::Runtime::Instance->ActiveSceneIndex());
                                         }
                                     });
    view.m_next = &next.GetGameObject();
    view.m_endPanel = &endObject;
    endObject.SetActive(false);
}

}  // namespace scenes
