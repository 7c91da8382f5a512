/*
 * Builds the level editor's scene and runs it: a board of tappable cells, a palette, steppers for
 * the level's rules, actions to test, prove, watch and save, and panels for the player's own
 * levels. The level, its history and its proof live in the EditSession singleton, so they outlast
 * the scene, while EditorScreen holds handles to the widgets. Input changes the session first and
 * then calls Refresh, which redraws the widgets from it; Update polls a running proof and times
 * the long press. Builder functions fill the screen's handles, and the first Refresh has to come
 * after them. AddEditorTrial is the counterpart in the level scene, where it attaches the driver
 * of an active trial.
 */
#include "scenes/EditorScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/GameTexts.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/edit/EditSession.h"
#include "lumenfold/edit/MadeLevels.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/LevelSelect.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/LevelData.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/session/LevelDriver.h"
#include "lumenfold/share/ShareCode.h"
#include "scenes/HowToPlayPanel.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneBasics.h"
#include "scenes/UiBuild.h"

namespace scenes {

namespace {

using lf::EditedLevel;
using lf::EditKind;
using lf::EditSession;

constexpr int kMenuTrack = 0;
constexpr float kColumnWidth = 1080.0f;
constexpr float kColumnHeight = 1920.0f;
constexpr float kHeader = 150.0f;
// The board's area, under the header: the cells grow as the rows get fewer.
constexpr float kBoardTop = 160.0f;
constexpr float kBoardWidth = 900.0f;
// The largest side a cell may have. Refresh fits cells to the board's height alone, so this cap is
// also what has to keep EditedLevel::kColumns cells within kBoardWidth.
constexpr float kMostCell = 108.0f;
constexpr float kPaletteSize = 112.0f;
constexpr float kActionHeight = 110.0f;
constexpr float kGap = 12.0f;

// The places down the column, from the foot up, for the player's text size: larger text takes
// its room from the board, whose cells shrink to fit.
struct Layout {
    // The places are distances in reference units from the column's top down to the middle of an
    // element, and the builders negate them because y grows upwards. m_stepperTop is the middle of
    // the first stepper row, and m_stepperStep the distance from one row to the next.
    // m_boardHeight is a height, not a place.
    float m_scale = 1.0f;
    float m_actions[2] = {};  // the two rows of actions
    float m_code = 0.0f;
    float m_status = 0.0f;
    float m_stepperTop = 0.0f;
    float m_stepperStep = 0.0f;
    float m_palette = 0.0f;
    float m_rule = 0.0f;
    float m_boardHeight = 0.0f;
};

// Works upwards from the foot, each place derived from the one below it, so a change to one
// element moves everything above it and the board takes up the difference. At scale 1 the actions
// are at 1728 and 1850, the code at 1621, the status at 1551, the first steppers at 1129, the
// palette at 1012 and the rule at 916, which leaves the board 716. At scale 1.5 the board keeps
// 461.
Layout LayoutFor(float scale_) {
    Layout l;
    // Text smaller than normal does not tighten the layout: a scale of 0.8 is treated as 1.
    l.m_scale = std::max(1.0f, scale_);
    const float s = l.m_scale;
    // The lower row of actions ends at 1905, 15 units above the column's foot at 1920.
    l.m_actions[1] = 1905.0f - kActionHeight * 0.5f;
    l.m_actions[0] = l.m_actions[1] - kActionHeight - kGap;
    l.m_code = l.m_actions[0] - kActionHeight * 0.5f - kGap - 40.0f * s;
    l.m_status = l.m_code - 40.0f * s - 25.0f * s - 5.0f;
    // 64 * s + 22 is the room for a stepper's two lines of text: 86 at scale 1 and 118 at scale
    // 1.5.
    l.m_stepperStep = std::max(86.0f, 64.0f * s + 22.0f);
    const float steppersBottom = l.m_status - 25.0f * s - 10.0f;
    // The 5 is the number of stepper rows, since AddSteppers makes nine steppers, two to a row. An
    // eleventh would need a sixth row and a 6 here. The half step turns the top edge of the block
    // into the middle of its first row.
    l.m_stepperTop = steppersBottom - 5.0f * l.m_stepperStep + l.m_stepperStep * 0.5f;
    l.m_palette = l.m_stepperTop - l.m_stepperStep * 0.5f - 10.0f - kPaletteSize * 0.5f - 8.0f;
    l.m_rule = l.m_palette - kPaletteSize * 0.5f - 10.0f - 30.0f * s;
    l.m_boardHeight = l.m_rule - 30.0f * s - 10.0f - kBoardTop;
    return l;
}

// Computes the layout anew at each call from the current text size and stores it in one static
// object. A reference from an earlier call therefore shows the newer values after the next call.
const Layout& Places() {
    static Layout layout;
    layout = LayoutFor(engine::Text::SizeScale());
    return layout;
}

constexpr float kLongPress = 0.5f;   // seconds a held cell takes to clear
constexpr float kSpinPeriod = 1.2f;  // seconds per turn of the proof's indicator
constexpr int kNameLimit = 24;
constexpr engine::Color kTitleColor = engine::Color::FromBytes(250, 252, 255);
constexpr engine::Color kChosen = engine::Color::FromBytes(246, 200, 72);
constexpr engine::Color kCellBack = engine::Color::FromBytes(12, 24, 44, 120);
constexpr engine::Color kRuleBad = engine::Color::FromBytes(255, 206, 150);
constexpr engine::Color kRuleGood = engine::Color::FromBytes(190, 240, 200);

const std::string& T(const char* key_) {
    return lf::GameTexts::Get(key_);
}

// The palette, in the order it shows, with the game's own block art.
struct KindLook {
    EditKind m_kind;
    const char* m_art;
    const char* m_name;
};
// Refresh pairs this table with EditorScreen::m_palette by index, and BuildPalette places the
// buttons in the same order. The first entry is also what ArtOf falls back on.
constexpr std::array<KindLook, 6> kKinds{{
    {EditKind::Snow, "art/brick_snow.svg", "editor.kind_snow"},
    {EditKind::Ice, "art/brick_ice.svg", "editor.kind_ice"},
    {EditKind::Cracked, "art/brick_ice_cracked.svg", "editor.kind_cracked"},
    {EditKind::Slush, "art/brick_slush.svg", "editor.kind_slush"},
    {EditKind::Stone, "art/brick_stone.svg", "editor.kind_stone"},
    {EditKind::Science, "art/brick_science.svg", "editor.kind_science"},
}};

const char* ArtOf(EditKind kind_) {
    for (const KindLook& look : kKinds) {
        if (look.m_kind == kind_) {
            return look.m_art;
        }
    }
    // A kind that is missing from the table is drawn as snow, the first entry, so a caller gets a
    // usable path in every case.
    return kKinds[0].m_art;
}

// The number is padded to two digits, so look 3 gives art/levels/level_03_background.svg. The
// buffer has room for the longest 32-bit int: 17 characters before it, 11 for the number, 15 after
// it and the closing zero make 44 of the 48.
std::string LookArt(int look_) {
    char path[48];
    std::snprintf(path, sizeof path, "art/levels/level_%02d_background.svg", look_);
    return path;
}

class EditorScreen;

// Takes over a press that moves across the board: every cell it passes gets the chosen kind.
class BoardPainter : public engine::Selectable {
public:
    // The painter sits on the board object, the parent of the cells, and passes the pointer's
    // points on to this screen. Its four handlers turn one press into one stroke: down begins it,
    // drag paints, and both up and cancel end it.
    engine::Handle<EditorScreen> m_screen;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const engine::PointerEventData& event_) override;
    void OnPointerDrag(const engine::PointerEventData& event_) override;
    void OnPointerUp(const engine::PointerEventData& event_, bool releasedOver_) override;
    void OnPointerCancel() override;
};

// Ties the text of one stepper to the function that words its value. Refresh runs through these
// pairs, so a new stepper needs no code of its own there.
struct Stepper {
    engine::Handle<engine::Text> m_value;
    std::function<std::string(const EditedLevel&)> m_show;
};

class EditorScreen : public engine::Component {
public:
    // Buttons for every row the board can have, made once by BuildBoard. Row 0 is the lowest, just
    // above the grass, and Refresh hides the rows from m_rows upwards.
    std::array<std::array<engine::Handle<engine::Button>, EditedLevel::kColumns>,
               EditedLevel::kMaxRows>
        m_cells;
    std::array<engine::Handle<engine::Button>, EditedLevel::kColumns> m_grass;
    // The coloured frames behind the palette's buttons, not the buttons themselves. Refresh shows
    // the one whose kind is chosen.
    std::array<engine::Handle<engine::Image>, kKinds.size()> m_palette;
    engine::Handle<engine::Image> m_backdrop;
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Text> m_rule;
    engine::Handle<engine::Text> m_status;
    engine::Handle<engine::Image> m_spinner;
    engine::Handle<engine::Text> m_code;
    engine::Handle<engine::Button> m_undo;
    engine::Handle<engine::Button> m_redo;
    engine::Handle<engine::Button> m_test;
    engine::Handle<engine::Button> m_prove;
    engine::Handle<engine::Text> m_proveLabel;
    engine::Handle<engine::Button> m_watch;
    engine::Handle<engine::Button> m_copy;
    engine::Handle<engine::Button> m_save;
    engine::Handle<engine::GameObject> m_list;
    engine::Handle<engine::GameObject> m_listContent;
    engine::Handle<engine::GameObject> m_rename;
    engine::Handle<engine::InputField> m_renameField;
    engine::Handle<engine::GameObject> m_confirm;
    engine::Handle<engine::Text> m_confirmLine;
    std::vector<Stepper> m_steppers;
    // Copied from the layout by BuildBoard. Refresh divides it among the rows, so it has to be set
    // before the first Refresh.
    float m_boardHeight = 700.0f;
    EditKind m_chosen = EditKind::Stone;
    // m_renaming and m_deleting are places in the list of made levels, set when their panel opens
    // and put back to -1 when it closes.
    int m_renaming = -1;
    int m_deleting = -1;

    // A stroke of paint is one step of the history.
    bool m_painting = false;
    // A copy of the level from before the stroke, which EndStroke needs to record the whole stroke
    // as one change.
    EditedLevel m_beforeStroke;
    // The cell held down, for the long press that clears it.
    int m_heldRow = -1;
    int m_heldColumn = -1;
    float m_heldFor = 0.0f;
    // Set when a long press has cleared a cell and used up by TapCell, so the release does not
    // place a block in the cell just cleared.
    bool m_heldCleared = false;

    EditSession& Session() const { return EditSession::Instance(); }

    // The common way for taps and steppers to alter the level. The edit works on a copy, which is
    // then handed to the session as one change, so undo has a complete level on each side of it.
    // The row count is clamped here because the rows stepper adds its step unchecked: at one row,
    // a further step down gives 0 and comes back as 1.
    void Change(const std::function<void(EditedLevel&)>& edit_) {
        EditedLevel changed = Session().m_level;
        edit_(changed);
        changed.m_rows = std::clamp(changed.m_rows, 1, EditedLevel::kMaxRows);
        Session().Change(changed);
        Refresh();
    }

    // A tap places the chosen kind, or clears a cell that already holds it.
    void TapCell(int row_, int column_) {
        if (m_heldCleared) {
            m_heldCleared = false;
            return;
        }
        // With stone chosen, a tap on snow gives stone and a second tap gives snow again, while a
        // tap on ice gives stone at once. With snow chosen the result is snow whatever the cell
        // held.
        const EditKind now = Session().m_level.Cell(row_, column_);
        const EditKind next = now == m_chosen ? EditKind::Snow : m_chosen;
        Change([=](EditedLevel& l_) { l_.SetCell(row_, column_, next); });
    }

    void TapGrass(int column_) {
        Change([=](EditedLevel& l_) {
            l_.m_grass[static_cast<size_t>(column_)] = !l_.m_grass[static_cast<size_t>(column_)];
        });
    }

    // The cell under a window point, if any.
    bool CellAt(engine::Vec2 point_, int& row_, int& column_) const {
        // Tests the rows in use, because the buttons above them are hidden. Left and lower bounds
        // count as inside and the opposite ones do not, so a point on a shared edge belongs to one
        // cell. The cells are drawn 4 units smaller than their spacing, and a point in that gap
        // hits none. On false, row_ and column_ are left as they were.
        for (int r = 0; r < Session().m_level.m_rows; ++r) {
            for (int c = 0; c < EditedLevel::kColumns; ++c) {
                const engine::Button* cell =
                    m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)].Get();
                if (cell == nullptr) {
                    continue;
                }
                const engine::Rect rect =
                    engine::RectTransform::PlacementOf(cell->GetGameObject()).WindowRect();
                if (point_.x >= rect.x && point_.x < rect.x + rect.width && point_.y >= rect.y &&
                    point_.y < rect.y + rect.height) {
                    row_ = r;
                    column_ = c;
                    return true;
                }
            }
        }
        return false;
    }

    // Keeps the level as it is before the first cell is painted. Forgetting the held row makes
    // Update start its count for the long press afresh, so time held before the stroke does not
    // count.
    void BeginStroke() {
        m_painting = true;
        m_beforeStroke = Session().m_level;
        m_heldRow = -1;
    }
    void Paint(engine::Vec2 point_) {
        int r = 0;
        int c = 0;
        // Nothing is painted outside a stroke or between cells. Each event paints the one cell
        // under its point, and no line is drawn from the point before it.
        if (!m_painting || !CellAt(point_, r, c)) {
            return;
        }
        // Painted straight onto the level; the history takes the whole stroke at its end.
        Session().m_level.SetCell(r, c, m_chosen);
        Refresh();
    }
    void EndStroke() {
        // Without a stroke there is no valid m_beforeStroke, and going on would put an old or
        // empty level on the board.
        if (!m_painting) {
            return;
        }
        m_painting = false;
        const EditedLevel painted = Session().m_level;
        // The painted level is already on the board, so the earlier one is put back first.
        // Session().Change then sees the step from before to after, and one undo removes the whole
        // stroke. Without this line the change would go from the painted level to itself.
        Session().m_level = m_beforeStroke;
        Session().Change(painted);
        Refresh();
    }

    void Choose(EditKind kind_) {
        m_chosen = kind_;
        Refresh();
    }

    void Undo() {
        // The history works directly on the session's level, replacing it in place, so the Refresh
        // that follows is enough to show the result.
        Session().m_history.Undo(Session().m_level);
        Refresh();
    }
    void Redo() {
        Session().m_history.Redo(Session().m_level);
        Refresh();
    }

    // Stops a running search before the trial starts. This has to happen here, because OnDestroy
    // leaves the search alone once a trial is active.
    void Test(EditSession::Trial trial_) {
        Session().m_run.Cancel();
        Session().StartTrial(trial_);
    }

    void Prove() {
        EditSession& session = Session();
        // The same button starts and stops the search: Refresh words it as cancel while one is
        // running. A level without a code, which Code() reports as an empty string, starts
        // nothing.
        if (session.m_run.Running()) {
            session.m_run.Cancel();
        } else if (const std::string code = session.m_level.Code(); !code.empty()) {
            // The code is noted when the search starts, not when it wins. Refresh compares it with
            // the board's code to tell whether a failed or winless search was about the level now
            // shown. The old proof is cleared so that it is not paired with the new code.
            session.m_provenCode = code;
            session.m_proof.clear();
            session.m_run.Start(code);
        }
        Refresh();
    }

    void CopyCode() {
        // The code leaves the editor only for a proven level. Refresh disables the button in the
        // other cases, and this check holds for any other caller.
        if (Session().Proven()) {
            engine::Application::SetClipboardText(Session().m_level.Code());
            if (engine::Text* status = m_status.Get()) {
                status->SetText(T("editor.copied"));
            }
        }
    }

    // Keeps the level in the player's list: over the one it came from, or as a new one.
    void Save() {
        EditSession& session = Session();
        const std::string code = session.m_level.Code();
        if (code.empty()) {
            return;
        }
        // An unproven level can be saved too; its empty proof is what the list and Open later read
        // as not proven.
        const std::string proof = session.Proven() ? session.m_proof : "";
        // A valid place in the list means this level was opened or saved before, and its entry is
        // overwritten. Otherwise an entry is added, named by the count plus one: with two levels
        // kept, the new one gets number 3. Its place is remembered, so a second save overwrites it
        // instead of adding another.
        if (session.m_saved >= 0 && session.m_saved < lf::MadeLevels::Count()) {
            lf::MadeLevels::Put(session.m_saved, {session.m_name, code, proof});
        } else {
            session.m_name = lf::GameTexts::Fill(
                "editor.new_name", {{"number", std::to_string(lf::MadeLevels::Count() + 1)}});
            session.m_saved = lf::MadeLevels::Add({session.m_name, code, proof});
        }
        if (engine::Text* status = m_status.Get()) {
            status->SetText(T("editor.saved"));
        }
        Refresh();
    }

    void Open(int index_) {
        const lf::MadeLevel made = lf::MadeLevels::At(index_);
        const lf::ShareCodeRead read = lf::ReadShareCode(made.m_code);
        // A stored code that cannot be read leaves the session and the list panel as they are. The
        // session is changed only after this check, so a failed read cannot leave half of another
        // level behind.
        if (!read.m_shared) {
            return;
        }
        EditSession& session = Session();
        session.m_run.Cancel();
        session.m_level = EditedLevel::FromShared(*read.m_shared);
        // The steps in the history belong to the level that was on the board, and an undo across
        // this point would bring that one back under the new name and place.
        session.m_history.Clear();
        session.m_saved = index_;
        session.m_name = made.m_name;
        session.m_proof = made.m_proof;
        // The stored proof counts for the stored code, so the two are taken over together. Without
        // a proof the code stays empty, and the level opens as unproven.
        session.m_provenCode = made.m_proof.empty() ? "" : made.m_code;
        ShowList(false);
        Refresh();
    }

    void NewLevel() {
        EditSession& session = Session();
        session.m_run.Cancel();
        session.m_level = EditedLevel();
        session.m_history.Clear();
        // With -1 as its place the board belongs to no entry of the list, so the next Save adds
        // one and gives it a name.
        session.m_saved = -1;
        session.m_name.clear();
        session.m_proof.clear();
        session.m_provenCode.clear();
        ShowList(false);
        Refresh();
    }

    void ShowList(bool shown_);
    void RebuildList();
    void AskRename(int index_);
    void AskDelete(int index_);

    void Refresh();
    void Update() override;
    void OnDestroy() override {
        // A proof left running when the editor goes (not for a try-out) is of no use.
        if (Session().ActiveTrial() == EditSession::Trial::None) {
            Session().m_run.Cancel();
        }
    }
};

void BoardPainter::OnPointerDown(const engine::PointerEventData& event_) {
    if (EditorScreen* screen = m_screen.Get()) {
        screen->BeginStroke();
        // The press point is painted as well as the present one, because the pointer may have
        // moved between the two by the time the painter gets the press. Otherwise the cell where
        // the stroke began could be missed.
        screen->Paint(event_.m_pressPosition);
        screen->Paint(event_.m_position);
    }
}
void BoardPainter::OnPointerDrag(const engine::PointerEventData& event_) {
    if (EditorScreen* screen = m_screen.Get()) {
        screen->Paint(event_.m_position);
    }
}
void BoardPainter::OnPointerUp(const engine::PointerEventData& /*event_*/, bool /*releasedOver_*/) {
    if (EditorScreen* screen = m_screen.Get()) {
        screen->EndStroke();
    }
}
void BoardPainter::OnPointerCancel() {
    if (EditorScreen* screen = m_screen.Get()) {
        // A cancelled press still ends as a stroke: what was painted stays on the board and
        // becomes a step that can be undone.
        screen->EndStroke();
    }
}

void SetShown(const engine::Handle<engine::GameObject>& object_, bool shown_) {
    if (engine::GameObject* o = object_.Get()) {
        o->SetActive(shown_);
    }
}

void SetUsable(const engine::Handle<engine::Button>& button_, bool usable_) {
    if (engine::Button* b = button_.Get()) {
        b->SetInteractable(usable_);
    }
}

// Brings the widgets in line with the session. It changes nothing in the session itself, so it may
// be called after any change and more than once. Each handle is checked before use, so a widget
// that is gone is passed over.
void EditorScreen::Refresh() {
    const EditSession& session = Session();
    const EditedLevel& level = session.m_level;
    // One more than the row count, since the grass takes a row at the foot. With a height of 716,
    // seven rows give 716 / 8 = 89.5 for a cell, while five give 119.3 and are held to 108.
    const float cell = std::min(kMostCell, m_boardHeight / static_cast<float>(level.m_rows + 1));
    // The middle of the first column, chosen so that the columns lie evenly about the board's
    // centre line. For a cell of 100 and n columns it is -50 * (n - 1).
    const float left = -cell * (EditedLevel::kColumns - 1) * 0.5f;
    for (int r = 0; r < EditedLevel::kMaxRows; ++r) {
        for (int c = 0; c < EditedLevel::kColumns; ++c) {
            engine::Button* button = m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)].Get();
            if (button == nullptr) {
                continue;
            }
            engine::GameObject& o = button->GetGameObject();
            const bool shown = r < level.m_rows;
            o.SetActive(shown);
            if (!shown) {
                continue;
            }
            // The cell is placed from the board's foot. The grass has its middle at half a cell,
            // so row 0 comes at 1.5 cells, row 1 at 2.5 and so on upwards. The 4 units taken off
            // the size leave a narrow gap between neighbours.
            o.GetComponent<engine::RectTransform>()->Place(
                {0.5f, 0.0f}, {cell - 4.0f, cell - 4.0f},
                {left + cell * static_cast<float>(c), cell * (static_cast<float>(r) + 1.5f)});
            if (engine::Transform* icon = o.GetTransform().Find("Icon")) {
                icon->GetGameObject().GetComponent<engine::Image>()->SetSprite(
                    engine::MakeSprite(ArtOf(level.Cell(r, c))));
            }
        }
    }
    for (int c = 0; c < EditedLevel::kColumns; ++c) {
        engine::Button* button = m_grass[static_cast<size_t>(c)].Get();
        if (button == nullptr) {
            continue;
        }
        engine::GameObject& o = button->GetGameObject();
        o.GetComponent<engine::RectTransform>()->Place(
            {0.5f, 0.0f}, {cell - 4.0f, cell - 4.0f},
            {left + cell * static_cast<float>(c), cell * 0.5f});
        if (engine::Transform* icon = o.GetTransform().Find("Icon")) {
            icon->GetGameObject().GetComponent<engine::Image>()->SetSprite(engine::MakeSprite(
                level.m_grass[static_cast<size_t>(c)] ? "art/grass.svg" : "art/grass_eaten.svg"));
        }
    }
    for (size_t k = 0; k < kKinds.size(); ++k) {
        if (engine::Image* ring = m_palette[k].Get()) {
            ring->GetGameObject().SetActive(kKinds[k].m_kind == m_chosen);
        }
    }
    if (engine::Image* back = m_backdrop.Get()) {
        back->SetSprite(engine::MakeSprite(LookArt(level.m_look)));
    }
    for (const Stepper& stepper : m_steppers) {
        if (engine::Text* value = stepper.m_value.Get()) {
            value->SetText(stepper.m_show(level));
        }
    }
    if (engine::Text* title = m_title.Get()) {
        title->SetText(session.m_name.empty() ? T("editor.title") : session.m_name);
    }

    // Problem() gives an empty string for a level that can be played, and otherwise the reason
    // shown to the player. Test, Save and the start of a proof all hang on this one answer.
    const std::string problem = level.Problem();
    const bool playable = problem.empty();
    if (engine::Text* rule = m_rule.Get()) {
        rule->SetText(playable ? T("editor.rule_ok")
                               : lf::GameTexts::Fill("editor.rule_bad", {{"reason", problem}}));
        rule->m_color = ui::Shown(playable ? kRuleGood : kRuleBad, true);
    }
    const bool proven = session.Proven();
    const bool running = session.m_run.Running();
    if (engine::Text* code = m_code.Get()) {
        // Shared only once proven: until then the code is the editor's own.
        code->SetText(!playable ? T("editor.code_none")
                      : proven
                          ? lf::GameTexts::Fill(
                                "editor.code_shared",
                                {{"code", level.Code()}, {"par", std::to_string(session.Par())}})
                          : lf::GameTexts::Fill("editor.code_unproven", {{"code", level.Code()}}));
    }
    // While a search runs, this line belongs to Update, which writes the seconds into it.
    // Afterwards the cases are tried in order, with a platform that cannot run proofs before a
    // proven level, and a proven level before the result of the last search.
    if (engine::Text* status = m_status.Get(); status != nullptr && !running) {
        using State = lf::ProofRun::State;
        const State state = session.m_run.GetState();
        if (!lf::ProofRun::Available()) {
            status->SetText(T("editor.prove_desktop"));
        } else if (proven) {
            // A search that tried every shorter way says so; else its win is the best found.
            status->SetText(lf::GameTexts::Fill(lf::ProofRun::SaysFewest(session.m_proof)
                                                    ? "editor.prove_fewest"
                                                    : "editor.prove_best",
                                                {{"par", std::to_string(session.Par())}}));
        } else if (state == State::NoWin && session.m_provenCode == level.Code()) {
            status->SetText(T("editor.prove_none"));
        } else if (state == State::Failed && session.m_provenCode == level.Code()) {
            status->SetText(T("editor.prove_failed"));
        } else {
            status->SetText(T("editor.prove_hint"));
        }
    }
    if (engine::Image* spinner = m_spinner.Get()) {
        spinner->GetGameObject().SetActive(running);
    }
    if (engine::Text* label = m_proveLabel.Get()) {
        label->SetText(running ? T("editor.cancel") : T("editor.prove"));
    }
    SetUsable(m_undo, session.m_history.CanUndo());
    SetUsable(m_redo, session.m_history.CanRedo());
    SetUsable(m_test, playable);
    // While a search runs the button has to stay usable, because it is then the way to cancel.
    // Otherwise it needs a playable level that is not yet proven and a platform that can run the
    // search.
    SetUsable(m_prove, running || (playable && lf::ProofRun::Available() && !proven));
    SetUsable(m_watch, proven);
    SetUsable(m_copy, proven);
    SetUsable(m_save, playable);
}

void EditorScreen::Update() {
    EditSession& session = Session();
    // Poll may end the search, so the state is asked again after it. The frame in which it ends
    // stores a win and calls Refresh once; from the next frame on this block is skipped.
    if (session.m_run.Running()) {
        session.m_run.Poll();
        if (session.m_run.GetState() == lf::ProofRun::State::Won) {
            session.m_proof = session.m_run.RecordText();
            // The entry in the list is updated only if the board still has the code that was
            // searched. An edit made during the search means the proof is for another level than
            // the one now on the board.
            if (session.m_saved >= 0 && session.m_saved < lf::MadeLevels::Count() &&
                session.m_provenCode == session.m_level.Code()) {
                // The proof is kept with the level it proves.
                lf::MadeLevels::Put(session.m_saved,
                                    {session.m_name, session.m_provenCode, session.m_proof});
            }
        }
        if (!session.m_run.Running()) {
            Refresh();
        } else {
            if (engine::Text* status = m_status.Get()) {
                status->SetText(lf::GameTexts::Fill(
                    "editor.proving",
                    {{"seconds", std::to_string(static_cast<int>(session.m_run.Elapsed()))}}));
            }
            if (engine::Image* spinner = m_spinner.Get()) {
                // Calm motion keeps it still; the seconds still count.
                const float turn =
                    engine::Application::PrefersCalmMotion()
                        ? 0.0f
                        : static_cast<float>(std::fmod(session.m_run.Elapsed(), kSpinPeriod)) /
                              kSpinPeriod * 360.0f;
                spinner->GetTransform().SetLocalRotation(engine::Quaternion::FromDegrees(-turn));
            }
        }
    }
    // A cell held down long enough is cleared, and its release is no tap.
    int heldRow = -1;
    int heldColumn = -1;
    // Looks for the first pressed cell. The break leaves the inner loop, and the test of heldRow
    // in the outer one stops the search over the rows.
    for (int r = 0; r < session.m_level.m_rows && heldRow < 0; ++r) {
        for (int c = 0; c < EditedLevel::kColumns; ++c) {
            const engine::Button* cell =
                m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)].Get();
            if (cell != nullptr && cell->IsPressedInside()) {
                heldRow = r;
                heldColumn = c;
                break;
            }
        }
    }
    // The count starts again from zero when no cell is held or the press has moved to another one,
    // so half a second has to be spent on a single cell.
    if (heldRow < 0 || heldRow != m_heldRow || heldColumn != m_heldColumn) {
        m_heldRow = heldRow;
        m_heldColumn = heldColumn;
        m_heldFor = 0.0f;
        return;
    }
    // The clearing happens in the one update where the count passes the limit. On later updates
    // was is true, so a cell that is held longer is not cleared again and adds no more steps to
    // the history.
    const bool was = m_heldFor >= kLongPress;
    m_heldFor += engine::Time::kFixedDeltaTime;
    if (!was && m_heldFor >= kLongPress) {
        m_heldCleared = true;
        Change(
            [r = heldRow, c = heldColumn](EditedLevel& l_) { l_.SetCell(r, c, EditKind::Snow); });
    }
}

void EditorScreen::ShowList(bool shown_) {
    // The rows are made anew at each opening, so levels saved since the last time are in the list.
    // Closing leaves them as they are.
    if (shown_) {
        RebuildList();
    }
    SetShown(m_list, shown_);
}

// Throws away all rows and builds them again from the stored levels. The buttons capture a level's
// place in the list, and those places shift when a level is deleted, so each change to the list
// has to be followed by a call here.
void EditorScreen::RebuildList() {
    engine::GameObject* content = m_listContent.Get();
    if (content == nullptr) {
        return;
    }
    engine::Runtime& runtime = *engine::Runtime::Instance;
    // The children are gathered in a list of their own first, because destroying one changes the
    // collection that is being walked.
    std::vector<engine::GameObject*> rows;
    for (engine::Transform* child : content->GetTransform().Children()) {
        rows.push_back(&child->GetGameObject());
    }
    for (engine::GameObject* row : rows) {
        runtime.DestroyImmediate(*row);
    }
    const std::vector<lf::MadeLevel> all = lf::MadeLevels::All();
    constexpr float kRow = 150.0f;
    auto* rect = content->GetComponent<engine::RectTransform>();
    // One row for each level, one for the button that makes a new one, and 40 spare: three levels
    // give 150 * 4 + 40 = 640. The width of 0 is added to the anchors' span, so the content stays
    // as wide as the viewport.
    rect->m_sizeDelta = {0.0f, kRow * static_cast<float>(all.size() + 1) + 40.0f};
    const engine::Handle<EditorScreen> self(this);
    for (size_t i = 0; i < all.size(); ++i) {
        const int index = static_cast<int>(i);
        const float y = -80.0f - kRow * static_cast<float>(i);
        engine::GameObject& row = AddRect(runtime, *content, "Made" + std::to_string(i),
                                          {0.5f, 1.0f}, {960.0f, kRow - 16.0f}, {0.0f, y});
        const std::string name =
            all[i].m_name + (all[i].m_proof.empty() ? "" : "  " + T("editor.list_proven"));
        // The row is 960 wide. The open button covers its first 560 units, and the three buttons
        // of 120 are placed from the right edge, the leftmost starting at 570, which leaves 10
        // units between them and the open button.
        engine::Button& open = AddButton(runtime, row, "Open", {0.0f, 0.5f}, {560.0f, kRow - 16.0f},
                                         {280.0f, 0.0f}, ui::kBlue, "", "", [self, index] {
                                             if (EditorScreen* s = self.Get()) {
                                                 s->Open(index);
                                             }
                                         });
        engine::Text& label = AddLabel(runtime, open.GetGameObject(), name, ui::kSmallSize,
                                       ui::kText, engine::TextAlign::MiddleLeft, true, 24.0f);
        // The name is the player's own text, so markup in it is shown as typed. A long name
        // shrinks on its single line down to 28 units.
        label.m_richText = false;
        label.m_wrap = false;
        label.m_minFontSize = 28.0f;
        AddButton(runtime, row, "Rename", {1.0f, 0.5f}, {120.0f, kRow - 16.0f}, {-330.0f, 0.0f},
                  ui::kTeal, "", "art/menu/icon_pencil.svg", [self, index] {
                      if (EditorScreen* s = self.Get()) {
                          s->AskRename(index);
                      }
                  });
        AddButton(runtime, row, "Copy", {1.0f, 0.5f}, {120.0f, kRow - 16.0f}, {-195.0f, 0.0f},
                  ui::kSlate, "", "art/menu/icon_copy.svg", [self, index] {
                      if (EditorScreen* s = self.Get()) {
                          lf::MadeLevels::Copy(
                              index,
                              lf::GameTexts::Fill("editor.copy_name",
                                                  {{"name", lf::MadeLevels::At(index).m_name}}));
                          // Rebuilding destroys the row this very button belongs to, so it has to
                          // be the last thing the handler does.
                          s->RebuildList();
                      }
                  });
        AddButton(runtime, row, "Delete", {1.0f, 0.5f}, {120.0f, kRow - 16.0f}, {-60.0f, 0.0f},
                  ui::kRed, "", "art/menu/icon_trash.svg", [self, index] {
                      if (EditorScreen* s = self.Get()) {
                          s->AskDelete(index);
                      }
                  });
    }
    // The new-level button takes the place after the last row. With three levels that is -80 - 450
    // = -530, and with none it is the first row's place.
    const float y = -80.0f - kRow * static_cast<float>(all.size());
    AddWideButton(runtime, *content, "NewLevel", {0.5f, 1.0f}, {600.0f, kRow - 16.0f}, {0.0f, y},
                  ui::kWarm, T("editor.new"), "art/menu/icon_plus.svg", [self] {
                      if (EditorScreen* s = self.Get()) {
                          s->NewLevel();
                      }
                  });
}

void EditorScreen::AskRename(int index_) {
    // The place is kept for the Keep button, whose handler was made once with the panel and learns
    // from here which level is meant.
    m_renaming = index_;
    if (engine::InputField* field = m_renameField.Get()) {
        field->SetText(lf::MadeLevels::At(index_).m_name);
    }
    SetShown(m_rename, true);
    // Straight to typing, with the system's keyboard where there is one.
    if (engine::InputField* field = m_renameField.Get()) {
        field->Focus();
    }
}

void EditorScreen::AskDelete(int index_) {
    // Nothing is deleted yet: the panel's Delete button reads this place when it is pressed. The
    // line names the level, so the player sees which one is about to go.
    m_deleting = index_;
    if (engine::Text* line = m_confirmLine.Get()) {
        line->SetText(lf::GameTexts::Fill("editor.delete_line",
                                          {{"name", lf::MadeLevels::At(index_).m_name}}));
    }
    SetShown(m_confirm, true);
}

std::string OnOff(bool on_) {
    return on_ ? T("editor.yes") : T("editor.no");
}

// One stepper: its name, its value and the two arrows either side.
void AddStepper(engine::Runtime& runtime_, engine::GameObject& parent_, EditorScreen& screen_,
                const char* name_, int index_, std::function<std::string(const EditedLevel&)> show_,
                std::function<void(EditedLevel&, int)> step_) {
    // The index alone decides the place, even ones left and odd ones right. Index 5 is on the
    // right in the third row, which at scale 1 is 1129 + 2 * 86 = 1301 below the top.
    const int column = index_ % 2;
    const int row = index_ / 2;
    const float x = column == 0 ? -265.0f : 265.0f;
    const Layout& l = Places();
    const float y = -l.m_stepperTop - l.m_stepperStep * static_cast<float>(row);
    engine::GameObject& box = AddRect(runtime_, parent_, std::string("Stepper") + name_,
                                      {0.5f, 1.0f}, {530.0f, l.m_stepperStep - 8.0f}, {x, y});
    engine::Image& plate = *box.AddComponent<engine::Image>();
    KeepStyled(plate, ui::kCaptionPlate);
    plate.m_cornerRadius = 24.0f;
    const engine::Handle<EditorScreen> self(&screen_);
    // Makes the handler for one arrow from the size of its step, -1 or 1. Both go through
    // EditorScreen::Change, so each press is one step of the history and is followed by a Refresh.
    auto stepBy = [self, step_](int by_) {
        return [self, step_, by_] {
            if (EditorScreen* s = self.Get()) {
                s->Change([&](EditedLevel& l_) { step_(l_, by_); });
            }
        };
    };
    AddButton(runtime_, box, "Less", {0.0f, 0.5f}, {66.0f, 66.0f}, {40.0f, 0.0f}, ui::kSlate, "",
              "art/menu/icon_minus.svg", stepBy(-1));
    AddButton(runtime_, box, "More", {1.0f, 0.5f}, {66.0f, 66.0f}, {-40.0f, 0.0f}, ui::kSlate, "",
              "art/menu/icon_plus.svg", stepBy(1));
    engine::GameObject& text =
        AddRect(runtime_, box, "Text", {0.5f, 0.5f}, {390.0f, l.m_stepperStep - 12.0f});
    // The name given by the caller is also the end of the text's key: "rows" looks up
    // editor.step_rows. A new stepper therefore needs a text under that key.
    engine::Text& label = AddLabel(runtime_, text, T((std::string("editor.step_") + name_).c_str()),
                                   28.0f, ui::kTextMuted, engine::TextAlign::UpperCenter, false);
    label.m_wrap = false;
    engine::Text& value =
        AddLabel(runtime_, text, "", 32.0f, ui::kText, engine::TextAlign::LowerCenter, true);
    value.m_wrap = false;
    value.m_minFontSize = 24.0f;
    // The value is left empty here; Refresh fills it through show_ once the scene is complete.
    screen_.m_steppers.push_back({&value, std::move(show_)});
}

// Adds the steppers in the order they appear, left to right and then down, with i counting the
// places. Each one gives a function for its wording and one for its step, and the step functions
// keep their own value in range, apart from the row count, which EditorScreen::Change clamps.
void AddSteppers(engine::Runtime& runtime_, engine::GameObject& column_, EditorScreen& screen_) {
    const auto count = [](int v_) { return std::to_string(v_); };
    int i = 0;
    AddStepper(
        runtime_, column_, screen_, "rows", i++,
        [count](const EditedLevel& l_) { return count(l_.m_rows); },
        [](EditedLevel& l_, int by_) { l_.m_rows += by_; });
    AddStepper(
        runtime_, column_, screen_, "moves", i++,
        [count](const EditedLevel& l_) { return count(l_.m_moves); },
        [](EditedLevel& l_, int by_) {
            l_.m_moves = std::clamp(l_.m_moves + by_, 1, EditedLevel::kMaxCount);
        });
    AddStepper(
        runtime_, column_, screen_, "grass", i++,
        [count](const EditedLevel& l_) { return count(l_.m_grassNeeded); },
        [](EditedLevel& l_, int by_) {
            // The goal stops at the number of columns because there is one patch of grass to a
            // column, and a higher one could not be met.
            l_.m_grassNeeded = std::clamp(l_.m_grassNeeded + by_, 1, EditedLevel::kColumns);
        });
    AddStepper(
        runtime_, column_, screen_, "every", i++,
        [](const EditedLevel& l_) {
            return l_.m_weather ? lf::GameTexts::Fill("editor.every",
                                                      {{"launches", std::to_string(l_.m_every)}})
                                : T("editor.weather_off");
        },
        [](EditedLevel& l_, int by_) {
            // Below 1 the weather stops; above it, it comes back every launch.
            const int every = (l_.m_weather ? l_.m_every : 0) + by_;
            l_.m_weather = every >= 1;
            l_.m_every = std::clamp(every, 1, EditedLevel::kMaxCount);
        });
    AddStepper(
        runtime_, column_, screen_, "wet", i++,
        [](const EditedLevel& l_) {
            return lf::GameTexts::Fill("editor.wet", {{"wet", std::to_string(l_.m_wet)}});
        },
        [](EditedLevel& l_, int by_) {
            l_.m_wet = std::clamp(l_.m_wet + by_, 0, EditedLevel::kWetSteps);
        });
    AddStepper(
        runtime_, column_, screen_, "slush", i++,
        [](const EditedLevel& l_) {
            return l_.m_slush ? T("editor.wet_slush") : T("editor.wet_rain");
        },
        [](EditedLevel& l_, int /*by_*/) { l_.m_slush = !l_.m_slush; });
    AddStepper(
        runtime_, column_, screen_, "first", i++,
        [](const EditedLevel& l_) {
            return l_.m_weatherFirst ? T("editor.first_now") : T("editor.first_later");
        },
        [](EditedLevel& l_, int /*by_*/) { l_.m_weatherFirst = !l_.m_weatherFirst; });
    AddStepper(
        runtime_, column_, screen_, "avalanche", i++,
        [](const EditedLevel& l_) { return OnOff(l_.m_avalanche); },
        [](EditedLevel& l_, int /*by_*/) { l_.m_avalanche = !l_.m_avalanche; });
    AddStepper(
        runtime_, column_, screen_, "look", i++,
        [](const EditedLevel& l_) {
            return lf::GameTexts::Fill("menu.level", {{"number", std::to_string(l_.m_look)}});
        },
        [](EditedLevel& l_, int by_) {
            const int n = lf::LevelData::kStoryLevelCount;
            // The looks run from 1 to n and wrap round at both ends. The sum is made from 0, and n
            // is added because the remainder of a negative number is negative in C++: from 1 a
            // step down gives (0 - 1 + n) % n + 1 = n, and from n a step up gives 1.
            l_.m_look = (l_.m_look - 1 + by_ + n) % n + 1;
        });
}

// Makes the buttons for every possible row at once, so changing the row count later means showing
// and placing them, not creating any. The size and place given here are provisional; Refresh sets
// the real ones.
void BuildBoard(engine::Runtime& runtime_, engine::GameObject& column_, EditorScreen& screen_) {
    const float height = Places().m_boardHeight;
    screen_.m_boardHeight = height;
    engine::GameObject& board = AddRect(runtime_, column_, "Board", {0.5f, 1.0f},
                                        {kBoardWidth, height}, {0.0f, -kBoardTop - height * 0.5f});
    // The painter is on the board and the cells are its children, so a press that stays in place
    // is a cell's tap, and one that moves can be taken over as a stroke.
    auto& painter = *board.AddComponent<BoardPainter>();
    painter.m_screen = &screen_;
    const engine::Handle<EditorScreen> self(&screen_);
    for (int r = 0; r < EditedLevel::kMaxRows; ++r) {
        for (int c = 0; c < EditedLevel::kColumns; ++c) {
            engine::Button& cell = AddButton(
                runtime_, board, "Cell" + std::to_string(r) + "_" + std::to_string(c), {0.5f, 0.0f},
                {kMostCell, kMostCell}, {}, kCellBack, "", ArtOf(EditKind::Snow), [self, r, c] {
                    if (EditorScreen* s = self.Get()) {
                        s->TapCell(r, c);
                    }
                });
            // The block's art fills its cell, as on the board.
            if (engine::Transform* icon = cell.GetGameObject().GetTransform().Find("Icon")) {
                icon->GetGameObject().GetComponent<engine::RectTransform>()->Stretch(4, 4, 4, 4);
            }
            cell.GetGameObject().GetComponent<engine::Image>()->m_shadow = 0.0f;
            screen_.m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = &cell;
        }
    }
    for (int c = 0; c < EditedLevel::kColumns; ++c) {
        engine::Button& grass =
            AddButton(runtime_, board, "Grass" + std::to_string(c), {0.5f, 0.0f},
                      {kMostCell, kMostCell}, {}, kCellBack, "", "art/grass.svg", [self, c] {
                          if (EditorScreen* s = self.Get()) {
                              s->TapGrass(c);
                          }
                      });
        if (engine::Transform* icon = grass.GetGameObject().GetTransform().Find("Icon")) {
            icon->GetGameObject().GetComponent<engine::RectTransform>()->Stretch(4, 4, 4, 4);
        }
        grass.GetGameObject().GetComponent<engine::Image>()->m_shadow = 0.0f;
        screen_.m_grass[static_cast<size_t>(c)] = &grass;
    }
}

// Eight places lie in one row, 126 units apart: the six kinds first, then undo and redo. The kinds
// run from -441 to 189, undo is at 325 and redo at 451, where the extra 10 units set the last two
// apart.
void BuildPalette(engine::Runtime& runtime_, engine::GameObject& column_, EditorScreen& screen_) {
    const engine::Handle<EditorScreen> self(&screen_);
    constexpr float kStep = kPaletteSize + 14.0f;
    const float left = -kStep * 3.5f;
    for (size_t k = 0; k < kKinds.size(); ++k) {
        const EditKind kind = kKinds[k].m_kind;
        const float x = left + kStep * static_cast<float>(k);
        // The frame is added before its button and is 14 units larger in all, so 7 units of it
        // show on each side. It takes no pointer events, which leaves presses to the button.
        engine::Image& ring = AddPanel(runtime_, column_, std::string("Chosen") + kKinds[k].m_name,
                                       {0.5f, 1.0f}, {kPaletteSize + 14.0f, kPaletteSize + 14.0f},
                                       {x, -Places().m_palette}, kChosen);
        ring.m_cornerRadius = 34.0f;
        ring.m_raycastTarget = false;
        screen_.m_palette[k] = &ring;
        engine::Button& button =
            AddButton(runtime_, column_, std::string("Kind") + static_cast<char>(kind),
                      {0.5f, 1.0f}, {kPaletteSize, kPaletteSize}, {x, -Places().m_palette},
                      ui::kPanel, "", kKinds[k].m_art, [self, kind] {
                          if (EditorScreen* s = self.Get()) {
                              s->Choose(kind);
                          }
                      });
        if (engine::Transform* icon = button.GetGameObject().GetTransform().Find("Icon")) {
            icon->GetGameObject().GetComponent<engine::RectTransform>()->Stretch(10, 10, 10, 10);
        }
    }
    const float undoX = left + kStep * 6.0f + 10.0f;
    screen_.m_undo =
        &AddButton(runtime_, column_, "Undo", {0.5f, 1.0f}, {kPaletteSize, kPaletteSize},
                   {undoX, -Places().m_palette}, ui::kSlate, "", "art/menu/icon_undo.svg", [self] {
                       if (EditorScreen* s = self.Get()) {
                           s->Undo();
                       }
                   });
    screen_.m_redo = &AddButton(runtime_, column_, "Redo", {0.5f, 1.0f},
                                {kPaletteSize, kPaletteSize}, {undoX + kStep, -Places().m_palette},
                                ui::kSlate, "", "art/menu/icon_redo.svg", [self] {
                                    if (EditorScreen* s = self.Get()) {
                                        s->Redo();
                                    }
                                });
}

// A button's text sits two levels down, in an object named Label inside another of the same name.
// The result is null if either is missing, as it may be for a button without a caption, so callers
// have to check it.
engine::Text* LabelOf(engine::Button& button_) {
    engine::Transform* rect = button_.GetGameObject().GetTransform().Find("Label");
    engine::Transform* label = rect != nullptr ? rect->Find("Label") : nullptr;
    return label != nullptr ? label->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

// One of the four actions at the foot of the screen, two by two.
engine::Button& ActionButton(engine::Runtime& runtime_, engine::GameObject& column_,
                             const std::string& name_, int place_, engine::Color color_,
                             const std::string& label_, const std::string& icon_,
                             std::function<void()> onClick_) {
    // Places 0 and 1 are the upper row, left and right, and 2 and 3 the lower one. Place 2, for
    // example, is at x -265 in the second row.
    const float x = place_ % 2 == 0 ? -265.0f : 265.0f;
    const float y = Places().m_actions[place_ / 2];
    engine::Button& button =
        AddWideButton(runtime_, column_, name_, {0.5f, 1.0f}, {520.0f, kActionHeight}, {x, -y},
                      color_, label_, icon_, std::move(onClick_));
    if (engine::Text* label = LabelOf(button)) {
        label->m_fontSize = 42.0f;
    }
    return button;
}

void BuildActions(engine::Runtime& runtime_, engine::GameObject& column_, EditorScreen& screen_) {
    const engine::Handle<EditorScreen> self(&screen_);
    // Turns a member function without arguments into a click handler that first checks that the
    // screen still exists. Test needs to be told which trial to run, so its two buttons have
    // handlers of their own.
    auto on = [self](void (EditorScreen::*action_)()) {
        return [self, action_] {
            if (EditorScreen* s = self.Get()) {
                (s->*action_)();
            }
        };
    };
    const Layout& l = Places();
    engine::GameObject& statusRect = AddRect(runtime_, column_, "Status", {0.5f, 1.0f},
                                             {900.0f, 50.0f * l.m_scale}, {30.0f, -l.m_status});
    engine::Text& status = AddLabel(runtime_, statusRect, "", 36.0f, ui::kText,
                                    engine::TextAlign::MiddleCenter, false);
    status.m_wrap = false;
    status.m_minFontSize = 24.0f;
    screen_.m_status = &status;
    // The status line is shifted 30 units to the right and begins at -420. The spinner ends at
    // -442, so the two do not overlap.
    auto& spinner =
        *AddRect(runtime_, column_, "Spinner", {0.5f, 1.0f}, {56.0f, 56.0f}, {-470.0f, -l.m_status})
             .AddComponent<engine::Image>();
    spinner.SetSprite(engine::MakeSprite("art/icon_snowflake.svg"));
    spinner.m_preserveAspect = true;
    spinner.m_raycastTarget = false;
    screen_.m_spinner = &spinner;

    engine::GameObject& codeRect = AddRect(runtime_, column_, "Code", {0.5f, 1.0f},
                                           {820.0f, 80.0f * l.m_scale}, {-70.0f, -l.m_code});
    engine::Text& code =
        AddLabel(runtime_, codeRect, "", 34.0f, ui::kText, engine::TextAlign::MiddleCenter, true);
    // The code is shown plainly, as it has to be read, on at most two lines, and shrinks to 20
    // units before anything is cut.
    code.m_richText = false;
    code.m_minFontSize = 20.0f;
    code.m_maxLines = 2;
    screen_.m_code = &code;
    screen_.m_copy = &AddButton(runtime_, column_, "CopyCode", {0.5f, 1.0f}, {110.0f, 80.0f},
                                {440.0f, -l.m_code}, ui::kTeal, "", "art/menu/icon_copy.svg",
                                on(&EditorScreen::CopyCode));

    screen_.m_test = &ActionButton(runtime_, column_, "Test", 0, ui::kWarm, T("editor.test"),
                                   "art/icon_play.svg", [self] {
                                       if (EditorScreen* s = self.Get()) {
                                           s->Test(EditSession::Trial::Play);
                                       }
                                   });
    engine::Button& prove =
        ActionButton(runtime_, column_, "Prove", 1, ui::kTeal, T("editor.prove"),
                     "art/icon_trophy.svg", on(&EditorScreen::Prove));
    screen_.m_prove = &prove;
    // Kept apart from the button because Refresh changes the words between prove and cancel.
    screen_.m_proveLabel = LabelOf(prove);
    screen_.m_watch =
        &ActionButton(runtime_, column_, "Watch", 2, ui::kBlue, T("editor.watch"), "", [self] {
            if (EditorScreen* s = self.Get()) {
                s->Test(EditSession::Trial::Watch);
            }
        });
    screen_.m_save = &ActionButton(runtime_, column_, "Save", 3, ui::kBlue, T("editor.save"),
                                   "art/menu/icon_save.svg", on(&EditorScreen::Save));
}

// Builds the list and the two panels that open from it, all hidden at first. They are children of
// the canvas rather than the column and are added after it, and the rename and delete panels come
// after the list because they are shown while it is open.
void BuildListPanels(engine::Runtime& runtime_, engine::GameObject& canvas_,
                     EditorScreen& screen_) {
    const engine::Handle<EditorScreen> self(&screen_);
    engine::GameObject& list = AddModalWash(runtime_, canvas_, "MadeList", ui::kBackdrop);
    screen_.m_list = &list;
    engine::GameObject& column =
        AddRect(runtime_, list, "Column", {0.5f, 0.5f}, {kColumnWidth, kColumnHeight});
    AddTextRect(runtime_, column, "Title", {0.5f, 1.0f}, {700.0f, 140.0f}, {0.0f, -85.0f},
                T("editor.list_title"), ui::kMenuTitleSize, kTitleColor, true);
    engine::Button& back =
        AddRoundButton(runtime_, column, "Back", {0.0f, 1.0f}, 120.0f, {100.0f, -85.0f}, ui::kSlate,
                       "art/menu/icon_back.svg", "", kTitleColor, [self] {
                           if (EditorScreen* s = self.Get()) {
                               s->ShowList(false);
                           }
                       });
    back.m_cancel = true;
    engine::GameObject& viewport =
        AddRect(runtime_, column, "List", {0.5f, 0.5f}, {kColumnWidth, 1700.0f}, {0.0f, -90.0f});
    auto& scroll = *viewport.AddComponent<engine::ScrollRect>();
    engine::GameObject& content = runtime_.CreateObject("Content");
    content.GetTransform().SetParent(&viewport.GetTransform(), false);
    auto& contentRect = *content.AddComponent<engine::RectTransform>();
    // Anchored along the viewport's upper edge with its pivot at the top, the content grows
    // downwards as RebuildList makes it taller. The height of 200 stands until the first rebuild.
    contentRect.m_anchorMin = {0.0f, 1.0f};
    contentRect.m_anchorMax = {1.0f, 1.0f};
    contentRect.m_pivot = {0.5f, 1.0f};
    contentRect.m_sizeDelta = {0.0f, 200.0f};
    scroll.m_content = &contentRect;
    screen_.m_listContent = &content;
    list.SetActive(false);

    // Renaming, with the game's own text field and the system's keyboard.
    engine::GameObject& rename = AddModalWash(runtime_, canvas_, "RenamePanel");
    screen_.m_rename = &rename;
    engine::GameObject& card = AddMenuCard(runtime_, rename, "Card", {900.0f, 620.0f}, {0.0f, 0.0f},
                                           T("editor.rename_title"));
    engine::InputField& field =
        AddInputField(runtime_, card, "NameField", {0.5f, 1.0f}, {780.0f, 130.0f}, {0.0f, -260.0f},
                      T("editor.rename_placeholder"), kNameLimit);
    field.m_textComponent->m_richText = false;
    screen_.m_renameField = &field;
    // Makes the handler for both buttons, which differ in whether the text is kept. An empty field
    // keeps the old name, and the panel closes all the same.
    auto finishRename = [self](bool keep_) {
        return [self, keep_] {
            EditorScreen* s = self.Get();
            if (s == nullptr) {
                return;
            }
            engine::InputField* f = s->m_renameField.Get();
            if (keep_ && f != nullptr && !f->GetText().empty()) {
                lf::MadeLevels::Rename(s->m_renaming, f->GetText());
                // If the renamed level is the one on the board, the session's copy of the name
                // changes too. Otherwise the title would show the old name, and the next Save
                // would write it back to the list.
                if (s->Session().m_saved == s->m_renaming) {
                    s->Session().m_name = f->GetText();
                }
            }
            // The place is cleared only after the rename has used it. The rebuilt list and the
            // refreshed title then show the result.
            s->m_renaming = -1;
            SetShown(s->m_rename, false);
            s->RebuildList();
            s->Refresh();
        };
    };
    engine::Button& keepName = AddWideButton(
        runtime_, card, "Keep", {0.5f, 0.0f}, {360.0f, ui::kWideHeight}, {195.0f, 120.0f},
        ui::kBlue, T("editor.rename_keep"), "art/menu/icon_check.svg", finishRename(true));
    keepName.m_default = true;
    engine::Button& leave = AddWideButton(
        runtime_, card, "Leave", {0.5f, 0.0f}, {360.0f, ui::kWideHeight}, {-195.0f, 120.0f},
        ui::kSlate, T("editor.back"), "art/menu/icon_back.svg", finishRename(false));
    leave.m_cancel = true;
    rename.SetActive(false);

    engine::GameObject& confirm = AddModalWash(runtime_, canvas_, "DeleteConfirm");
    screen_.m_confirm = &confirm;
    engine::GameObject& confirmCard = AddMenuCard(runtime_, confirm, "Card", {900.0f, 620.0f},
                                                  {0.0f, 0.0f}, T("editor.delete_title"));
    screen_.m_confirmLine =
        &AddTextRect(runtime_, confirmCard, "Line", {0.5f, 1.0f}, {780.0f, 160.0f}, {0.0f, -270.0f},
                     "", 44.0f, ui::kSubText, false);
    engine::Button& stay = AddWideButton(runtime_, confirmCard, "Keep", {0.5f, 0.0f},
                                         {360.0f, ui::kWideHeight}, {-195.0f, 120.0f}, ui::kBlue,
                                         T("editor.delete_no"), "art/menu/icon_back.svg", [self] {
                                             if (EditorScreen* s = self.Get()) {
                                                 s->m_deleting = -1;
                                                 SetShown(s->m_confirm, false);
                                             }
                                         });
    stay.m_cancel = true;
    // The focus starts on the button that keeps the level, so a confirm pressed at once deletes
    // nothing.
    stay.m_firstFocus = true;
    AddWideButton(runtime_, confirmCard, "Delete", {0.5f, 0.0f}, {360.0f, ui::kWideHeight},
                  {195.0f, 120.0f}, ui::kRed, T("editor.delete_yes"), "art/icon_close.svg", [self] {
                      EditorScreen* s = self.Get();
                      if (s == nullptr) {
                          return;
                      }
                      EditSession& session = s->Session();
                      const int gone = s->m_deleting;
                      lf::MadeLevels::Delete(gone);
                      // The level being edited stays on the board, no longer kept.
                      if (session.m_saved == gone) {
                          session.m_saved = -1;
                          session.m_name.clear();
                      } else if (session.m_saved > gone) {
                          --session.m_saved;
                      }
                      s->m_deleting = -1;
                      SetShown(s->m_confirm, false);
                      s->RebuildList();
                      s->Refresh();
                  });
    confirm.SetActive(false);
}

// Shows the editor's row when it is open to the player, and makes room for it in the list.
class MakeEntry : public engine::Component {
public:
    static constexpr int kOpensAfter = 3;  // the level whose win opens the editor
    // The row it shows and hides. The component itself is on the list's content, so hiding the row
    // does not switch it off along with it.
    engine::Handle<engine::GameObject> m_row;
    engine::Handle<lf::LevelSelect> m_select;
    engine::Handle<engine::RectTransform> m_content;
    float m_step = 0.0f;
    float m_height = 0.0f;  // the list's own, without the row

    // Runs the check once at the start, so the row and the list's height are right without waiting
    // for the first regular update.
    void Start() override { Update(); }
    void Update() override {
        const lf::LevelSelect* select = m_select.Get();
        // Needs the win of the level set by kOpensAfter and the list in its normal mode; in
        // science mode the row goes away and the list shrinks again.
        const bool shown =
            lf::Progress::LevelWon(kOpensAfter) && select != nullptr && !select->m_scienceMode;
        if (engine::GameObject* row = m_row.Get(); row != nullptr && row->ActiveSelf() != shown) {
            row->SetActive(shown);
        }
        if (engine::RectTransform* content = m_content.Get()) {
            // Set from the stored height each time instead of being added to, so repeated updates
            // do not make the list grow: a height of 2000 and a step of 180 give 2180 in every
            // frame with the row shown.
            content->m_sizeDelta.y = m_height + (shown ? m_step : 0.0f);
        }
    }
};

}  // namespace

// Adds the button that opens the editor to the level list, with the component that watches whether
// it may be seen. The content's height is read here as the height without the row, so the caller
// has to set it before this call, and a later change to it would be overwritten by MakeEntry.
void AddMakeEntry(engine::Runtime& runtime_, engine::GameObject& content_, lf::LevelSelect& select_,
                  float y_, engine::Vec2 size_, float step_) {
    engine::Button& make = AddWideButton(
        runtime_, content_, "Make", {0.5f, 1.0f}, size_, {0.0f, y_}, ui::kWarm, T("editor.make"),
        "art/menu/icon_pencil.svg",
        [] { lf::LevelManager::EnterLevel(lf::SceneNames::Current(lf::SceneNames::kEditor)); });
    auto& entry = *content_.AddComponent<MakeEntry>();
    entry.m_row = &make.GetGameObject();
    entry.m_select = &select_;
    entry.m_content = content_.GetComponent<engine::RectTransform>();
    entry.m_step = step_;
    entry.m_height = entry.m_content ? entry.m_content->m_sizeDelta.y : 0.0f;
    make.GetGameObject().SetActive(lf::Progress::LevelWon(MakeEntry::kOpensAfter));
}

void BuildEditorScene(engine::Runtime& runtime_) {
    EditSession& session = EditSession::Instance();
    // Back from a try-out: the store as it was, the board as it was left.
    session.EndTrial();
    AddSceneBasics(runtime_, HowToPlayStartingPages(), true);
    AddAudioManagers(runtime_, kMenuTrack);

    // The picture comes first, then the dimming layer, then the column with the controls, and last
    // the panels from BuildListPanels. The first two let pointer events through.
    engine::GameObject& canvas = AddCanvas(runtime_, "EditorCanvas", 0);
    auto& screen = *runtime_.CreateObject("Editor").AddComponent<EditorScreen>();

    // The season's picture behind the whole screen, as the level will show it.
    engine::GameObject& backObject = AddRect(runtime_, canvas, "Backdrop", {0.5f, 0.5f}, {});
    backObject.GetComponent<engine::RectTransform>()->Stretch();
    auto& backdrop = *backObject.AddComponent<engine::Image>();
    backdrop.m_cornerRadius = 0.0f;
    backdrop.m_raycastTarget = false;
    backdrop.m_preserveAspect = false;
    screen.m_backdrop = &backdrop;
    engine::GameObject& dim = AddRect(runtime_, canvas, "Dim", {0.5f, 0.5f}, {});
    dim.GetComponent<engine::RectTransform>()->Stretch();
    auto& dimImage = *dim.AddComponent<engine::Image>();
    dimImage.m_color = ui::kWash;
    dimImage.m_cornerRadius = 0.0f;
    dimImage.m_raycastTarget = false;

    engine::GameObject& column =
        AddRect(runtime_, canvas, "Column", {0.5f, 0.5f}, {kColumnWidth, kColumnHeight});
    engine::Text& title = AddTextRect(runtime_, column, "Title", {0.5f, 1.0f}, {640.0f, 130.0f},
                                      {0.0f, -kHeader * 0.5f - 10.0f}, T("editor.title"),
                                      ui::kMenuTitleSize - 8.0f, kTitleColor, true);
    // The title shows the level's name, which the player can type, so it is not read as markup. It
    // stays on one line between the two round buttons and shrinks to 40 units.
    title.m_richText = false;
    title.m_wrap = false;
    title.m_minFontSize = 40.0f;
    screen.m_title = &title;
    engine::Button& back = AddRoundButton(runtime_, column, "Back", {0.0f, 1.0f}, 120.0f,
                                          {100.0f, -kHeader * 0.5f - 10.0f}, ui::kSlate,
                                          "art/menu/icon_back.svg", "", kTitleColor, [] {
                                              // Stops a running search before the scene is left.
                                              EditSession::Instance().m_run.Cancel();
                                              lf::LevelManager::EnterLevelList();
                                          });
    back.m_cancel = true;
    const engine::Handle<EditorScreen> self(&screen);
    AddRoundButton(runtime_, column, "Levels", {1.0f, 1.0f}, 120.0f,
                   {-100.0f, -kHeader * 0.5f - 10.0f}, ui::kTeal, "art/menu/icon_list.svg", "",
                   kTitleColor, [self] {
                       if (EditorScreen* s = self.Get()) {
                           s->ShowList(true);
                       }
                   });

    BuildBoard(runtime_, column, screen);
    engine::GameObject& ruleRect =
        AddRect(runtime_, column, "Rule", {0.5f, 1.0f}, {1000.0f, 60.0f * Places().m_scale},
                {0.0f, -Places().m_rule});
    engine::Text& rule =
        AddLabel(runtime_, ruleRect, "", 34.0f, kRuleGood, engine::TextAlign::MiddleCenter, true);
    rule.m_richText = false;
    rule.m_wrap = false;
    rule.m_minFontSize = 20.0f;
    screen.m_rule = &rule;
    BuildPalette(runtime_, column, screen);
    AddSteppers(runtime_, column, screen);
    BuildActions(runtime_, column, screen);
    BuildListPanels(runtime_, canvas, screen);
    // Comes after all the builders: it gives the cells their places, hides the rows not in use,
    // and fills in the texts that were created empty.
    screen.Refresh();
}

// Does nothing unless the session has an active trial, so a normal play of the level scene is not
// touched. For a trial it attaches a driver with the session's source and replaces the reload step
// of the level's end, if the scene has one.
void AddEditorTrial(engine::Runtime& runtime_, const PlayParts& play_) {
    EditSession& session = EditSession::Instance();
    if (session.ActiveTrial() == EditSession::Trial::None) {
        return;
    }
    lf::AttachDriver(runtime_, session.NewTrialSource());
    // The win panel's way on leads back to the editor, not into the story.
    if (lf::LevelEndFlow* end = play_.m_levelEnd) {
        // The look is noted now, while the scene is built, to tell the two ways out of the win
        // panel apart. If the current level has changed by then, the player chose to go on: a move
        // from 7 to 8 is set back to 7 and the level is left. If it is still 7, the player wants
        // another go and the level restarts.
        const int look = lf::Globals::CurrentLevel;
        end->m_reloadLevel = [look] {
            if (lf::Globals::CurrentLevel != look) {
                lf::Globals::CurrentLevel = look;
                lf::LevelManager::EnterMenuScene(false);
            } else {
                lf::LevelManager::ResetLevel();
            }
        };
    }
}

}  // namespace scenes
