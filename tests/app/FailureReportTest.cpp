/*
 * Checks that a failure reason goes to standard error as one prefixed line, and to the message
 * box, if there is one, without the prefix. The box is a lambda that records its calls instead of
 * opening a window.
 */
#include "app/FailureReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shown
{
    std::string title;
    std::string text;
};

TEST(FailureReportTest, TheReasonIsOneLineOnStandardErrorAndInTheMessageBox)
{
    struct Case
    {
        const char* name;
        std::string reason;
        bool windowed;
        std::string line;
    };
    // In the last case \n turns into one space and \r\n into two, hence the double space before
    // "here".
    const Case cases[] = {
        {"headless", "levels/Level1.json: /: JSON syntax error", false, "levels/Level1.json: /: JSON syntax error"},
        {"windowed", "levels/Level1.json: /: JSON syntax error", true, "levels/Level1.json: /: JSON syntax error"},
        {"a reason over lines", "scenes/Game.json: bad\nvalue\r\nhere", true, "scenes/Game.json: bad value  here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Shown> shown;
        const app::MessageBoxFunction box = [&](const std::string& title, const std::string& text) {
            shown.push_back({title, text});
        };
        testing::internal::CaptureStderr();
        // An empty function stands for a run without a window, where no box may be recorded.
        const int status = app::ReportFailure(c.reason, c.windowed ? box : app::MessageBoxFunction{});
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors, "tobble-rush: " + c.line + "\n");
        ASSERT_EQ(shown.size(), c.windowed ? 1u : 0u);
        if (c.windowed) {
            EXPECT_EQ(shown[0].title, "Tobble Rush");
            EXPECT_EQ(shown[0].text, c.line);
        }
    }
}

} // namespace
