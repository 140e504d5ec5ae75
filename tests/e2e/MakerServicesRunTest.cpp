/*
 * Launches the program headless on one temporary data folder and judges it by its exit status and
 * two JSON-lines logs: the trace of a single launch and the analytics log kept in the data folder.
 * Run starts the program and hands back the trace, while SentCalls reads the analytics log afresh,
 * so its result grows over the launches of a test. The order of launches therefore matters, as a
 * later one is checked against the state and the log left by those before it.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing_support::ReadTrace;
using testing_support::RunProgram;

constexpr const char* POLICIES = "MakerServices/PoliciesManager/PoliciesPopUp";

// Headless launches of the program on one data folder, reading what the maker services would have sent.
class MakerServicesRunTest : public ::testing::Test
{
protected:
    MakerServicesRunTest() : folder(testing_support::FreshTestFolder("maker-run")) {}
    ~MakerServicesRunTest() override { fs::remove_all(folder); }

    // Takes the arguments by value so that the shared options can be appended to them. A failed
    // launch is reported with EXPECT, since gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    std::vector<Json> Run(std::vector<std::string> arguments)
    {
        const fs::path trace = folder / "trace.jsonl";
        arguments.insert(arguments.end(), {"--headless", "--data-dir", (folder / "data").string(), "--assets",
                                           TOBBLE_TEST_ASSETS, "--trace", trace.string(), "--seed", "5"});
        const testing_support::ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.status, 0) << run.errors;
        return ReadTrace(trace);
    }

    std::vector<Json> SentCalls() const { return ReadTrace(folder / "data" / "analytics.jsonl"); }

    static bool PoliciesShown(const std::vector<Json>& trace)
    {
        for (const Json& line : trace)
            if (line["kind"] == "active" && line["path"] == POLICIES && line["active"] == true)
                return true;
        return false;
    }

    static std::vector<std::string> Placements(const std::vector<Json>& calls)
    {
        std::vector<std::string> placements;
        for (const Json& call : calls)
            if (call["call"] == "interstitial_request")
                placements.push_back(call["placement"]);
        return placements;
    }

    fs::path folder;
};

TEST_F(MakerServicesRunTest, ContinueAndRestartPassThroughTheInterstitialAndThePoliciesAskOnce)
{
    // A fresh folder: the bot accepts the notice, wins the first level, continues and wins the second.
    const std::vector<Json> first = Run({"--autoplay", "--levels", "2", "--max-frames", "20000"});
    EXPECT_TRUE(PoliciesShown(first)) << "a fresh data folder shows the policies notice";
    std::vector<Json> calls = SentCalls();
    ASSERT_FALSE(calls.empty());
    for (const Json& call : calls) {
        EXPECT_TRUE(call.contains("sdk") && call.contains("call") && call.contains("frame")) << call.dump();
    }
    // Two wins give one request: it comes with the continue after the first, and the launch ends
    // at the second result.
    EXPECT_EQ(Placements(calls), (std::vector<std::string>{"Next Level"}));

    // The next launch: no notice; a tap to play once any opening scene is over, then the in-game restart button.
    std::ofstream(folder / "input.txt") << "420 down 540 1100\n422 up 540 1100\n480 down 110 1810\n482 up 110 1810\n";
    // The last release comes at frame 482, so the limit of 540 leaves 58 frames for the restart to
    // take effect and be logged.
    const std::vector<Json> second = Run({"--input", (folder / "input.txt").string(), "--max-frames", "540"});
    EXPECT_FALSE(PoliciesShown(second)) << "an accepted notice never shows again";
    calls = SentCalls();
    EXPECT_EQ(Placements(calls), (std::vector<std::string>{"Next Level", "Restart"}));
    // The log spans both launches, so this counts the starts of the first one too.
    int starts = 0;
    for (const Json& call : calls)
        starts += call["call"] == "progression" && call["status"] == "start";
    EXPECT_EQ(starts, 4) << "two levels, then the third launch start and its restart";
}

TEST_F(MakerServicesRunTest, TheSwipeLessonIsSentOnceFromTheFirstDragOn)
{
    // Reads the log again at each call, so an unchanged list after the second launch shows that it
    // added no tutorial event. The contains check comes before the lookup because reading an
    // absent key of a const Json is undefined.
    const auto events = [this] {
        std::vector<std::string> names;
        for (const Json& call : SentCalls())
            if (call["call"] == "event" && call.contains("event"))
                if (const std::string name = call["event"]; name.rfind("tutorial_", 0) == 0)
                    names.push_back(name);
        return names;
    };
    // The bot's first steering drag ends the lesson of a fresh data folder; the next launch has none.
    Run({"--autoplay", "--levels", "1", "--max-frames", "20000"});
    EXPECT_EQ(events(), (std::vector<std::string>{"tutorial_started", "tutorial_completed"}));
    Run({"--autoplay", "--levels", "1", "--max-frames", "20000"});
    EXPECT_EQ(events(), (std::vector<std::string>{"tutorial_started", "tutorial_completed"}));
}

} // namespace
