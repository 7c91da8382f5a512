#include "lumenfold/shop/ShopItem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/play/PlaySound.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "lumenfold/shop/ScienceContent.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"

namespace lf {

void WarningText::Start() {
    m_animator = GetGameObject().GetComponent<engine::Animator>();
}

engine::Animator* WarningText::Animator() {
    if (!m_animator.Get()) {
        m_animator = GetGameObject().GetComponent<engine::Animator>();
    }
    return m_animator.Get();
}

void WarningText::ShowText() {
    engine::Animator* animator = Animator();
    if (animator == nullptr) {
        return;
    }
    if (animator->GetBool("Faded")) {
        animator->SetTrigger("Show");
    } else {
        animator->SetBool("Faded", true);
    }
}

void WarningText::DisableAnimation() {
    if (engine::Animator* animator = Animator()) {
        animator->SetBool("Faded", false);
    }
}

void ShopItem::Awake() {
    m_text = GetGameObject().GetComponentInChildren<engine::Text>(true);
    engine::Image* image = nullptr;
    if (engine::Transform* picture = GetTransform().Find("Picture")) {
        image = picture->GetGameObject().GetComponent<engine::Image>();
    }
    m_image = image != nullptr ? image : GetGameObject().GetComponent<engine::Image>();
    if (!m_warning.Get() && engine::Runtime::Instance != nullptr) {
        m_warning = engine::Runtime::Instance->FindObjectOfType<WarningText>();
    }
    GetGameObject().SetActive(false);
}

void ShopItem::SetNewItem(int index_) {
    m_prefName = GetGameObject().Name();
    m_index = index_;
    const ScienceContent* content = nullptr;
    if (ScienceManager::Instance != nullptr) {
        content = &ScienceManager::Instance->ReturnContent(index_);
    }
    if (content != nullptr) {
        m_description = content->m_title;
        m_boughtImage = content->m_image;
        m_cost = content->m_cost;
        m_unlock = content->m_unlock;
    }
    CheckBought();
}

void ShopItem::CheckBought() {
    // An article found in play is the player's already: its key is the one a purchase sets.
    const bool found = !m_unlock.empty() && PrefManager::GetInt(m_unlock) != 0;
    if (PrefManager::GetInt(m_prefName) != 0 || found) {
        Bought();
        return;
    }
    if (engine::Text* text = m_text.Get()) {
        text->SetText("Cost: " + std::to_string(m_cost));
    }
    m_bought = false;
    ShowImage(m_unboughtImage);
}

void ShopItem::Bought() {
    ShowImage(m_boughtImage);
    if (engine::Text* text = m_text.Get()) {
        text->SetText(m_description);
    }
    m_bought = true;
}

void ShopItem::ShowImage(const engine::SpritePtr& sprite_) {
    if (engine::Image* image = m_image.Get()) {
        image->SetSprite(sprite_);
    }
}

void ShopItem::Activate() {
    if (m_bought) {
        if (SciencePiece* piece = m_sciencePiece.Get()) {
            piece->SetAndDisplay(m_index);
        }
        return;
    }
    Buy();
}

void ShopItem::Buy() {
    const int balance = CurrencyCount::CheckCurrentCount();
    if (balance < m_cost) {
        PlayGameSound(&SoundManager::m_error);
        if (WarningText* warning = m_warning.Get()) {
            warning->ShowText();
        }
        return;
    }
    CurrencyCount::SetCurrencyCount(balance - m_cost);
    Bought();
    PlayGameSound(&SoundManager::m_purchase);
    PrefManager::SetInt(m_prefName, 1);
    if (!m_unlock.empty()) {
        PrefManager::SetInt(m_unlock, 1);
    }
    if (engine::Runtime::Instance != nullptr) {
        for (CurrencyCount* display :
             engine::Runtime::Instance->FindObjectsOfType<CurrencyCount>()) {
            display->GetCurrencyCount();
        }
    }
    if (SciencePiece* piece = m_sciencePiece.Get()) {
        piece->SetAndDisplay(m_index);
    }
}

}  // namespace lf
