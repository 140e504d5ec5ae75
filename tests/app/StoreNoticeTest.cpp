/*
 * Checks the short lines that tell a player about a failed or set-aside save: they stay narrow,
 * never split a character, and joined together still hold the whole reason or path.
 */
#include "app/WindowRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string>& lines, size_t from)
{
    std::string text;
    for (size_t i = from; i < lines.size(); ++i)
        text += lines[i];
    return text;
}

// The notice fits the narrowest window and loses nothing of the reason, however long or odd its path.
TEST(StoreNoticeTest, TheReasonIsWrappedToTheCornerWhole)
{
    // An ordinary message, a path with 120 letters and no place to break, and a run of two-byte
    // characters that a cut at a fixed byte could split.
    const std::string reasons[] = {
        "saving to /home/player/.local/share/tobble-rush/prefs.sqlite3 failed (database or disk is full)",
        "cannot open /" + std::string(120, 'x') + "/prefs.sqlite3 (unable to open database file)",
        "cannot open /d/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
        "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/p (busy)",
    };
    for (const std::string& reason : reasons) {
        SCOPED_TRACE(reason);
        const std::vector<std::string> lines = app::StoreNoticeLines(reason, {});
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Progress is not being saved:");
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 44u) << line;
            // In UTF-8 a byte whose top bits are 10 continues a character: 0xA9 gives 0x80 here,
            // while the leading 0xC3 gives 0xC0.
            EXPECT_NE(static_cast<unsigned char>(line[0]) & 0xC0, 0x80) << "a line starts inside a character";
        }
        // Joined adds nothing between lines, so spaces at the breaks must survive in them.
        EXPECT_EQ(Joined(lines, 1).find(reason), 0u) << "the reason reads on, whole, across the lines";
    }
    EXPECT_TRUE(app::StoreNoticeLines("", {}).empty()) << "nothing to say when the save is kept";
    const std::vector<std::string> aside = app::StoreNoticeLines("", "/d/prefs.sqlite3.corrupt-20270103T050000Z");
    EXPECT_NE(Joined(aside, 0).find("/d/prefs.sqlite3.corrupt-20270103T050000Z"), std::string::npos);
}

} // namespace
