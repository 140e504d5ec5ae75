/*
 * Runs the JSON-lines analytics backend against a real file in a fresh folder and checks what is
 * left on disk. A fixed clock makes the time stamps comparable, and a log listener collects lines
 * so that warnings can be counted. Each backend made over the file plays one launch: it opens with
 * a run_start line and then appends the events a test sends. The tests damage, limit or fill the
 * file around those launches and read it back as parsed JSON.
 */
#include "game/maker/JsonlSdkBackend.h"

#include "engine/core/Log.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Brackenfly::Scripts::AnalyticsFile;
using Brackenfly::Scripts::AnalyticsRunHeader;
using Brackenfly::Scripts::JsonlSdkBackend;
using Json = nlohmann::json;

// 2027-01-03T04:05:06.789Z
const std::chrono::system_clock::time_point FIXED_TIME{std::chrono::milliseconds(1798949106789)};

class AnalyticsFileTest : public ::testing::Test
{
protected:
    // The file path is built from the folder, so the folder member has to stay declared before it.
    AnalyticsFileTest() : folder(testing_support::FreshTestFolder("analytics-file")), file(folder / "analytics.jsonl")
    {
        // The listener writes into this fixture, so it must not stay installed after the fixture
        // is gone.
        engine::Log::SetListener([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~AnalyticsFileTest() override
    {
        // Detached first, while the log vector that the listener appends to still exists.
        engine::Log::SetListener(nullptr);
        fs::remove_all(folder);
    }

    // Each call gives a new backend over the same file, so two calls in one test are two launches.
    // Used as a temporary, the backend is destroyed at the end of the statement.
    std::unique_ptr<JsonlSdkBackend> Backend(const std::string& runId = "run-a",
                                             std::uintmax_t rotateBytes = AnalyticsFile::DEFAULT_ROTATE_BYTES)
    {
        return std::make_unique<JsonlSdkBackend>(
            file, AnalyticsRunHeader{runId, {{"build", "test"}}}, [] { return FIXED_TIME; }, rotateBytes);
    }

    // Every line of the file, each of which must be JSON.
    static std::vector<Json> Lines(const fs::path& path)
    {
        std::vector<Json> lines;
        std::ifstream stream(path);
        for (std::string line; std::getline(stream, line);) {
            // The last argument turns parse exceptions off: a bad line comes back as a discarded
            // value, so the check below can name it and reading goes on.
            lines.push_back(Json::parse(line, nullptr, false));
            EXPECT_FALSE(lines.back().is_discarded()) << path << " holds a line that is not JSON: " << line;
        }
        return lines;
    }

    // Lines without an "event" key, such as run_start, are skipped, which leaves the events in
    // file order.
    static std::vector<std::string> Events(const std::vector<Json>& lines)
    {
        std::vector<std::string> events;
        for (const Json& line : lines)
            if (line.contains("event"))
                events.push_back(line["event"]);
        return events;
    }

    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
    // still counts once.
    int LogCount(const std::string& part) const
    {
        int count = 0;
        for (const std::string& line : log)
            count += line.find(part) != std::string::npos;
        return count;
    }

    fs::path folder;
    fs::path file;
    std::vector<std::string> log;
};

TEST_F(AnalyticsFileTest, ATornLastLineIsCutBeforeTheNextRunAppends)
{
    // The line break comes from a second, ordinary literal because a raw string would keep the
    // backslash and the n as two characters.
    const std::string whole = R"({"sdk":"analytics","call":"design","event":"old"})"
                              "\n";
    // 5010 bytes without a line break.
    const std::string longTorn = R"({"event":")" + std::string(5000, 'x');
    struct Case
    {
        std::string left;
        // Counts the lines with content that must survive; empty lines are not included.
        int wholeLinesLeft;
        // Whether the launch must log that it cut something.
        bool torn;
    };
    const Case cases[] = {
        {whole + whole + R"({"sdk":"analyt)", 2, true},
        {R"({"sdk":"analyt)", 0, true},
        {whole, 1, false},
        {"", 0, false},
        {whole + longTorn, 1, true},                // the line break is more than one read back
        {whole + std::string(200, '\n'), 1, false}, // empty lines end whole too
    };
    for (const Case& test : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the backend opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << test.left;
        log.clear();
        Backend()->DesignEvent("new", std::nullopt);
        std::ifstream stream(file);
        std::vector<std::string> lines;
        // Empty lines are left out of the count, or the case with 200 line breaks could not share
        // the check below.
        for (std::string line; std::getline(stream, line);)
            if (!line.empty())
                lines.push_back(line);
        // The launch adds two lines of its own, run_start and the event: the first case keeps 2
        // and ends with 4. This stops the test before back() is called on an empty list.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(test.wholeLinesLeft + 2)) << test.left.substr(0, 80);
        for (const std::string& line : lines)
            EXPECT_FALSE(Json::parse(line, nullptr, false).is_discarded()) << line.substr(0, 80);
        EXPECT_EQ(Json::parse(lines.back())["event"], "new");
        EXPECT_EQ(LogCount("cut a torn last line"), test.torn ? 1 : 0) << test.left.substr(0, 80);
    }
}

// A file size limit makes the kernel end a write part-way, as a full disk does.
TEST_F(AnalyticsFileTest, AFullDiskDropsWholeLinesWithOneWarningAndWritingResumesWhenThereIsRoom)
{
    auto backend = Backend();
    backend->DesignEvent("before", std::nullopt);
    // Kept so that the limit can be put back before anything is checked; it applies to the whole
    // process, not just to this file.
    rlimit normal = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &normal), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the backend can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = normal;
    // Leaves room for 20 bytes, less than one event line, so the next write is cut short. Only the
    // soft limit changes, because an unprivileged process could not raise a lowered hard limit
    // again.
    full.rlim_cur = static_cast<rlim_t>(fs::file_size(file) + 20);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    backend->DesignEvent("lost while full", std::nullopt);
    backend->DesignEvent("lost too", std::nullopt);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &normal), 0);
    std::signal(SIGXFSZ, previousHandler);
    backend->DesignEvent("after", std::nullopt);
    backend->DesignEvent("after again", std::nullopt);

    // The backend is still open here, so the events must reach the file without waiting for it to
    // close. Reading through Lines also proves that no part of a lost line stayed behind.
    EXPECT_EQ(Events(Lines(file)), (std::vector<std::string>{"before", "after", "after again"}));
    // Two events were lost, but only one warning is expected.
    EXPECT_EQ(LogCount("Analytics backend: cannot write"), 1);
}

TEST_F(AnalyticsFileTest, ItRotatesAtItsSizeKeepingOneOldFile)
{
    // Small enough that 40 events cannot fit into two files, so the oldest ones have to go.
    constexpr std::uintmax_t LIMIT = 600;
    auto backend = Backend("run-a", LIMIT);
    std::vector<std::string> sent;
    for (int event = 0; event < 40; ++event) {
        sent.push_back("event " + std::to_string(event));
        backend->DesignEvent(sent.back(), std::nullopt);
    }
    const fs::path old = AnalyticsFile::OldPath(file);
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(file), LIMIT);
    EXPECT_LE(fs::file_size(old), LIMIT);
    // The rotated file holds the older lines, so it is read first to keep the joined list in
    // sending order.
    std::vector<std::string> kept = Events(Lines(old));
    for (const std::string& event : Events(Lines(file)))
        kept.push_back(event);
    // The newest lines, in order and none missing, across the two files.
    ASSERT_FALSE(kept.empty());
    // Shows that old events were really dropped, and keeps the subtraction below inside the list.
    ASSERT_LT(kept.size(), sent.size());
    // Compares with the tail of what was sent: if 9 events were kept, they must be numbers 31 to
    // 39.
    EXPECT_EQ(kept, std::vector<std::string>(sent.end() - static_cast<std::ptrdiff_t>(kept.size()), sent.end()));
    // The folder may hold only the current file and one old one, so rotating again must replace
    // the old file rather than add a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(AnalyticsFileTest, EachLineNamesItsRunAndWallTimeAndOnlyTheOwnerMayReadTheFile)
{
    // A file left readable by others is closed to them at the next launch.
    std::ofstream(file) << "";
    // Mode 0644 on a file that already exists: setting the mode only when creating a file would
    // not pass this test.
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Two launches over one file; the second must append to the first one's lines and not replace
    // them.
    Backend("run-a")->DesignEvent("first", 2.0f);
    Backend("run-b")->ProgressionEvent(Brackenfly::Scripts::MyAnalytics::ProgressionStatus::Start, "Level 1", {});

    const std::vector<Json> lines = Lines(file);
    // Each run gives two lines, its run_start and its one event.
    ASSERT_EQ(lines.size(), 4u);
    const char* runs[] = {"run-a", "run-a", "run-b", "run-b"};
    const char* calls[] = {"run_start", "design", "run_start", "progression"};
    for (std::size_t index = 0; index < lines.size(); ++index) {
        EXPECT_EQ(lines[index]["run"], runs[index]) << lines[index].dump();
        EXPECT_EQ(lines[index]["call"], calls[index]) << lines[index].dump();
        EXPECT_EQ(lines[index]["time"], "2027-01-03T04:05:06.789Z") << lines[index].dump();
    }
    EXPECT_EQ(lines[0]["build"], "test") << "the run's fields open its lines";
    // The header fields are written once per run; later lines are tied to them by the run id.
    EXPECT_FALSE(lines[1].contains("build"));
    struct stat status = {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for the rest.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

} // namespace
