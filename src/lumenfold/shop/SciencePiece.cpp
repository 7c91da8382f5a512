/*
 * Shows a science article and opens it from the level's button. OpenScience passes the current
 * level to SetAndDisplay, which takes that entry from the scene's ScienceManager, fills the title,
 * text and picture, and then turns the panel on. TurnOn ties the music volume to the panel, so
 * opening and closing should both go through it. Handles that are unset are skipped.
 */
#include "lumenfold/shop/SciencePiece.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/MusicManager.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/shop/ScienceContent.h"
#include "lumenfold/shop/ScienceManager.h"

namespace lf {
namespace {

constexpr float kOpenVolume = 0.5f;
constexpr float kClosedVolume = 1.0f;

// Clamped before scaling so that a channel always fits two hex digits: 0.5 gives 127.5, rounded to
// 128 or "80", and 1.7 gives "FF".
int Byte(float channel_) {
    return static_cast<int>(std::lround(std::clamp(channel_, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::string SciencePiece::CreditLine(const std::string& license_, engine::Color color_, int size_) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", Byte(color_.r), Byte(color_.g), Byte(color_.b));
    return "\n\n<color=#" + std::string(hex) + "><size=" + std::to_string(size_) + ">" + license_ +
           "</size></color>";
}

void SciencePiece::SetAndDisplay(int data_) {
    ScienceManager* manager = ScienceManager::Instance;
    // Without a manager in the scene there is no table to read, so the display stays as it was.
    if (manager == nullptr) {
        return;
    }
    SetData(manager->ReturnContent(data_));
    TurnOn(true);
}

void SciencePiece::SetData(const ScienceContent& content_) {
    if (engine::Text* title = m_title.Get()) {
        title->SetText(content_.m_title);
    }
    if (engine::Text* text = m_description.Get()) {
        // The credit size follows the text's own font size: with a font of 24 and m_creditSize 8
        // the tag says size=16.
        const int size = static_cast<int>(std::lround(text->m_fontSize)) - m_creditSize;
        text->SetText(content_.m_description + CreditLine(content_.m_license, m_creditColor, size));
    }
    if (engine::Image* image = m_image.Get()) {
        image->SetSprite(content_.m_image);
    }
    if (engine::ScrollRect* scroll = m_scroll.Get()) {
        scroll->SetNormalizedPosition(1.0f);
    }
}

engine::GameObject& SciencePiece::Panel() {
    engine::GameObject* panel = m_panel.Get();
    return panel != nullptr ? *panel : GetGameObject();
}

void SciencePiece::TurnOn(bool result_) {
    Panel().SetActive(result_);
    if (MusicManager::Instance != nullptr) {
        MusicManager::Instance->ChangeVolume(result_ ? kOpenVolume : kClosedVolume);
    }
}

// Asks for the state in the hierarchy, so a panel that is on under a hidden parent counts as not
// shown. The fallback is repeated here because Panel() is not const.
bool SciencePiece::IsShown() const {
    const engine::GameObject* panel = m_panel.Get();
    return (panel != nullptr ? *panel : GetGameObject()).ActiveInHierarchy();
}

void ScienceButton::Disable(bool result_) {
    if (!m_button.Get()) {
        m_button = GetGameObject().GetComponent<engine::Button>();
    }
    if (engine::Button* button = m_button.Get()) {
        button->SetInteractable(result_);
    }
}

void ScienceButton::OpenScience() {
    // The piece is kept once found. While none is found, each press searches again and does
    // nothing else.
    if (!m_piece.Get() && engine::Runtime::Instance != nullptr) {
        m_piece = engine::Runtime::Instance->FindObjectOfType<SciencePiece>();
    }
    if (SciencePiece* piece = m_piece.Get()) {
        piece->SetAndDisplay(Globals::CurrentLevel);
    }
}

}  // namespace lf
