/*
 * Runs one shop card and the warning shown when coins are short. Awake finds the card's parts by
 * child name, SetNewItem fills it from the science table, and CheckBought picks the for-sale or
 * owned look from the saved keys. A press goes to Activate, which opens an owned article or passes
 * on to Buy. Buy takes the coins, saves the keys, refreshes the balance displays and opens the
 * article. The warning and the article display are static, shared by all cards.
 */
#include "lumenfold/shop/ShopItem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/SoundManager.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "lumenfold/shop/ScienceContent.h"
#include "lumenfold/shop/ScienceManager.h"
#include "lumenfold/shop/SciencePiece.h"

namespace lf {

void WarningText::Start() {
    m_animator = GetGameObject().GetComponent<engine::Animator>();
}

// Looks the animator up again while the handle is empty, so a warning can be shown before Start
// has run.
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
    // "Faded" stays true until DisableAnimation clears it. Should the animation not make that
    // call, later warnings would all go through the "Show" trigger.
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
    if (engine::Transform* title = GetTransform().Find("Title")) {
        m_titleText = title->GetGameObject().GetComponentInChildren<engine::Text>(true);
    }
    if (engine::Transform* price = GetTransform().Find("Price")) {
        m_priceRow = &price->GetGameObject();
    }
    if (engine::Transform* owned = GetTransform().Find("Owned")) {
        m_ownedRow = &owned->GetGameObject();
    }
    // The handle is static, so the first card to find the warning spares the others the search.
    if (!m_warning.Get() && engine::Runtime::Instance != nullptr) {
        m_warning = engine::Runtime::Instance->FindObjectOfType<WarningText>();
    }
    // A card stays hidden until ShopInventory lays out the page it belongs to.
    GetGameObject().SetActive(false);
}

void ShopItem::SetNewItem(int index_) {
    // Copied once: renaming the object later does not change the key its purchase is saved under.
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
    if (engine::Text* title = m_titleText.Get()) {
        title->SetText(m_description);
    }
    // Comes last because it reads the key, cost, label and pictures set above.
    CheckBought();
}

void ShopItem::CheckBought() {
    // An article found in play is the player's already: its key is the one a purchase sets.
    const bool found = !m_unlock.empty() && PrefManager::GetInt(m_unlock) != 0;
    // Either key is enough. Both are only read here, so this can be called at any time, and after
    // saved data is cleared it brings back the for-sale look.
    if (PrefManager::GetInt(m_prefName) != 0 || found) {
        Bought();
        return;
    }
    if (engine::Text* text = m_text.Get()) {
        text->SetText(GameTexts::Fill("menu.cost", {{"cost", std::to_string(m_cost)}}));
    }
    m_bought = false;
    // A card with a place for the title shows what is for sale, dimmed until it is bought.
    ShowImage(m_titleText.Get() != nullptr && m_boughtImage ? m_boughtImage : m_unboughtImage,
              false);
}

// Changes only the look and m_bought. Coins and saved keys are left to Buy, which lets CheckBought
// use this for articles already owned.
void ShopItem::Bought() {
    ShowImage(m_boughtImage, true);
    if (engine::Text* text = m_text.Get()) {
        text->SetText(m_description);
    }
    m_bought = true;
}

void ShopItem::ShowImage(const engine::SpritePtr& sprite_, bool owned_) {
    if (engine::Image* image = m_image.Get()) {
        image->SetSprite(sprite_);
        // Only a card with a title shows the article's picture before purchase, so only there does
        // the tint need to change.
        if (m_titleText.Get() != nullptr) {
            image->m_color = owned_ ? engine::Color::FromBytes(255, 255, 255) : m_unboughtTint;
        }
    }
    if (engine::GameObject* price = m_priceRow.Get()) {
        price->SetActive(!owned_);
    }
    if (engine::GameObject* owned = m_ownedRow.Get()) {
        owned->SetActive(owned_);
    }
}

void ShopItem::Activate() {
    // Relies on the last CheckBought or Bought, not on a fresh look at the saved keys.
    if (m_bought) {
        if (SciencePiece* piece = m_sciencePiece.Get()) {
            piece->SetAndDisplay(m_index);
        }
        return;
    }
    Buy();
}

// Expects an article not yet owned; Activate makes that test, and this method does not repeat it.
void ShopItem::Buy() {
    const int balance = CurrencyCount::CheckCurrentCount();
    // An exact balance is enough: 50 coins buy an article costing 50 and leave 0. A refusal
    // changes neither coins nor keys.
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
        // The same key CheckBought reads for an article found in play, so a purchase and a find
        // count alike.
        PrefManager::SetInt(m_unlock, 1);
    }
    if (engine::Runtime::Instance != nullptr) {
        // Has to follow SetCurrencyCount, since each display reads the stored balance.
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
