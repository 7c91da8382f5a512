// The text size as the scenes build it: the settings row, the system's wish, and every screen
// laid out again at each size in the window shapes players use.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiTree.h"
#include "lumenfold/config/PlayOptions.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/play/LevelEndFlow.h"
#include "lumenfold/shop/CurrencyCount.h"
#include "lumenfold/shop/ShopItem.h"
#include "support/GameSceneFixture.h"

namespace {

bool Overlap(const engine::Rect& a_, const engine::Rect& b_) {
    // A shared edge (or a pixel of rounding) is no overlap.
    constexpr float kSlack = 1.0f;
    return a_.x + kSlack < b_.x + b_.width && b_.x + kSlack < a_.x + a_.width &&
           a_.y + kSlack < b_.y + b_.height && b_.y + kSlack < a_.y + a_.height;
}

std::string PathOf(const engine::GameObject& object_) {
    std::string path = object_.Name();
    for (const engine::Transform* t = object_.GetTransform().Parent(); t != nullptr;
         t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

std::string Describe(const engine::Rect& r_) {
    std::ostringstream out;
    out << r_.width << " x " << r_.height << " at " << r_.x << ", " << r_.y;
    return out.str();
}

// Where each line's words of text_ are drawn, in window pixels.
std::vector<engine::Rect> InkOf(const engine::Text& text_, const engine::UiPlacement& place_) {
    const engine::Rect box = place_.WindowRect();
    const engine::FontMetrics& metrics = text_.Metrics();
    std::vector<engine::Rect> ink;
    for (const engine::PlacedGlyphRun& run : text_.LayoutFor(place_).m_runs) {
        if (run.m_width > 0.0f) {
            ink.push_back({box.x + run.m_x, box.y + run.m_baselineY - metrics.Ascent(run.m_size),
                           run.m_width, metrics.LineHeight(run.m_size)});
        }
    }
    return ink;
}

std::string Utf8(const std::u32string& text_) {
    std::string out;
    for (const char32_t c : text_) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The word a line of plain text_ begins inside of, where its box is too narrow for it; empty
// when every line starts at a word.
std::string BrokenWord(const engine::Text& text_, const engine::UiPlacement& place_) {
    const std::string& source = text_.GetText();
    if (source.find('<') != std::string::npos) {
        return {};  // markup: the runs are not the text as written
    }
    size_t at = 0;
    float baseline = 0.0f;
    bool first = true;
    for (const engine::PlacedGlyphRun& run : text_.LayoutFor(place_).m_runs) {
        const std::string words = Utf8(run.m_text);
        const size_t found = words.empty() ? std::string::npos : source.find(words, at);
        if (found == std::string::npos) {
            continue;
        }
        const bool newLine = !first && run.m_baselineY != baseline;
        if (newLine && found == at && at > 0 && source[at - 1] != ' ' && source[at - 1] != '\n' &&
            source[at - 1] != '-') {
            const size_t start = source.find_last_of(" \n", at - 1);
            return source.substr(
                start == std::string::npos ? 0 : start + 1,
                source.find_first_of(" \n", at) - (start == std::string::npos ? 0 : start + 1));
        }
        at = found + words.size();
        baseline = run.m_baselineY;
        first = false;
    }
    return {};
}

// What a player reads or presses in object_, in window pixels: a button's whole rect, a text's
// words; nothing for the rest.
std::vector<engine::Rect> ControlExtent(const engine::GameObject& object_) {
    if (object_.GetComponent<engine::Button>() != nullptr) {
        return {object_.GetComponent<engine::RectTransform>()->WindowRect()};
    }
    const auto* text = object_.GetComponentInChildren<engine::Text>();
    if (text == nullptr || !text->Enabled() || text->GetText().empty() ||
        (&text->GetGameObject() != &object_ &&
         text->GetGameObject().GetTransform().Parent() != &object_.GetTransform())) {
        return {};
    }
    std::vector<engine::Rect> ink =
        InkOf(*text, engine::RectTransform::PlacementOf(text->GetGameObject()));
    // A viewport shows only the lines scrolled into it.
    if (object_.GetComponent<engine::ScrollRect>() != nullptr) {
        const engine::Rect view = object_.GetComponent<engine::RectTransform>()->WindowRect();
        std::vector<engine::Rect> seen;
        for (const engine::Rect& line : ink) {
            const float top = std::max(line.y, view.y);
            const float bottom = std::min(line.y + line.height, view.y + view.height);
            if (bottom > top) {
                seen.push_back({line.x, top, line.width, bottom - top});
            }
        }
        return seen;
    }
    return ink;
}

// Walks what is on screen and notes each text that spills out of its box, each one the window
// cuts off, and each pair of sibling controls that overlap.
class LayoutFaults : public engine::UiVisitor {
public:
    explicit LayoutFaults(engine::Rect window_) : m_window(window_) {}

    void Enter(const engine::GameObject& object_, const engine::UiPlacement& place_,
               const engine::UiClip& clip_) override {
        const engine::Rect box = place_.WindowRect();
        if (const auto* text = object_.GetComponent<engine::Text>();
            text != nullptr && text->Enabled() && !text->GetText().empty()) {
            // The words as drawn, against the box; half a pixel for rounding.
            for (const engine::Rect& line : InkOf(*text, place_)) {
                if (line.x < box.x - 0.5f || line.y < box.y - 0.5f ||
                    line.x + line.width > box.x + box.width + 0.5f ||
                    line.y + line.height > box.y + box.height + 0.5f) {
                    Note(object_, "\"" + text->GetText() + "\" has a line of " + Describe(line) +
                                      " out of its box of " + Describe(box));
                    break;
                }
            }
            if (const std::string word = BrokenWord(*text, place_); !word.empty()) {
                Note(object_, "\"" + text->GetText() + "\" breaks \"" + word +
                                  "\" across lines in its box of " + Describe(box));
            }
            // Inside a viewport it may scroll into view; elsewhere it has to be on screen.
            if (!clip_.m_on && (box.x < m_window.x - 0.5f || box.y < m_window.y - 0.5f ||
                                box.x + box.width > m_window.width + 0.5f ||
                                box.y + box.height > m_window.height + 0.5f)) {
                Note(object_,
                     "\"" + text->GetText() + "\" is cut off by the window at " + Describe(box));
            }
        }
        std::vector<std::pair<const engine::GameObject*, std::vector<engine::Rect>>> controls;
        for (const engine::Transform* child : object_.GetTransform().Children()) {
            const engine::GameObject& c = child->GetGameObject();
            if (!c.ActiveSelf() || c.IsBeingDestroyed() ||
                c.GetComponent<engine::RectTransform>() == nullptr ||
                c.GetComponent<engine::Canvas>() != nullptr) {
                continue;
            }
            if (std::vector<engine::Rect> extent = ControlExtent(c); !extent.empty()) {
                controls.emplace_back(&c, std::move(extent));
            }
        }
        for (size_t a = 0; a < controls.size(); ++a) {
            for (size_t b = a + 1; b < controls.size(); ++b) {
                const auto& [oa, ra] = controls[a];
                const auto& [ob, rb] = controls[b];
                for (const engine::Rect& x : ra) {
                    const auto hit =
                        std::find_if(rb.begin(), rb.end(),
                                     [&x](const engine::Rect& y_) { return Overlap(x, y_); });
                    if (hit != rb.end()) {
                        Note(*oa, "overlaps " + ob->Name() + ": " + Describe(x) + " and " +
                                      Describe(*hit));
                        break;
                    }
                }
            }
        }
    }

    const std::vector<std::string>& Faults() const { return m_faults; }

private:
    void Note(const engine::GameObject& object_, const std::string& what_) {
        m_faults.push_back(PathOf(object_) + ": " + what_);
    }

    engine::Rect m_window;
    std::vector<std::string> m_faults;
};

class TextSizeTest : public testsupport::GameSceneTest {
public:
    using GameSceneTest::Anywhere;
    using GameSceneTest::LoadLevel;
    using GameSceneTest::PressKey;
    using GameSceneTest::Rt;
    using GameSceneTest::Tick;

    // Each fault on its own line; empty when there is none.
    std::string Faults() {
        Tick();  // the layout pass of the frame that shows it
        const engine::Rect window{0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                                  static_cast<float>(engine::Screen::Height())};
        LayoutFaults faults(window);
        const engine::UiTree tree(Rt());
        for (const engine::Canvas* canvas : tree.Canvases()) {
            tree.Walk(*canvas, faults);
        }
        std::string all;
        for (const std::string& fault : faults.Faults()) {
            all += "\n  " + fault;
        }
        return all;
    }

    void LoadMenu() {
        Rt().LoadSceneNow(Rt().SceneIndex("LF_MainMenu"));
        Tick(kTicksPerSecond);
    }
    void LoadScene(const char* name_) {
        Rt().LoadSceneNow(Rt().SceneIndex(name_));
        Tick(kTicksPerSecond * 3);
    }
    // The shown button named name_ below one named parent_ (a panel may share its opener's
    // name).
    void PressNamed(const std::string& parent_, const std::string& name_) {
        engine::Button* button = nullptr;
        for (const auto& object : Rt().Objects()) {
            if (!object || object->IsBeingDestroyed() || object->Name() != name_ ||
                !object->ActiveInHierarchy()) {
                continue;
            }
            for (const engine::Transform* t = object->GetTransform().Parent();
                 t != nullptr && button == nullptr; t = t->Parent()) {
                if (t->GetGameObject().Name() == parent_) {
                    button = object->GetComponent<engine::Button>();
                }
            }
            if (button != nullptr) {
                break;
            }
        }
        ASSERT_NE(button, nullptr) << parent_ << "/" << name_;
        button->Click();
        Tick(kTicksPerSecond);
    }
    // Every part of the links card shown: the other games, the maker's pages, the rate button.
    void OfferEveryLink() {
        const auto file = engine::DataFile::Parse(
            "[social]\nfacebook = \"https://example.org/herd\"\n"
            "twitter = \"https://example.org/bird\"\nwebsite = \"https://example.org/\"\n"
            "[apps.5]\npage = \"https://lumenfold.example.org/\"\n"
            "[apps.2]\nios = \"https://apps.example.org/two\"\n"
            "[apps.3]\nios = \"https://apps.example.org/three\"\n"
            "[apps.4]\nios = \"https://apps.example.org/four\"\n"
            "[apps.6]\nios = \"https://apps.example.org/six\"\n",
            "links.toml");
        ASSERT_TRUE(file.has_value());
        Rt().FindObjectOfType<lf::ExternalLinks>()->Configure(*file);
        Tick();
    }
    // An endless run as the menu's Endless button starts it, past its opening story.
    void EnterEndless() {
        lf::LevelManager::EnterLevel("LF_Endless");
        Tick(3);
    }
    void EndEndlessRun() {
        EnterEndless();
        for (int i = 0; i < 40 && lf::GameManager::CurrentState() == lf::GameState::NOTSTARTED;
             ++i) {
            PressKey(engine::Key::Return);
            Tick(20);
        }
        ASSERT_EQ(lf::GameManager::CurrentState(), lf::GameState::GAME);
        // As play does when a run's last move is lost.
        Rt().FindByName("GameCanvas")->GetComponent<lf::LevelEndFlow>()->EndGame(false);
        Tick(kTicksPerSecond * 2);
        ASSERT_NE(Anywhere("EndScreen", "EndlessEnd"), nullptr);
        ASSERT_TRUE(Anywhere("EndScreen", "EndlessEnd")->ActiveInHierarchy());
    }
    void EndLevel(bool won_) {
        LoadLevel(1);
        ASSERT_TRUE(TickUntil([] { return Aiming(); }));
        Manager()->EndGame(won_);
        Tick(kTicksPerSecond * 2);
        ASSERT_TRUE(HudPart({"EndScreen", won_ ? "WinPanel" : "LosePanel"})->ActiveInHierarchy());
    }
};

struct Screen {
    const char* m_name;
    std::function<void(TextSizeTest&)> m_open;
};

// Each screen as a player reaches it.
const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"title", [](TextSizeTest& t_) { t_.LoadMenu(); }},
        {"level list",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Play");
         }},
        {"settings",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Settings");
         }},
        {"how to play",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             lf::SettingsMenu::Instance->ActivateHowToPlay(false);
             t_.Tick(engine::Time::kTicksPerSecond);
         }},
        {"shop",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Shop");
         }},
        {"scores",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Scores");
         }},
        {"world scores",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Scores");
             t_.PressNamed("HighScoreManager", "GlobalButton");
         }},
        {"today's table",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Scores");
             t_.PressNamed("HighScoreManager", "GlobalButton");
             t_.PressNamed("DaySwitch", "Today");
         }},
        {"accessibility",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Settings");
             t_.PressNamed("SettingsMenu", "Access");
         }},
        {"credits",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Settings");
             t_.PressNamed("SettingsMenu", "Credits");
         }},
        {"links",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.OfferEveryLink();
             t_.PressNamed("MainPanel", "Settings");
             t_.PressNamed("SettingsMenu", "Links");
         }},
        {"clear all data",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Settings");
             t_.PressNamed("SettingsMenu", "ClearData");
         }},
        {"quit",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressKey(engine::Key::Escape);
             t_.Tick();
         }},
        {"enter a code",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Play");
             t_.PressNamed("LevelSelect", "EnterCode");
         }},
        {"a code refused",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Play");
             t_.PressNamed("LevelSelect", "EnterCode");
             t_.Anywhere("CodeEntry", "CodeField")
                 ->GetComponent<engine::InputField>()
                 ->SetText("NOT-A-CODE");
             t_.PressNamed("CodeEntry", "Play");
         }},
        {"article",
         [](TextSizeTest& t_) {
             t_.LoadMenu();
             t_.PressNamed("MainPanel", "Shop");
             lf::ShopItem* item = t_.Rt().FindObjectOfType<lf::ShopItem>();
             ASSERT_NE(item, nullptr);
             lf::CurrencyCount::SetCurrencyCount(item->m_cost);  // just enough to buy it
             item->GetGameObject().GetComponentInChildren<engine::Button>()->Click();
             t_.Tick(engine::Time::kTicksPerSecond);
             ASSERT_TRUE(t_.Anywhere("ScienceCanvas", "ArticleDisplay")->ActiveInHierarchy());
         }},
        {"name entry", [](TextSizeTest& t_) { t_.LoadScene("LF_NameEntry"); }},
        {"story card",
         [](TextSizeTest& t_) {
             lf::Globals::CurrentLevel = 2;
             t_.LoadScene("LF_GameScene");
         }},
        {"level",
         [](TextSizeTest& t_) {
             t_.LoadLevel(1);
             t_.Tick(engine::Time::kTicksPerSecond);
         }},
        {"pause",
         [](TextSizeTest& t_) {
             t_.LoadLevel(1);
             t_.PressNamed("TopBar", "Pause");
         }},
        {"endless story card", [](TextSizeTest& t_) { t_.EnterEndless(); }},
        {"endless run's end", [](TextSizeTest& t_) { t_.EndEndlessRun(); }},
        {"win panel", [](TextSizeTest& t_) { t_.EndLevel(true); }},
        {"loss panel", [](TextSizeTest& t_) { t_.EndLevel(false); }},
    };
    return screens;
}

struct Shape {
    int m_width;
    int m_height;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 1920}, {820, 1180}, {1600, 900}};

// Every text sits inside its box, on screen, whole words to a line, and no two controls side by
// side overlap, on every screen at every size the player can choose, in phone, tablet and
// landscape windows.
TEST_F(TextSizeTest, EveryScreenFitsItsTextsAtEverySizeAndShape) {
    for (const int size : lf::PlayOptions::kTextSizes) {
        for (const Shape shape : kShapes) {
            for (const Screen& screen : Screens()) {
                SCOPED_TRACE(std::string(screen.m_name) + " at " + std::to_string(size) + " % in " +
                             std::to_string(shape.m_width) + " x " +
                             std::to_string(shape.m_height));
                // A fresh start for each: the kept menus carry no panel over from the last.
                TearDown();
                SetUp();
                lf::PlayOptions::SetTextSize(size);
                engine::Screen::SetSize(shape.m_width, shape.m_height);
                screen.m_open(*this);
                ASSERT_FLOAT_EQ(engine::Text::SizeScale(), static_cast<float>(size) / 100.0f);
                const std::string faults = Faults();
                EXPECT_TRUE(faults.empty()) << faults;
            }
        }
    }
}

// The settings row steps through the sizes by key, pad and touch alike; the open panel and
// every other text take the new size at once, the choice is kept, and clearing all data takes
// it back to what the system asks for.
TEST_F(TextSizeTest, TheSettingsRowStepsTheSizeAndEveryTextFollowsAtOnce) {
    engine::Application::SetPrefersTextSize(130);  // a browser set a little large
    LoadLevel(1);
    EXPECT_EQ(lf::PlayOptions::TextSize(), 125) << "the system's wish, to the choice below it";
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), 1.25f);
    engine::GameObject* row = AccessRow("TextSize");
    ASSERT_NE(row, nullptr);
    engine::Text* label = row->GetComponentInChildren<engine::Text>(true);
    // The play screen's hint under the panel: another screen's text.
    engine::GameObject* movesObject = HudPart({"LaunchHint"});
    ASSERT_NE(movesObject, nullptr);
    const engine::Text* moves = movesObject->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(label->GetText(), "Text size: 125\u00A0%");
    // The size it is set at, in reference units, whatever the window and animations do.
    const auto setAt = [](const engine::Text& text_) {
        return engine::Text::Scaled(text_.m_fontSize);
    };
    const float labelAt125 = setAt(*label);
    const float movesAt125 = setAt(*moves);

    for (int i = 0;
         i < 12 && engine::UiNavigation::Focused() != row->GetComponent<engine::Button>(); ++i) {
        PressKey(engine::Key::Down);
    }
    ASSERT_EQ(engine::UiNavigation::Focused(), row->GetComponent<engine::Button>());

    const struct {
        const char* m_by;
        std::function<void()> m_press;
        int m_size;
    } steps[] = {
        {"the keyboard", [this] { PressKey(engine::Key::Return); }, 150},
        {"the gamepad", [this] { PressPad(engine::GamepadButton::A); }, 100},
        {"a touch", [this, row] { Press(*row); }, 125},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.m_by);
        step.m_press();
        EXPECT_EQ(lf::PlayOptions::TextSize(), step.m_size);
        EXPECT_EQ(lf::Progress::TextSize(), step.m_size) << "kept in the store";
        EXPECT_EQ(label->GetText(), "Text size: " + std::to_string(step.m_size) + "\u00A0%");
        EXPECT_NEAR(setAt(*label), labelAt125 * static_cast<float>(step.m_size) / 125.0f, 0.01f);
        EXPECT_NEAR(setAt(*moves), movesAt125 * static_cast<float>(step.m_size) / 125.0f, 0.01f);
        // The open panel lays itself out again for the new size.
        Tick();
        const std::string faults = Faults();
        EXPECT_TRUE(faults.empty()) << faults;
    }

    // The system's wish no longer decides once the player chose.
    engine::Application::SetPrefersTextSize(150);
    EXPECT_EQ(lf::PlayOptions::TextSize(), 125);
    engine::Application::SetPrefersTextSize(130);

    Anywhere("AccessMenu", "Back")->GetComponent<engine::Button>()->Click();
    Tick();
    Anywhere("Card", "ClearData")->GetComponent<engine::Button>()->Click();
    Tick();
    Anywhere("ClearConfirm", "Clear")->GetComponent<engine::Button>()->Click();
    Tick();
    Press(*Anywhere("Card", "Access"));
    Tick();
    EXPECT_EQ(lf::Progress::TextSize(), 0);
    EXPECT_EQ(label->GetText(), "Text size: 125\u00A0%");
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), 1.25f);
    engine::Application::SetPrefersTextSize(100);
    EXPECT_EQ(lf::PlayOptions::TextSize(), 100);
}

}  // namespace
