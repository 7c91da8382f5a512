#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "lumenfold/config/SavedStateView.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace lf {

class SciencePiece;

// The line that tells the player the coins are short. "Faded" is true while its animation runs;
// a second warning meanwhile restarts it through "Show".
class WarningText : public engine::Component {
public:
    engine::Handle<engine::Animator> m_animator;

    void Start() override;
    void ShowText();
    // Called by the warning's animation once it has run.
    void DisableAnimation();

private:
    engine::Animator* Animator();
};

// One article for sale. Not bought: its price, and a press buys it. Bought (or found in play):
// the article's title and picture, and a press opens the article.
class ShopItem : public SavedStateView {
public:
    static inline engine::Handle<WarningText> m_warning;        // found once in the scene
    static inline engine::Handle<SciencePiece> m_sciencePiece;  // set by the shop at its start

    int m_index = 0;  // entry of the science table
    bool m_bought = false;
    int m_cost = 0;
    std::string m_description;  // label once bought
    std::string m_prefName;     // the purchase's key: the object's name
    std::string m_unlock;       // further key set to 1 on purchase; empty for none
    engine::SpritePtr m_boughtImage;
    engine::SpritePtr m_unboughtImage;
    engine::Handle<engine::Text> m_text;
    // Where the picture shows: the image of a child named "Picture", else the item's own, so
    // the item's own image can be the card behind it.
    engine::Handle<engine::Image> m_image;
    // Optional parts of the card, children by name: "Title" always names the article, "Price"
    // (the coin and m_text) shows until it is owned, "Owned" once it is.
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::GameObject> m_priceRow;
    engine::Handle<engine::GameObject> m_ownedRow;
    // The picture's tint while the article is still for sale: a glimpse, not the article.
    engine::Color m_unboughtTint = engine::Color::FromBytes(255, 255, 255, 110);

    void Awake() override;
    void OnEnable() override { CheckBought(); }
    void OnDataCleared() override { CheckBought(); }

    // The object must carry its final name before this.
    void SetNewItem(int index_);
    void CheckBought();
    void Activate();
    void Buy();

private:
    void Bought();
    void ShowImage(const engine::SpritePtr& sprite_, bool owned_);
};

}  // namespace lf
