#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/TextCase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lumenfold/menus/NameManager.h"
#include "lumenfold/scores/NameEntry.h"
#include "lumenfold/scores/ProfanityFilter.h"
#include "scenes/ScoresScene.h"
#include "support/GameFixture.h"

namespace {

using lf::NameEntry;
using lf::NameManager;
using lf::ProfanityFilter;

// The tests compare these with the whole text on screen, so a change of wording in the filter must
// be made here too.
const char* const kSymbols = "Your name cannot contain numbers or symbols";
const char* const kBad = "Your name cannot contain bad words";
const char* const kOkay = "Name is okay!";
const char* const kHero = "Such a name is only reserved for a true hero!";
const char* const kUnnamed = "Do not mention \"He-Who-Must-Not-Be-Named\"!!";

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size themselves.
std::vector<std::string> ReadLines(const std::string& path_) {
    std::vector<std::string> lines;
    std::ifstream file(path_);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}

// The name screen as the game builds it.
class NameEntryTest : public testsupport::EngineTest {
protected:
    // The base class comes first because Rt() is used right after it. Scene 0 is taken to be the
    // one just registered, and the two assertions stop the set-up before a null m_entry is
    // dereferenced for the field.
    void SetUp() override {
        EngineTest::SetUp();
        Rt().RegisterScene("LF_NameEntry", [this] { scenes::BuildNameEntryScene(Rt()); });
        Rt().LoadSceneNow(0);
        Tick();
        m_entry = Rt().FindObjectOfType<NameEntry>();
        m_filter = Rt().FindObjectOfType<ProfanityFilter>();
        ASSERT_NE(m_entry, nullptr);
        ASSERT_NE(m_filter, nullptr);
        m_field = m_entry->GetGameObject().GetComponent<engine::InputField>();
    }

    // A failed ASSERT_NE returns from this helper alone. The test that called it carries on,
    // already marked as failed.
    void Press(const std::string& name_) {
        engine::GameObject* o = Rt().FindByName(name_);
        ASSERT_NE(o, nullptr) << name_;
        o->GetComponent<engine::Button>()->Click();
    }
    // This is the filter's own m_resultText, not the entry's field of the same name, where the
    // confirm question appears.
    std::string Verdict() const { return m_filter->m_resultText->GetText(); }
    engine::Color Background() const {
        return m_entry->GetGameObject().GetComponent<engine::Image>()->m_color;
    }
    bool Confirming() const { return m_entry->m_confirmation->ActiveSelf(); }

    NameEntry* m_entry = nullptr;
    ProfanityFilter* m_filter = nullptr;
    engine::InputField* m_field = nullptr;
};

TEST_F(NameEntryTest, TheFilterDecidesInItsOrder) {
    struct Case {
        const char* m_name;
        bool m_numeric;
        bool m_ok;
        const char* m_message;
    };
    const Case cases[] = {
        {"Mary", false, true, kOkay},
        {"", false, true, kOkay},
        {"Mary2", false, false, kSymbols},
        {"Mary Ann", false, false, kSymbols},
        {"Jean-Luc", false, false, kSymbols},
        {"\xCC\x88Zoe", false, false, kSymbols},       // a mark before any letter
        {"Ali\xD9\xA3", false, false, kSymbols},       // an Arabic-Indic digit is still a digit
        {"Emma\xE2\x9D\x84", false, false, kSymbols},  // a snowflake symbol
        {"shit2", false, false, kSymbols},             // symbols are told before the list
        {"VOLDEMORT", false, false, kUnnamed},
        {"Loto", false, false, kHero},
        {"ERDRICK", false, false, kHero},
        {"Supertwat", false, false, kBad},
        {"Bullshitter", false, false, kBad},
        {"Wankerino", false, false, kBad},
        {"MCSLUTFACE", false, false, kBad},
        {"Gr\xC3\x9C"
         "NDICK",
         false, true, kOkay},
        {"Shit", false, false, kBad},
        {"Hitler", false, false, kBad},
        {"Milf", false, false, kBad},     // a short entry is the whole name
        {"Milford", false, true, kOkay},  // and nothing inside one
        {"Mary2", true, true, kOkay},     // numeric_ lets digits through
        {"pi55", true, false, kBad},      // and then a list entry with digits matches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(m_filter->IsWordAppropriate(c.m_name, c.m_numeric), c.m_ok);
        EXPECT_EQ(Verdict(), c.m_message);
    }
    // The reserved names are decided at the first entry, so an empty list lets them by.
    m_filter->m_badWords.clear();
    EXPECT_TRUE(m_filter->IsWordAppropriate("Voldemort", false));
}

// However a word is disguised, it reads as the word. Invisible characters and symbols are
// told as symbols by the name entry, so they are tried with numeric_ as well.
TEST_F(NameEntryTest, DisguisedWordsAreSeenThrough) {
    struct Case {
        const char* m_name;
        const char* m_message;  // with numeric_ false; with numeric_ true it is always kBad
    };
    const Case cases[] = {
        {"f\xCD\x8Fuck", kBad},                                      // a combining grapheme joiner
        {"\xEF\xBD\x86\xEF\xBD\x95\xEF\xBD\x83\xEF\xBD\x8B", kBad},  // full-width
        {"\xEF\xBC\xB3\xEF\xBD\x88\xEF\xBD\x89\xEF\xBD\x94", kBad},  // full-width, a capital
        {"Fu\xD1\x81k", kBad},                                       // a Cyrillic es
        {"\xD0\x85\xD0\x9D\xD0\x86\xD0\xA2", kBad},  // SHIT all in Cyrillic capitals
        {"\xD1\x95h\xD1\x96t", kBad},                // Cyrillic dze and i
        {"\xCE\x97itler", kBad},                     // a Greek capital eta
        {"\xCE\x92ULLSHIT", kBad},                   // a Greek capital beta
        {"Tw\xCE\xB1t", kBad},                       // a Greek alpha
        {"F\xC3\xBC\x63k", kBad},                    // an accent, composed
        {"Fu\xCC\x88\x63k", kBad},                   // and decomposed
        {"\xF0\x9D\x90\x9F\xF0\x9D\x90\xAE\xF0\x9D\x90\x9C\xF0\x9D\x90\xA4", kBad},  // bold
        {"V\xD0\x9ELDEMORT", kUnnamed},                                  // a reserved name too
        {"f\xE2\x80\x8Buck", kSymbols},                                  // a zero-width space
        {"Sh\xC2\xADit", kSymbols},                                      // a soft hyphen
        {"Tw\xE2\x80\x8D\x61t", kSymbols},                               // a zero-width joiner
        {"\xE2\x93\x95\xE2\x93\xA4\xE2\x93\x92\xE2\x93\x9A", kSymbols},  // circled letters
        {"f u c k", kSymbols},                                           // spaced
        {"S.H.I.T", kSymbols},                                           // dotted
        {"twat_face", kSymbols},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        EXPECT_FALSE(m_filter->IsWordAppropriate(c.m_name, false));
        EXPECT_EQ(Verdict(), c.m_message);
        EXPECT_FALSE(m_filter->IsWordAppropriate(c.m_name, true));
        if (std::string(c.m_message) != kUnnamed) {
            EXPECT_EQ(Verdict(), kBad);
        }
    }
}

TEST_F(NameEntryTest, LettersOfEveryScriptCountAndCaseFollowsUnicode) {
    EXPECT_EQ(engine::ToLowerText("\xC5\x81UCJA"), "\xC5\x82ucja");          // ŁUCJA
    EXPECT_EQ(engine::ToLowerText("JOS\xC3\x89"), "jos\xC3\xA9");            // JOSÉ
    // The sigma at the end of a word lowers to a different letter from one inside it, so lowering
    // needs the whole text and cannot go character by character.
    EXPECT_EQ(engine::ToLowerText("\xCE\x9F\xCE\xA3"), "\xCE\xBF\xCF\x82");  // ΟΣ, final sigma
    EXPECT_TRUE(engine::IsLettersOnly("Zo\xC3\xAB"));                        // Zoë composed
    // A combining mark is accepted after a letter, though the filter refuses the same mark at the
    // start of a name.
    EXPECT_TRUE(engine::IsLettersOnly("Zoe\xCC\x88"));                       // and decomposed
    EXPECT_TRUE(engine::IsLettersOnly(
        "\xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE"));
    EXPECT_FALSE(engine::IsLettersOnly("\xEF\xBC\x93"));  // a full-width digit
    EXPECT_FALSE(engine::IsLettersOnly("a_b"));
    EXPECT_EQ(engine::ToUpperChar(U'\u00EB'), U'\u00CB');
}

// The word list is never fitted to these names: nothing else reads the file.
TEST_F(NameEntryTest, RealFirstNamesAllPass) {
    const std::vector<std::string> names =
        ReadLines(std::string(LUMENFOLD_SOURCE_DIR) + "/tests/data/first_names.txt");
    ASSERT_GT(names.size(), 300u);
    for (const std::string& name : names) {
        EXPECT_TRUE(m_filter->IsWordAppropriate(name, false)) << name << ": " << Verdict();
    }
}

TEST_F(NameEntryTest, TheDefaultListHasTheFormTheFilterNeeds) {
    const std::vector<std::string>& words = ProfanityFilter::DefaultWords();
    ASSERT_GT(words.size(), 1000u);
    EXPECT_EQ(m_filter->m_badWords, words);
    for (const std::string& w : words) {
        EXPECT_FALSE(w.empty());
        EXPECT_EQ(engine::ToLowerText(w), w);
    }
    // A damaged line is reported and left out, the rest still read.
    const std::string path = TempPath() + "/words.txt";
    std::ofstream(path)
        << "# words\nfine\nUPPER\nab\n\nthisoneistoolongforit\nmore words\n*abc*\n*ab*\n";
    engine::SetLogCapture(true);
    EXPECT_EQ(ProfanityFilter::ReadWordList(path),
              (std::vector<std::string>{"fine", "more words", "*abc*"}));
    EXPECT_NE(std::string(engine::CapturedLog()).find("words.txt:3"), std::string::npos);
}

// A verdict shows as a light tint of the field, so the dark name stays easy to read.
bool LightTint(engine::Color c_) {
    const float high = std::max({c_.r, c_.g, c_.b});
    const float low = std::min({c_.r, c_.g, c_.b});
    return low > 0.6f && high - low < 0.3f && high - low > 0.05f;
}

TEST_F(NameEntryTest, CheckingAsksToConfirmOrRejectsInALightTint) {
    const engine::Color idle = Background();
    m_field->SetText("Mary");
    Press("Check");
    EXPECT_EQ(m_entry->CurrentName(), "Mary");
    EXPECT_EQ(m_entry->m_resultText->GetText(), "Is Mary correct?");
    const engine::Color accepted = Background();
    EXPECT_TRUE(LightTint(accepted)) << accepted.r << " " << accepted.g << " " << accepted.b;
    EXPECT_LT(accepted.r, accepted.g);  // cool, as the palette's teal
    EXPECT_TRUE(Confirming());
    Press("No");
    EXPECT_FALSE(Confirming());
    EXPECT_EQ(Background(), idle);

    m_field->SetText("");
    Press("Check");
    EXPECT_EQ(m_entry->m_resultText->GetText(), "Is  correct?");

    m_field->SetText("Bullshitter");
    Press("Check");
    EXPECT_EQ(m_entry->CurrentName(), "");
    const engine::Color rejected = Background();
    EXPECT_TRUE(LightTint(rejected)) << rejected.r << " " << rejected.g << " " << rejected.b;
    EXPECT_GT(rejected.r, rejected.g);  // warm, as the palette's red
    EXPECT_EQ(m_field->GetText(), m_field->m_placeholder->GetText());
    EXPECT_EQ(Verdict(), kBad);
}

TEST_F(NameEntryTest, TheLastNameGivenIsTheCaribousAndEveryNameIsRegistered) {
    engine::Text& welcome = *Rt().FindByName("Welcome")->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(welcome.GetText(), "");
    for (const char* name : {"Nuka", "Siku"}) {
        m_field->SetText(name);
        Press("Check");
        Press("Yes");
        EXPECT_EQ(welcome.GetText(), std::string("Welcome to the herd, ") + name + "!");
    }
    EXPECT_EQ(NameManager::m_index, 2);
    EXPECT_EQ(NameManager::m_names.at(0), "Nuka");
    EXPECT_EQ(NameManager::m_names.at(1), "Siku");
    std::string name;
    ASSERT_TRUE(NameManager::CaribouName(name));
    EXPECT_EQ(name, "Siku");
    EXPECT_FALSE(Confirming());
}

}  // namespace
