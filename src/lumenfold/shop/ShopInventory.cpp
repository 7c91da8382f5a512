/*
 * Creates the shop's items once, in Start, and afterwards turns pages by switching those same
 * items on and off. Start hands the article display to ShopItem, names and fills each item, and
 * ends in SetGroup, which NewPage also uses. SetGroup hides the other pages, lays out the chosen
 * one as a grid and brings the title, page counter and arrows into line with it.
 */
#include "lumenfold/shop/ShopInventory.h"

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lumenfold/audio/SoundManager.h"
#include "lumenfold/effects/PageCount.h"
#include "lumenfold/shop/SciencePiece.h"
#include "lumenfold/shop/ShopItem.h"

namespace lf {

void ShopInventory::Start() {
    ShopItem::m_sciencePiece = m_sciencePiece;
    // Runs on across the groups, unlike i. With groups of 3 and 2 items, the second group's items
    // take entries 3 and 4 of the science table.
    int count = 0;
    for (ButtonGroup& group : m_group) {
        group.m_items.resize(static_cast<size_t>(group.m_categorySize));
        for (int i = 0; i < group.m_categorySize; ++i) {
            engine::GameObject& object = engine::Runtime::Instance->Instantiate(m_shopItem);
            object.GetTransform().SetParent(&GetTransform(), true);
            object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            // Must come before SetNewItem, which copies the name as the purchase key. Renaming a
            // category therefore leaves purchases saved under the old name behind.
            object.SetName(group.m_category + std::to_string(i));
            ShopItem* item = object.GetComponent<ShopItem>();
            if (item != nullptr) {
                item->SetNewItem(count);
            }
            // Stored even when null, so the slot keeps its place and SetGroup leaves a gap in the
            // grid instead of shifting later items.
            group.m_items[static_cast<size_t>(i)] = item;
            ++count;
        }
    }
    if (PageCount* counter = m_pageCount.Get()) {
        counter->SetMaxPage(static_cast<int>(m_group.size()));
    }
    SetGroup(m_storePage);
}

void ShopInventory::NewPage(bool previous_) {
    m_storePage += previous_ ? -1 : 1;
    PlayGameSound(&SoundManager::m_button);
    SetGroup(m_storePage);
}

void ShopInventory::SetGroup(int page_) {
    for (size_t k = 0; k < m_group.size(); ++k) {
        ButtonGroup& group = m_group[k];
        if (static_cast<int>(k) != page_) {
            for (const auto& handle : group.m_items) {
                if (ShopItem* item = handle.Get()) {
                    item->GetGameObject().SetActive(false);
                }
            }
            continue;
        }
        if (engine::Text* title = m_title.Get()) {
            title->SetText(group.m_category);
        }
        int col = 0;
        int row = 0;
        for (const auto& handle : group.m_items) {
            // Wraps before placing, so a full last row starts no further row. With 3 items per
            // row, the item at index 4 lands in row 1, column 1, one spacing along each axis from
            // the start.
            if (col == m_itemsPerRow) {
                col = 0;
                ++row;
            }
            ShopItem* item = handle.Get();
            if (item != nullptr) {
                const engine::Vec2 at =
                    m_startingCoordinates +
                    engine::Vec2{0.0f, m_itemSpacingY_1 * static_cast<float>(row)} +
                    engine::Vec2{m_itemSpacingX * static_cast<float>(col), 0.0f};
                if (auto* rect = item->GetGameObject().GetComponent<engine::RectTransform>()) {
                    rect->m_anchoredPosition = at;
                } else {
                    item->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
                }
                item->GetGameObject().SetActive(true);
                // Keys may have changed since this page was last shown, so the price or owned look
                // is chosen again.
                item->CheckBought();
            }
            ++col;
        }
    }
    m_storePage = page_;
    const int last = static_cast<int>(m_group.size()) - 1;
    if (PageCount* counter = m_pageCount.Get()) {
        // Pages count from 0 here and from 1 on the counter.
        counter->SetPage(page_ + 1);
    }
    if (engine::GameObject* next = m_nextArrow.Get()) {
        // With 3 pages, last is 2: page 2 hides the next arrow and page 0 the previous one. This
        // is what keeps NewPage within the list.
        next->SetActive(page_ != last);
    }
    if (engine::GameObject* previous = m_previousArrow.Get()) {
        previous->SetActive(page_ != 0);
    }
}

}  // namespace lf
