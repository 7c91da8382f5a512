#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class Text;
}

namespace lf {

class PageCount;
class SciencePiece;
class ShopItem;

// One page of the shop. Its items are named m_category followed by their place on the page,
// which is also their purchase key, so categories must differ.
struct ButtonGroup {
    std::string m_category;
    int m_categorySize = 0;
    std::vector<engine::Handle<ShopItem>> m_items;  // filled when the shop starts
};

// The shop panel: pages of articles for sale, one page shown at a time in a grid. Items take
// the science table's entries in order across all pages, from entry 0.
class ShopInventory : public engine::Component {
public:
    int m_storePage = 0;  // the page shown; its scene value is the first page shown
    std::vector<ButtonGroup> m_group;
    engine::Template m_shopItem;
    engine::Handle<engine::Text> m_title;
    engine::Handle<PageCount> m_pageCount;
    engine::Handle<engine::GameObject> m_previousArrow;
    engine::Handle<engine::GameObject> m_nextArrow;
    engine::Vec2 m_startingCoordinates;  // anchored position of a page's first item
    int m_itemsPerRow = 1;
    float m_itemSpacingX = 0.0f;
    float m_itemSpacingY_1 = 0.0f;  // along +y: negative stacks rows downwards
    float m_itemSpacingY_2 = 0.0f;  // kept with the scene values; the layout does not use it
    engine::Handle<SciencePiece> m_sciencePiece;

    void Start() override;
    // The arrows' action. They are hidden at the ends, so there is no range test.
    void NewPage(bool previous_);

private:
    void SetGroup(int page_);
};

}  // namespace lf
