#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace lf {

struct ScienceContent;

// The article display: picture, title, text and, under it, the credit line in smaller
// coloured type. The music plays at half volume while it is shown.
class SciencePiece : public engine::Component {
public:
    int m_creditSize = 8;  // how many points smaller than the text the credit line is
    engine::Color m_creditColor = engine::Color::White();
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Text> m_description;
    // What is shown and hidden; this object when unset. Kept apart so the display can be
    // found in the scene while it is hidden.
    engine::Handle<engine::GameObject> m_panel;
    // Rolled back to the top for every article, when the text scrolls.
    engine::Handle<engine::ScrollRect> m_scroll;

    // Fills the display with entry data_ of the scene's table and shows it.
    void SetAndDisplay(int data_);
    // The close control's action is TurnOn(false), which also restores the music.
    void TurnOn(bool result_);
    bool IsShown() const;

    // The text under the article: "\n\n<color=#RRGGBB><size=N>" + license + "</size></color>".
    static std::string CreditLine(const std::string& license_, engine::Color color_, int size_);

private:
    void SetData(const ScienceContent& content_);
    engine::GameObject& Panel();
};

// The level's science button: usable once the article is found, and opens it.
class ScienceButton : public engine::Component {
public:
    engine::Handle<engine::Button> m_button;  // this object's when unset
    engine::Handle<SciencePiece> m_piece;     // looked up in the scene on first use when unset

    // True makes the button usable.
    void Disable(bool result_);
    void OpenScience();
};

}  // namespace lf
