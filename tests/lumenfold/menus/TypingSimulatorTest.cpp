/*
 * These tests time the typist tick by tick: it waits a start delay, reveals one character per
 * step, waits once more, and then reports the line complete and shows the continue control.
 * EndLine means different things along that path: it finishes a line being typed, starts the next
 * one after a complete line, and fires the end event after the last. The fixture removes random
 * timing, so the text at an exact tick can be compared. The final test covers the related label
 * that puts a registered name in place of a token.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "lumenfold/menus/InterpretedText.h"
#include "lumenfold/menus/StandInNames.h"
#include "lumenfold/menus/TypingSimulator.h"
#include "support/GameFixture.h"

namespace {

using lf::TypingSimulator;

// The last two digits are the alpha, so the untyped rest is part of the text but fully
// transparent.
const std::string kHide = "<color=#00000000>";
const std::string kEnd = "</color>";

// A typist on a text element with a continue control, started on the first tick.
class TypingTest : public testsupport::EngineTest {
protected:
    // Sets the fields before the first tick, when Start begins typing. By default a line of n
    // characters is complete after 0.5 + 0.1 n + 1.0 seconds. Another call makes a second typist
    // and points m_text and m_button at the new objects.
    TypingSimulator& Typist(std::vector<std::string> lines_, float delay_ = 0.1f,
                            float newLine_ = 1.0f, float start_ = 0.5f) {
        engine::GameObject& o = Rt().CreateObject("typist");
        m_text = o.AddComponent<engine::Text>();
        // A marker that shows whether the typist has written anything yet.
        m_text->SetText("before");
        m_button = &Rt().CreateObject("continue");
        auto& typist = *o.AddComponent<TypingSimulator>();
        typist.m_uiText = m_text;
        typist.m_skipButton = m_button;
        typist.m_text = std::move(lines_);
        typist.m_delayTime = delay_;
        typist.m_newLineDelay = newLine_;
        typist.m_startDelay = start_;
        // Without random variation the delays are exact, which the tick comparisons below depend
        // on.
        typist.m_delayRandomizer = 0.0f;
        typist.m_endEvent.push_back([this] { ++m_ended; });
        return typist;
    }

    // What the text showed after each tick; tick 1 runs Start, so index 1 + 60 s is s seconds on.
    std::vector<std::string> Watch(int ticks_) {
        // Entry 0 is the text before any tick, so entry i is the text after tick i of this call.
        std::vector<std::string> shown{m_text->GetText()};
        for (int i = 0; i < ticks_; ++i) {
            Tick();
            shown.push_back(m_text->GetText());
        }
        return shown;
    }
    // Adding a half rounds to the nearest tick, so a float product just under a whole number does
    // not lose one. At(0.6f) is 1 + 36 = 37.
    static int At(float seconds_) { return 1 + static_cast<int>(seconds_ * 60.0f + 0.5f); }

    engine::Handle<engine::Text> m_text;
    engine::Handle<engine::GameObject> m_button;
    int m_ended = 0;
};

TEST_F(TypingTest, TwoCharactersFollowTheStartCharacterAndLineWaits) {
    TypingSimulator& typist = Typist({"ab"});
    std::vector<bool> complete;
    std::vector<std::string> shown{m_text->GetText()};
    for (int i = 0; i < At(1.8f); ++i) {
        Tick();
        shown.push_back(m_text->GetText());
        // This list has no entry from before the first tick, so its index is one lower than that
        // of shown for the same tick.
        complete.push_back(typist.Complete() && m_button->ActiveSelf());
    }
    EXPECT_EQ(shown[At(0.5f) - 1], "before");
    EXPECT_EQ(shown[At(0.5f)], kHide + "ab" + kEnd);
    EXPECT_EQ(shown[At(0.6f) - 1], kHide + "ab" + kEnd);
    EXPECT_EQ(shown[At(0.6f)], "a" + kHide + "b" + kEnd);
    EXPECT_EQ(shown[At(0.7f)], "ab");
    EXPECT_FALSE(m_button->ActiveSelf() && complete[At(1.7f) - 2]);
    EXPECT_FALSE(complete[At(1.7f) - 2]);
    // The start delay, two characters and the closing wait add up to 0.5 + 0.2 + 1.0 = 1.7
    // seconds.
    EXPECT_TRUE(complete[At(1.7f) - 1]);
    EXPECT_TRUE(typist.m_finished);
}

TEST_F(TypingTest, ALineBreakWaitsTheNewLineDelay) {
    Typist({"a\nb"});
    const std::vector<std::string> shown = Watch(At(2.0f));
    EXPECT_EQ(shown[At(0.6f)], "a" + kHide + "\nb" + kEnd);
    // The break takes the one-second delay in place of the usual 0.1, so it appears at 1.6 and the
    // letter after it at 1.7.
    EXPECT_EQ(shown[At(1.6f) - 1], "a" + kHide + "\nb" + kEnd);
    EXPECT_EQ(shown[At(1.6f)], "a\n" + kHide + "b" + kEnd);
    EXPECT_EQ(shown[At(1.7f)], "a\nb");
}

TEST_F(TypingTest, CharactersAreNeverSplitInsideAMultiByteLetter) {
    // The accented letter is two bytes in UTF-8. Five bytes must take three steps, or half a
    // letter would end up on each side of the tag.
    Typist({"\xC3\xA9t\xC3\xA9"});  // "été"
    const std::vector<std::string> shown = Watch(At(0.8f));
    EXPECT_EQ(shown[At(0.6f)], "\xC3\xA9" + kHide + "t\xC3\xA9" + kEnd);
    EXPECT_EQ(shown[At(0.7f)], "\xC3\xA9t" + kHide + "\xC3\xA9" + kEnd);
    EXPECT_EQ(shown[At(0.8f)], "\xC3\xA9t\xC3\xA9");
}

TEST_F(TypingTest, EndLineWhileTypingShowsTheLineAtTheNextStepAndItStillCompletesAfterTheWait) {
    TypingSimulator& typist = Typist({"abcdef", "next"});
    std::vector<std::string> shown = Watch(At(0.6f));  // "a" visible
    typist.EndLine();
    // Up to the tick before the line's closing wait (from 0.7 s) has run out.
    const std::vector<std::string> more = Watch(At(1.7f) - At(0.6f) - 1);
    // The first entry of a later Watch repeats the last one already held, so it is left out to
    // keep index and tick equal.
    shown.insert(shown.end(), more.begin() + 1, more.end());
    EXPECT_EQ(shown[At(0.7f) - 1], "a" + kHide + "bcdef" + kEnd);
    EXPECT_EQ(shown[At(0.7f)], "abcdef");
    // The request is used up by this line and must not carry over to the next.
    EXPECT_FALSE(typist.m_skipLine);
    EXPECT_FALSE(typist.Complete());
    Tick();
    EXPECT_TRUE(typist.Complete());
    EXPECT_FALSE(typist.m_finished);
    // The index already points at the next line to type once a line is complete.
    EXPECT_EQ(typist.m_index, 1);
}

TEST_F(TypingTest, EndLineAfterALineTypesTheNextAndAfterTheLastFiresTheEndEachTime) {
    TypingSimulator& typist = Typist({"a", "b"}, 0.1f, 0.2f, 0.1f);
    // The line is complete after 0.1 + 0.1 + 0.2 = 0.4 seconds, so this leaves some slack.
    Watch(At(0.6f));
    ASSERT_TRUE(typist.Complete());
    ASSERT_EQ(m_text->GetText(), "a");
    typist.EndLine();
    EXPECT_FALSE(m_button->ActiveSelf() && !typist.Complete());
    Watch(At(0.6f));
    EXPECT_EQ(m_text->GetText(), "b");
    EXPECT_TRUE(typist.m_finished);
    // Finishing the last line does not fire the end event by itself; it takes an EndLine, and each
    // further one fires it again.
    EXPECT_EQ(m_ended, 0);
    typist.EndLine();
    typist.EndLine();
    EXPECT_EQ(m_ended, 2);
    EXPECT_EQ(typist.m_index, 2);
}

TEST_F(TypingTest, EndLineInTheNextLinesStartDelayShowsItWholeWithoutASecondTypist) {
    TypingSimulator& typist = Typist({"a", "bcdefgh"}, 0.1f, 0.2f, 0.5f);
    Watch(At(1.0f));
    ASSERT_TRUE(typist.Complete());
    typist.EndLine();  // starts the next line's start delay
    Tick();
    typist.EndLine();  // while it waits: no second routine
    typist.EndLine();
    Watch(At(0.5f));
    // Letter by letter this line would need 0.7 seconds after its start delay, so seeing it whole
    // by now shows that the press was kept through the delay.
    EXPECT_EQ(m_text->GetText(), "bcdefgh");
    Watch(At(0.5f));
    EXPECT_TRUE(typist.m_finished);
    // A second routine running alongside would have moved the index further or ended the text
    // early.
    EXPECT_EQ(typist.m_index, 2);
    EXPECT_EQ(m_ended, 0);
    // Every line typed: typing again has nothing to type until a Reset.
    typist.BeginTyping();
    Watch(At(1.0f));
    EXPECT_EQ(typist.m_index, 2);
    EXPECT_EQ(m_text->GetText(), "bcdefgh");
    typist.Reset();
    EXPECT_FALSE(typist.m_finished);
    typist.BeginTyping();
    Watch(At(1.0f));
    EXPECT_EQ(m_text->GetText(), "a");
    EXPECT_EQ(typist.m_index, 1);
}

TEST_F(TypingTest, APressAfterTheLineShowedWholeDoesNotSkipTheNextLine) {
    TypingSimulator& typist = Typist({"a", "bc"}, 0.1f, 0.5f, 0.1f);
    Watch(At(0.3f));  // "a" shown whole, in the closing wait
    ASSERT_FALSE(typist.Complete());
    // There is nothing left to reveal in this line, so the press has to be dropped. If it were
    // remembered, the next line would appear whole instead of starting hidden.
    typist.EndLine();
    Watch(At(0.5f));
    typist.EndLine();
    const std::vector<std::string> shown = Watch(At(0.4f));
    EXPECT_EQ(shown[At(0.1f)], kHide + "bc" + kEnd);
}

TEST_F(TypingTest, AnEmptyLineShowsNothingThenCompletesAfterTheWait) {
    TypingSimulator& typist = Typist({""});
    const std::vector<std::string> shown = Watch(At(1.6f));
    EXPECT_EQ(shown[At(0.5f) - 1], "before");
    // No hiding tags are written when there is nothing to hide, and the closing wait still runs,
    // to 1.5 seconds.
    EXPECT_EQ(shown[At(0.5f)], "");
    EXPECT_TRUE(typist.Complete());
    EXPECT_TRUE(typist.m_finished);
}

TEST_F(TypingTest, SkipShowsTheWholeLineAtOnceAndASteadyTypistDrawsNoRandomNumbers) {
    TypingSimulator& typist = Typist({"abcdef"});
    // Set before the first tick, so the line appears whole as soon as the start delay ends,
    // without any character steps.
    typist.m_skip = true;
    const std::vector<std::string> shown = Watch(At(1.6f));
    EXPECT_EQ(shown[At(0.5f)], "abcdef");
    EXPECT_TRUE(typist.Complete());

    engine::Random::Reset();
    // The first number after a reset. Getting it again after a whole line has been typed from a
    // second reset shows that the typist drew none in between.
    const uint32_t fresh = engine::Random::NextUInt();
    engine::Random::Reset();
    Typist({"steady hands"}, 0.05f);
    Watch(At(2.0f));
    EXPECT_EQ(engine::Random::NextUInt(), fresh);
}

struct NameCase {
    const char* m_text;
    const char* m_registered;  // null: nobody registered
    const char* m_shown;
};

TEST_F(TypingTest, InterpretPutsInTheFirstRegisteredNameOnce) {
    // Without a registered name the label keeps its old text. The row whose name is itself the
    // token checks that replaced text is not searched again, which would never end.
    const NameCase cases[] = {
        {"Run, <NAME>!", nullptr, "kept"},
        {"Run, <NAME>! <NAME>, run!", "Mira", "Run, Mira! Mira, run!"},
        {"No token here", "Mira", "No token here"},
        {"<NAME>", "<NAME>", "<NAME>"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.m_text);
        // Registered names are static, so they are cleared before each row sets its own.
        lf::StandInNames::ResetStatics();
        if (c.m_registered != nullptr) {
            lf::StandInNames::AddName(c.m_registered);
            // A second name that must not appear, because the first one registered is used.
            lf::StandInNames::AddName("Later");
        }
        engine::GameObject& o = Rt().CreateObject("label");
        auto& text = *o.AddComponent<engine::Text>();
        text.SetText("kept");
        auto& interpreted = *o.AddComponent<lf::InterpretedText>();
        interpreted.m_text = c.m_text;
        Tick();  // Start interprets
        EXPECT_EQ(text.GetText(), c.m_shown);
        lf::StandInNames::ResetStatics();
        lf::StandInNames::AddName("Other");
        interpreted.Interpret();  // the tokens are gone: nothing changes
        // Two rows are left out because a token is still there: one had no name to put in, and the
        // other put in the token itself.
        if (c.m_registered != nullptr && std::string(c.m_registered) != "<NAME>") {
            EXPECT_EQ(text.GetText(), c.m_shown);
        }
    }
}

}  // namespace
