/*
 * Checks which addresses the application agrees to open and that a quit is only recorded as a
 * request. Every test runs between two resets of the application's static state, with the log
 * captured so that refusals can be read back. The address table drives one loop in which the
 * return value, the recorded address and the log must agree on each row.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is static, so a quit or an address left by one test would otherwise show up in
        // the next.
        Application::Reset();
        SetLogCapture(true);
    }
    void TearDown() override {
        SetLogCapture(false);
        Application::Reset();
    }
};

TEST_F(ApplicationTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* m_url;
        bool m_opens;
    };
    const Case cases[] = {
        {"https://example.org/caribou?x=1", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://?q=1", false},   // no host before the query,
        {"https://#frag", false},  // the fragment,
        {"http://:8080/", false},  // the port
        {"https://@/", false},     // or after the user part
        {"https://user@:80/", false},
        {"https://example.org:80x/", false},
        {"https://[::1/", false},
        {"https://user@example.org:8080/a?b#c", true},
        {"https://example.org?q=1", true},
        {"http://[::1]:8080/", true},
        {"ftp://example.org", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_url);
        // An accepted row that follows refused ones must still find an empty log, so capture
        // starts over for each row.
        SetLogCapture(true);
        Application::Reset();
        // Nothing has turned real opening on here, so accepted addresses are only recorded.
        EXPECT_EQ(Application::OpenURL(c.m_url), c.m_opens);
        // The address comes back exactly as given: the upper-case HTTPS row keeps its case.
        EXPECT_EQ(Application::LastOpenedURL(), c.m_opens ? c.m_url : "");
        EXPECT_EQ(CapturedLog().empty(), c.m_opens) << CapturedLog();
    }
}

TEST_F(ApplicationTest, QuitIsARequestAndDesktopIsOther) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::Reset();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Other);
}

}  // namespace
}  // namespace engine
