/*
 * Runs a table of links through UrlOpener and checks the verdict, the journal and the log for
 * each. The http, https and mailto rows are openable, even with the scheme in capitals; other
 * schemes, spaces, line breaks and empty text are not. Open records the link either way, and a
 * refused one also costs a warning.
 */
#include "engine/bridge/UrlOpener.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {
using eng::UrlOpener;

TEST(UrlOpenerTest, RecordsEveryLinkAndHandsOnOnlyPlainWebAndMailLinks) {
    eng::Log::SetConsole(false);
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/Orbalin/statement.html", true},
        {"HTTP://example.org/", true},
        {"mailto:someone@example.org?subject=Hi%20there", true},
        {"market://details?id=org.example.game", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--option", false},
        {"no scheme at all", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each link, because the checks below expect one entry and at most one warning
        // from this link alone.
        eng::Journal::Clear();
        eng::Log::ResetCounts();
        EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable);
        // No window in a test: nothing reaches the system, but every request is journalled.
        EXPECT_FALSE(UrlOpener::Open(c.url));
        auto entries = eng::Journal::Find("UrlOpener", "Open");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].args["url"], c.url);
        EXPECT_EQ(eng::Log::WarningCount(), c.openable ? 0 : 1);
    }
}

}  // namespace
