/*
 * Checks a typed name, holds an accepted one until it is registered, and steers the way into and
 * out of the name screen. CheckWord sets m_currentName, and RegisterCurrentName passes it on to
 * NameManager and has the texts on view interpreted again. OpenedFrom is static, so it carries the
 * place of origin from Open across the scene load to Leave.
 */
#include "lumenfold/scores/NameEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/NameManager.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/scores/ProfanityFilter.h"

namespace lf {

void NameEntry::Start() {
    m_background = GetGameObject().GetComponent<engine::Image>();
    m_field = GetGameObject().GetComponent<engine::InputField>();
    if (engine::Runtime::Instance != nullptr) {
        m_filter = engine::Runtime::Instance->FindObjectOfType<ProfanityFilter>();
    }
}

void NameEntry::CheckWord() {
    engine::InputField* field = m_field.Get();
    ProfanityFilter* filter = m_filter.Get();
    // With no field or no filter nothing is decided: m_currentName and the colours stay as they
    // were.
    if (field == nullptr || filter == nullptr) {
        return;
    }
    const std::string name = field->GetText();
    engine::Image* background = m_background.Get();
    if (filter->IsWordAppropriate(name, false)) {
        m_currentName = name;
        if (background != nullptr) {
            background->m_color = m_acceptedColor;
        }
        if (engine::Text* result = m_resultText.Get()) {
            result->SetText(GameTexts::Get("names.confirm_before") + name +
                            GameTexts::Get("names.confirm_after"));
        }
        if (engine::GameObject* confirmation = m_confirmation.Get()) {
            confirmation->SetActive(true);
        }
        return;
    }
    // Emptied so that a name accepted earlier cannot be registered after a refusal. The field gets
    // the placeholder's words as its own text.
    m_currentName.clear();
    const engine::Text* placeholder = field->m_placeholder.Get();
    field->SetText(placeholder != nullptr ? placeholder->GetText() : std::string());
    if (background != nullptr) {
        background->m_color = m_rejectedColor;
    }
}

void NameEntry::ResetColor() {
    if (engine::Image* background = m_background.Get()) {
        background->m_color = m_idleColor;
    }
}

void NameEntry::RegisterCurrentName() {
    // Both stores are filled before the texts are interpreted, so that they can pick up the new
    // name.
    NameManager::AddName(m_currentName);
    NameManager::KeepName(m_currentName);
    if (engine::Runtime::Instance != nullptr) {
        for (InterpretedText* text :
             engine::Runtime::Instance->FindObjectsOfType<InterpretedText>()) {
            text->Interpret();
        }
    }
}

bool NameEntry::OfferBeforeChapter() {
    if (Globals::CurrentLevel != 1 || NameManager::Asked()) {
        return false;
    }
    Open(From::FirstChapter);
    return true;
}

void NameEntry::Open(From from_) {
    OpenedFrom = from_;
    LevelManager::EnterLevel(SceneNames::Current(SceneNames::kNameEntry));
}

void NameEntry::Leave(bool goingOn_) {
    // Copied and reset first, so both ways out leave the default behind and a later visit does not
    // inherit this origin.
    const From from = OpenedFrom;
    OpenedFrom = From::Title;
    // Turning back from a first-chapter visit marks nothing here, so the offer can come again.
    if (from == From::FirstChapter && goingOn_) {
        NameManager::MarkAsked();
        LevelManager::EnterGameScene();
        return;
    }
    LevelManager::EnterMenuScene(false);
    // The settings live on across the load, so they open over the arriving menu.
    if (from == From::Settings && SettingsMenu::Instance != nullptr) {
        SettingsMenu::Instance->ActivateSettings();
    }
}

}  // namespace lf
