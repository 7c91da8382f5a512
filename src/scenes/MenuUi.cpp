/*
 * Builds the shared pieces of the menus (show/hide actions, washes, cards, wide and round buttons,
 * text boxes) and keeps them laid out as their text grows. The layout runs in two stages: a wide
 * button sets its height from its label, then a stack on the card reads each row's current height
 * and moves the rows below. Both work again each frame from the sizes stored at build time, so
 * growth never adds up from frame to frame. KeepRowsStacked therefore has to be called once the
 * card has its rows, at their built positions.
 */
#include "scenes/MenuUi.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

// A wide button as tall as its (wrapped) label needs, never less than built.
class FitToLabel : public engine::Component {
public:
    engine::Handle<engine::Text> m_label;
    engine::Handle<engine::RectTransform> m_labelBox;
    // The floor for the height: when a label shrinks again, the button comes back to this and no
    // lower.
    float m_builtHeight = 0.0f;
    // Room kept above and below the words together. A button built 168 high gets 168 * 0.34 =
    // 57.12, so it starts to grow once its label needs more than 110.88.
    float m_padding = 0.0f;

    void OnEnable() override { Fit(); }
    // Checked each frame, so a change of words or of text size needs no call from whoever made it.
    void Update() override { Fit(); }

private:
    void Fit() {
        engine::Text* label = m_label.Get();
        engine::RectTransform* box = m_labelBox.Get();
        auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
        if (label == nullptr || box == nullptr || rect == nullptr) {
            return;
        }
        const float height = std::max(m_builtHeight, label->PreferredHeight() + m_padding);
        rect->m_sizeDelta.y = height;
        // The label's box takes the same height as the button, so the words stay centred in it and
        // wrap inside it.
        box->m_sizeDelta.y = height;
    }
};

// What KeepRowsStacked sets up: places the rows each frame from how they were built.
class RowStack : public engine::Component {
public:
    // The numbers are a snapshot from KeepRowsStacked and stay as they are; only the rect behind
    // the handle is moved.
    struct Row {
        engine::Handle<engine::RectTransform> m_rect;
        float m_top = 0.0f;     // as built, from the card's top
        float m_height = 0.0f;  // as built
        float m_below = 0.0f;   // room to the next row as built
    };
    engine::Handle<engine::RectTransform> m_card;
    // This and m_scroll stay empty when no wash was given: the rows are still stacked, but nothing
    // scrolls.
    engine::Handle<engine::RectTransform> m_wash;
    engine::Handle<engine::ScrollRect> m_scroll;
    std::vector<Row> m_rows;  // top to bottom
    float m_builtHeight = 0.0f;
    float m_builtY = 0.0f;
    // Least room between a row and the one it is pushed clear of, used only while the text scale
    // is above 1.
    float m_pushedGap = 0.0f;

    void OnEnable() override { Arrange(); }
    void Update() override { Arrange(); }

private:
    void Arrange() {
        engine::RectTransform* card = m_card.Get();
        if (card == nullptr) {
            return;
        }
        // Each row moves down by what the rows above it grew; a hidden one gives its room back.
        // Rows built overlapping a little (a tall line box over the next) stop doing so once
        // grown: none starts above the end of the one before.
        float grown = 0.0f;
        // Columns are told apart by the exact anchor value, so rows in different columns don't
        // push each other through this list.
        std::vector<std::pair<float, float>> free;  // per column (its anchor): the lowest end
        const auto endOf = [&free](float column_) -> float& {
            auto end = std::find_if(free.begin(), free.end(),
                                    [column_](const auto& f_) { return f_.first == column_; });
            if (end == free.end()) {
                // The reference handed back points into the vector, and a new column may move its
                // storage. Use it at once and don't hold it across another call.
                end = free.insert(free.end(), {column_, 0.0f});
            }
            return end->second;
        };
        // Rows built at the same top stand side by side and move as one, as far as the
        // tallest of them needs.
        for (size_t first = 0; first < m_rows.size();) {
            size_t last = first + 1;
            // Compared with the first row of the group, not with the one before. Tops of 100,
            // 100.4 and 100.8 give a group of two and then a new one, so small steps can't chain
            // into one long group.
            while (last < m_rows.size() && m_rows[last].m_top - m_rows[first].m_top < 0.5f) {
                ++last;
            }
            std::vector<engine::RectTransform*> shown;
            float builtHeight = 0.0f;
            float floor = 0.0f;
            for (size_t i = first; i < last; ++i) {
                engine::RectTransform* rect = m_rows[i].m_rect.Get();
                if (rect == nullptr || !rect->GetGameObject().ActiveSelf()) {
                    continue;
                }
                shown.push_back(rect);
                // Only the shown rows count. Hiding one of a side-by-side group gives no room back
                // while another of it is still shown.
                builtHeight = std::max(builtHeight, m_rows[i].m_height);
                floor = std::max(floor, endOf(rect->m_anchorMin.x));
            }
            const Row& row = m_rows[first];
            if (shown.empty()) {
                // A hidden row gives its room back, to the next row's top.
                grown -= last == first + 1 || last == m_rows.size()
                             ? row.m_height + row.m_below
                             : m_rows[last].m_top - row.m_top;
                first = last;
                continue;
            }
            // At a text scale of 1 or less the floor is 0, so rows built overlapping stay as
            // designed. Above 1 a row starts no higher than the end of its column plus the gap.
            // The main menu's title is built from 190 to 410 and its tagline from 405, so the
            // tagline then starts at 410 or lower.
            const float top = std::max(
                row.m_top + grown, engine::Text::SizeScale() > 1.0f ? floor + m_pushedGap : 0.0f);
            float bottom = top;
            for (engine::RectTransform* rect : shown) {
                const float h = rect->m_sizeDelta.y;
                // The rows hang from the card's top edge with y pointing up, so the offset is
                // negative and runs to the pivot. A top of 200 and a height of 100 with a centred
                // pivot give -250.
                rect->m_anchoredPosition.y = -(top + h * (1.0f - rect->m_pivot.y));
                endOf(rect->m_anchorMin.x) = top + h;
                bottom = std::max(bottom, top + h);
            }
            // Set, not added to, since top already holds the growth from above. A row built at 200
            // and 100 high that now needs 140 ends at 340, so grown is 40 and a row built at 330
            // goes to 370.
            grown = bottom - (row.m_top + builtHeight);
            first = last;
        }
        // Only with equal anchors is the size delta the height itself. On a card stretched over
        // its parent, like the main menu's panel, it is a difference from the parent's height and
        // must be left alone.
        if (card->m_anchorMin.y == card->m_anchorMax.y) {
            card->m_sizeDelta.y = m_builtHeight + grown;
        }
        engine::ScrollRect* scroll = m_scroll.Get();
        const engine::RectTransform* wash = m_wash.Get();
        if (scroll == nullptr || wash == nullptr) {
            return;
        }
        const bool tall = card->m_sizeDelta.y > wash->LayoutRect().height;
        // Acts only on the change between fitting and not fitting. Putting the card back each
        // frame would be needless, and while the scroll is on, the card's position belongs to it.
        if (tall != scroll->Enabled()) {
            scroll->SetEnabled(tall);
            if (!tall) {
                card->m_anchoredPosition.y = m_builtY;  // where it was built again
            }
        }
    }
};

}  // namespace

// The handle is copied now and looked up when the action runs, so an object gone by then is simply
// skipped. A handle still empty at this call stays empty in the action: for parts built later,
// call this inside the click handler, as the level list's back button does.
std::function<void()> ShowAction(engine::Handle<engine::GameObject> object_, bool shown_) {
    return [object_, shown_] {
        if (engine::GameObject* o = object_.Get()) {
            o->SetActive(shown_);
        }
    };
}

// Comes back active, so a caller that opens it later hides it once its contents are built.
engine::GameObject& AddModalWash(engine::Runtime& runtime_, engine::GameObject& parent_,
                                 const std::string& name_, engine::Color color_) {
    engine::GameObject& o = runtime_.CreateObject(name_);
    o.GetTransform().SetParent(&parent_.GetTransform(), false);
    o.AddComponent<engine::RectTransform>()->Stretch();
    auto& image = *o.AddComponent<engine::Image>();
    image.m_color = color_;
    image.m_cornerRadius = 0.0f;
    o.AddComponent<engine::UiModal>();
    return o;
}

engine::GameObject& AddMenuCard(engine::Runtime& runtime_, engine::GameObject& parent_,
                                const std::string& name_, engine::Vec2 size_,
                                engine::Vec2 position_, const std::string& title_,
                                engine::Text** titleOut_) {
    engine::Image& card =
        AddPanel(runtime_, parent_, name_, {0.5f, 0.5f}, size_, position_, ui::kCard);
    card.m_cornerRadius = size_.x * 0.045f;
    card.m_shadow = 18.0f;
    engine::GameObject& o = card.GetGameObject();
    if (!title_.empty()) {
        // With a centred pivot its top edge is 100 - 70 = 30 below the card's. A stack told to
        // start at 30, as the quit card's is, thus takes the title as its first row.
        engine::Text& title =
            AddTextRect(runtime_, o, "Title", {0.5f, 1.0f}, {size_.x - 160.0f, 140.0f},
                        {0.0f, -100.0f}, title_, ui::kMenuTitleSize, ui::kTextDark, true);
        // Written only when there is a title; with an empty one the caller's pointer keeps the
        // value it had.
        if (titleOut_ != nullptr) {
            *titleOut_ = &title;
        }
    }
    auto& animator = *o.AddComponent<engine::Animator>();
    animator.m_includeChildren = true;
    animator.SetController(engine::ShowController());
    return o;
}

engine::Button& AddWideButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                              const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                              engine::Vec2 position_, engine::Color color_,
                              const std::string& label_, const std::string& icon_,
                              std::function<void()> onClick_) {
    // Made without label or icon, as both are laid out below in proportion to the button's height.
    engine::Button& button = AddButton(runtime_, parent_, name_, anchor_, size_, position_, color_,
                                       "", "", std::move(onClick_));
    engine::GameObject& o = button.GetGameObject();
    const float side = size_.y * 0.56f;
    const float inset = size_.y * 0.34f;
    if (!icon_.empty()) {
        auto& icon =
            *AddRect(runtime_, o, "Icon", {0.0f, 0.5f}, {side, side}, {inset + side * 0.5f, 0.0f})
                 .AddComponent<engine::Image>();
        icon.SetSprite(engine::MakeSprite(icon_));
        icon.m_preserveAspect = true;
        icon.m_raycastTarget = false;
    }
    // For a 620 x 168 button with an icon: inset 57.12, icon 94.08, so the label starts at 185.47,
    // stops 28.56 short of the right edge and is 405.97 wide. Without an icon both insets are
    // 57.12, which keeps the centred label in the middle.
    const float left = icon_.empty() ? inset : inset + side + inset * 0.6f;
    // A label beside an icon reads from the left, so it may run closer to the right edge: a long
    // word at a large text size then fits whole instead of breaking.
    const float right = icon_.empty() ? inset : inset * 0.5f;
    engine::GameObject& labelRect =
        AddRect(runtime_, o, "Label", {0.0f, 0.5f}, {size_.x - left - right, size_.y},
                {left + (size_.x - left - right) * 0.5f, 0.0f});
    engine::Text& label = AddLabel(
        runtime_, labelRect, label_, ui::kMenuLabelSize, ui::kText,
        icon_.empty() ? engine::TextAlign::MiddleCenter : engine::TextAlign::MiddleLeft, true);
    auto& fit = *o.AddComponent<FitToLabel>();
    fit.m_label = &label;
    fit.m_labelBox = labelRect.GetComponent<engine::RectTransform>();
    fit.m_builtHeight = size_.y;
    fit.m_padding = inset;
    return button;
}

engine::Button& AddRoundButton(engine::Runtime& runtime_, engine::GameObject& parent_,
                               const std::string& name_, engine::Vec2 anchor_, float size_,
                               engine::Vec2 position_, engine::Color color_,
                               const std::string& icon_, const std::string& caption_,
                               engine::Color captionColor_, std::function<void()> onClick_) {
    engine::Button& button = AddButton(runtime_, parent_, name_, anchor_, {size_, size_}, position_,
                                       color_, "", icon_, std::move(onClick_));
    engine::Image* back = button.GetGameObject().GetComponent<engine::Image>();
    // Half the side turns the square into a circle.
    back->m_cornerRadius = size_ * 0.5f;
    if (!caption_.empty()) {
        // On a soft plate of its own, so it reads over snow and sky alike.
        engine::Image& plate = AddPanel(runtime_, button.GetGameObject(), "Caption", {0.5f, 0.0f},
                                        {size_ + 96.0f, 62.0f}, {0.0f, -48.0f}, ui::kCaptionPlate);
        plate.m_cornerRadius = 31.0f;
        plate.m_shadow = 0.0f;
        engine::Text& caption = AddLabel(runtime_, plate.GetGameObject(), caption_, 40.0f,
                                         captionColor_, engine::TextAlign::MiddleCenter, true);
        caption.m_wrap = false;
        FitBoxToText(caption);
    }
    return button;
}

// Takes the card's children as they stand now; one added later is not moved, nor does it push
// others.
void KeepRowsStacked(engine::GameObject* wash_, engine::GameObject& card_, float rowsTop_,
                     float pushedGap_) {
    auto* card = card_.GetComponent<engine::RectTransform>();
    auto& stack = *card_.AddComponent<RowStack>();
    stack.m_pushedGap = pushedGap_;
    stack.m_card = card;
    stack.m_builtHeight = card->m_sizeDelta.y;
    stack.m_builtY = card->m_anchoredPosition.y;
    for (engine::Transform* child : card_.GetTransform().Children()) {
        auto* rect = child->GetGameObject().GetComponent<engine::RectTransform>();
        // Only rows fixed to the top edge are measured from it; children anchored to the middle or
        // bottom keep their own places.
        if (rect == nullptr || rect->m_anchorMin.y != 1.0f || rect->m_anchorMax.y != 1.0f) {
            continue;
        }
        const float top =
            -rect->m_anchoredPosition.y - rect->m_sizeDelta.y * (1.0f - rect->m_pivot.y);
        // Art above the rows is left out: the main menu passes 190, so its aurora, whose top is at
        // 90, stays put. The half unit allows for rounding in a row built right at the limit.
        if (top >= rowsTop_ - 0.5f) {
            stack.m_rows.push_back({rect, top, rect->m_sizeDelta.y, 0.0f});
        }
    }
    std::stable_sort(stack.m_rows.begin(), stack.m_rows.end(),
                     [](const auto& a_, const auto& b_) { return a_.m_top < b_.m_top; });
    for (size_t i = 0; i + 1 < stack.m_rows.size(); ++i) {
        RowStack::Row& row = stack.m_rows[i];
        // Rows built overlapping would give a negative room, so it stops at 0. The last row keeps
        // the 0 it was made with.
        row.m_below = std::max(0.0f, stack.m_rows[i + 1].m_top - row.m_top - row.m_height);
    }
    if (wash_ != nullptr) {
        stack.m_wash = wash_->GetComponent<engine::RectTransform>();
        auto& scroll = *wash_->AddComponent<engine::ScrollRect>();
        scroll.m_content = card;
        // Off until the stack finds the card taller than the wash.
        scroll.SetEnabled(false);
        stack.m_scroll = &scroll;
    }
}

engine::Text& AddTextRect(engine::Runtime& runtime_, engine::GameObject& parent_,
                          const std::string& name_, engine::Vec2 anchor_, engine::Vec2 size_,
                          engine::Vec2 position_, const std::string& text_, float fontSize_,
                          engine::Color color_, bool bold_) {
    // This rect is the parent's own child, which is what KeepRowsStacked looks for when it gathers
    // rows.
    engine::GameObject& rect = AddRect(runtime_, parent_, name_, anchor_, size_, position_);
    engine::Text& text =
        AddLabel(runtime_, rect, text_, fontSize_, color_, engine::TextAlign::MiddleCenter, bold_);
    FitBoxToText(text);
    return text;
}

}  // namespace scenes
