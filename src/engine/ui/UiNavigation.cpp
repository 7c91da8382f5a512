#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

// The halo: warm, so it reads on the blue buttons and on the light cards alike.
// A dark rim outside it keeps it visible on light cards and warm buttons too.
constexpr Color kHalo = Color::FromBytes(255, 214, 102);
constexpr Color kHaloRim = Color::FromBytes(11, 27, 56, 170);
constexpr Color kLockedBehind = Color::FromBytes(17, 33, 61);
constexpr float kHaloWidth = 13.0f;  // reference units around the button
constexpr float kRimWidth = 6.0f;

bool InScrollList(const Button& button_) {
    for (const Transform* t = button_.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<ScrollRect>() != nullptr) {
            return true;
        }
    }
    return false;
}

struct Candidate {
    Button* m_button = nullptr;
    Rect m_rect;  // window pixels
    bool m_cancel = false;
};

// The usable buttons of one canvas in hierarchy order, and the last shown modal panel.
class CollectVisitor : public UiVisitor {
public:
    void Enter(const GameObject& object_, const UiPlacement& place_, const UiClip& clip_) override {
        if (object_.GetComponent<UiModal>() != nullptr) {
            m_modals.push_back(&object_);
        }
        auto* button = object_.GetComponent<Button>();
        // A locked entry of a list can still be looked at (and scrolled to), not pressed.
        if (button == nullptr || (!button->IsInteractable() && !InScrollList(*button))) {
            return;
        }
        const Rect rect = place_.WindowRect();
        // A button scrolled out of its list still counts: moving to it scrolls it in.
        (void)clip_;
        m_all.push_back({button, rect, button->m_cancel});
    }

    std::vector<Candidate> m_all;
    std::vector<const GameObject*> m_modals;
};

bool Inside(const GameObject& object_, const GameObject& root_) {
    for (const Transform* t = &object_.GetTransform(); t != nullptr; t = t->Parent()) {
        if (&t->GetGameObject() == &root_) {
            return true;
        }
    }
    return false;
}

// The buttons in reach: the topmost canvas that has any, inside its last modal panel.
std::vector<Candidate> InReach(const Runtime& runtime_, bool& modal_, bool& ownKeys_) {
    modal_ = false;
    ownKeys_ = false;
    const UiTree tree(runtime_);
    const auto& canvases = tree.Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        CollectVisitor visitor;
        tree.Walk(**it, visitor);
        std::vector<Candidate> out;
        if (!visitor.m_modals.empty()) {
            const GameObject& modal = *visitor.m_modals.back();
            for (const Candidate& c : visitor.m_all) {
                if (Inside(c.m_button->GetGameObject(), modal)) {
                    out.push_back(c);
                }
            }
            // A shown modal panel takes the focus even without buttons of its own.
            modal_ = true;
            ownKeys_ = modal.GetComponent<UiModal>()->m_ownKeys;
            return out;
        }
        if (!visitor.m_all.empty()) {
            return visitor.m_all;
        }
    }
    return {};
}

bool ScanPasses(const Button& button_) {
    for (const Transform* t = &button_.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<UiScanPasses>() != nullptr) {
            return true;
        }
    }
    return false;
}

Vec2 Centre(const Rect& r_) {
    return {r_.x + r_.width * 0.5f, r_.y + r_.height * 0.5f};
}

// The nearest button in the direction (window pixels, y down), favouring those in line.
int Nearest(const std::vector<Candidate>& all_, int from_, Vec2 direction_) {
    const Vec2 origin = Centre(all_[static_cast<size_t>(from_)].m_rect);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < all_.size(); ++i) {
        if (static_cast<int>(i) == from_) {
            continue;
        }
        const Vec2 d = Centre(all_[i].m_rect) - origin;
        const float along = d.x * direction_.x + d.y * direction_.y;
        if (along <= 1.0f) {
            continue;
        }
        const float across = std::fabs(d.x * direction_.y - d.y * direction_.x);
        const float score = along + across * 2.5f;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Where the focus starts in a panel: its chosen first button, else its first usable one.
size_t FirstFocus(const std::vector<Candidate>& all_) {
    for (size_t i = all_.size(); i-- > 0;) {
        if (all_[i].m_button->m_firstFocus) {
            return i;
        }
    }
    for (size_t i = 0; i < all_.size(); ++i) {
        if (all_[i].m_button->IsInteractable()) {
            return i;
        }
    }
    return 0;
}

int IndexOf(const std::vector<Candidate>& all_, const Button* button_) {
    for (size_t i = 0; i < all_.size(); ++i) {
        if (all_[i].m_button == button_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool DirectionPressed(Vec2& direction_) {
    using GB = GamepadButton;
    if (Input::GetKeyDown(Key::Up) || Input::GetGamepadButtonDown(GB::DPadUp)) {
        direction_ = {0.0f, -1.0f};
    } else if (Input::GetKeyDown(Key::Down) || Input::GetGamepadButtonDown(GB::DPadDown)) {
        direction_ = {0.0f, 1.0f};
    } else if (Input::GetKeyDown(Key::Left) || Input::GetGamepadButtonDown(GB::DPadLeft)) {
        direction_ = {-1.0f, 0.0f};
    } else if (Input::GetKeyDown(Key::Right) || Input::GetGamepadButtonDown(GB::DPadRight)) {
        direction_ = {1.0f, 0.0f};
    } else {
        return false;
    }
    return true;
}

// Scrolls the list around the button so that all of it shows.
void ScrollIntoView(Button& button_) {
    for (Transform* t = button_.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (auto* scroll = t->GetGameObject().GetComponent<ScrollRect>()) {
            scroll->ScrollIntoView(button_.GetGameObject());
            return;
        }
    }
}

// The nearest canvas above a control: its screen.
const Canvas* OwnCanvas(const Component& control_) {
    for (const Transform* t = &control_.GetGameObject().GetTransform(); t != nullptr;
         t = t->Parent()) {
        if (const auto* canvas = t->GetGameObject().GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace

Button* UiNavigation::Focused() {
    return s_focused.Get();
}

void UiNavigation::Focus(Button* button_) {
    s_focused = button_;
    if (button_ != nullptr) {
        ScrollIntoView(*button_);
    }
}

bool UiNavigation::OneButtonDown() {
    return Input::GetKeyDown(Key::Space) || Input::GetButtonDown("Submit") ||
           Input::PointerPressedThisTick();
}

bool UiNavigation::OneButtonHeld() {
    return Input::GetKey(Key::Space) || Input::GetKey(Key::Return) ||
           Input::GetKey(Key::KeypadEnter) || Input::GetGamepadButton(GamepadButton::A) ||
           Input::PointerHeld();
}

void UiNavigation::Scan(Runtime& runtime_) {
    bool modal = false;
    bool ownKeys = false;
    std::vector<Candidate> all = InReach(runtime_, modal, ownKeys);
    // A locked entry cannot be pressed, so the scan does not stop on it.
    std::erase_if(all, [](const Candidate& c_) {
        return !c_.m_button->IsInteractable() || ScanPasses(*c_.m_button);
    });
    if (all.empty()) {
        // The screen's one button is the game's (play): no highlight waits there.
        s_shown = false;
        s_focused.Reset();
        s_scanTicks = 0;
        return;
    }
    int current = IndexOf(all, s_focused.Get());
    if (current < 0 || !s_shown) {
        current = static_cast<int>(FirstFocus(all));
        s_shown = true;
        s_scanTicks = 0;
        Focus(all[static_cast<size_t>(current)].m_button);
        // The one button that opened this screen is not also a press on it.
        return;
    }
    if (OneButtonDown()) {
        s_took = true;
        s_scanTicks = 0;
        all[static_cast<size_t>(current)].m_button->Click();
        return;
    }
    if (++s_scanTicks >= Time::SecondsToTicks(s_scanStep)) {
        s_scanTicks = 0;
        Focus(all[static_cast<size_t>(current + 1) % all.size()].m_button);
    }
}

void UiNavigation::Update(Runtime& runtime_, const InputField* editedField_) {
    s_took = editedField_ != nullptr;
    if (Scanning()) {
        // One button does everything: the keys a text field would take are the scan's too.
        if (InputField* field = InputField::Focused()) {
            field->EndEdit();
        }
        Scan(runtime_);
        return;
    }
    if (Input::PointerPressedThisTick()) {
        s_shown = false;
    }
    if (InputField::Focused() != nullptr) {
        return;  // the keys are the field's
    }
    bool modal = false;
    bool ownKeys = false;
    const std::vector<Candidate> all = InReach(runtime_, modal, ownKeys);
    int current = IndexOf(all, s_focused.Get());

    if (Input::GetButtonDown("Cancel")) {
        // The last back button in hierarchy order belongs to the panel drawn on top.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->m_cancel) {
                s_took = true;
                it->m_button->Click();
                return;
            }
        }
    }
    if (ownKeys) {
        s_shown = false;
    }
    if (all.empty() || ownKeys) {
        return;
    }
    if (editedField_ != nullptr) {
        // The Return that ended an edit checks what was typed (the field's own default
        // button), never a control elsewhere.
        if (Input::GetButtonDown("Submit")) {
            const Canvas* own = OwnCanvas(*editedField_);
            for (const Candidate& c : all) {
                if (c.m_button->m_default && own != nullptr && OwnCanvas(*c.m_button) == own) {
                    s_shown = true;
                    Focus(c.m_button);
                    c.m_button->Click();
                    return;
                }
            }
        }
        return;
    }
    Vec2 direction;
    const bool moved = DirectionPressed(direction);
    const bool tab = Input::GetKeyDown(Key::Tab);
    if (moved || tab) {
        s_took = true;
        if (!s_shown || current < 0) {
            s_shown = true;
            Focus(all[current >= 0 ? static_cast<size_t>(current) : FirstFocus(all)].m_button);
            return;
        }
        int next =
            tab ? (current + 1) % static_cast<int>(all.size()) : Nearest(all, current, direction);
        if (next >= 0) {
            Focus(all[static_cast<size_t>(next)].m_button);
        }
        return;
    }
    if (current < 0 && s_shown && !modal) {
        // Back on a screen of its own (play, the title): the focus waits for the next arrow.
        s_shown = false;
        s_focused.Reset();
    }
    if (current < 0 && s_shown) {
        // A panel opened over the focused button: its own first takes over.
        const size_t first = FirstFocus(all);
        Focus(all[first].m_button);
        current = static_cast<int>(first);
    }
    if (!s_shown && Input::GetButtonDown("Submit")) {
        // Without a shown focus Return is the game's, unless the screen names a default.
        for (const Candidate& c : all) {
            if (c.m_button->m_default) {
                s_took = true;
                s_shown = true;
                Focus(c.m_button);
                c.m_button->Click();
                return;
            }
        }
    }
    if (s_shown && current >= 0 && Input::GetButtonDown("Submit")) {
        s_took = true;
        all[static_cast<size_t>(current)].m_button->Click();
    }
}

void UiNavigation::EmitFocus(const GameObject& object_, const UiPlacement& place_,
                             DrawList& list_) {
    const Button* focused = s_focused.Get();
    if (!s_shown || focused == nullptr || &focused->GetGameObject() != &object_ ||
        (!focused->IsInteractable() && !InScrollList(*focused))) {
        return;
    }
    const float scale = place_.PixelScale();
    const Rect r = place_.WindowRect();
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    if (r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= width && r.y + r.height >= height) {
        // A control as large as the window (a tap anywhere goes on): the halo runs round the
        // window's edge inside it, since nothing of the window lies outside to draw on.
        for (const auto& [thick, color] :
             {std::pair{kHaloWidth + kRimWidth, kHaloRim}, std::pair{kHaloWidth, kHalo}}) {
            const float t = thick * s_weight * scale;
            for (const Rect& edge :
                 {Rect{0.0f, 0.0f, width, t}, Rect{0.0f, height - t, width, t},
                  Rect{0.0f, t, t, height - 2.0f * t}, Rect{width - t, t, t, height - 2.0f * t}}) {
                DrawCommand strip;
                strip.m_kind = DrawCommand::Kind::RoundedRect;
                strip.m_dest = edge;
                strip.m_color = color;
                list_.m_commands.push_back(strip);
            }
        }
        return;
    }
    float corner = std::min(r.width, r.height) * 0.3f;
    if (const auto* image = object_.GetComponent<Image>();
        image != nullptr && image->m_cornerRadius >= 0.0f) {
        corner = image->m_cornerRadius * scale;
    }
    for (const auto& [width, color] :
         {std::pair{kHaloWidth + kRimWidth, kHaloRim}, std::pair{kHaloWidth, kHalo}}) {
        const float pad = width * s_weight * scale;
        DrawCommand ring;
        ring.m_kind = DrawCommand::Kind::RoundedRect;
        ring.m_dest = {r.x - pad, r.y - pad, r.width + 2.0f * pad, r.height + 2.0f * pad};
        ring.m_color = color;
        ring.m_cornerRadius = corner + pad;
        list_.m_commands.push_back(ring);
    }
    if (!focused->IsInteractable()) {
        // A locked entry shows through: keep the halo a ring so it does not read as lit.
        DrawCommand inside;
        inside.m_kind = DrawCommand::Kind::RoundedRect;
        inside.m_dest = r;
        inside.m_color = kLockedBehind;
        inside.m_cornerRadius = corner;
        list_.m_commands.push_back(inside);
    }
}

void UiNavigation::Reset() {
    s_focused.Reset();
    s_shown = false;
    s_took = false;
    s_weight = 1.0f;
    s_scanStep = 0.0f;
    s_scanTicks = 0;
}

}  // namespace engine
