/*
 * Runs the built program from the outside and checks what a caller can observe: exit status,
 * printed text, trace, saved store and files left untouched. The local RunProgram passes one
 * string through the shell and merges both output streams, while the full-disk test uses the
 * shared testing_support version, which takes separate arguments and gives the error text on its
 * own. Each test works in a folder from FreshDir and removes it at the end, so a test stopped by
 * an ASSERT leaves its folder behind for inspection or for the next FreshDir of that name to
 * clear.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult
{
    // The program's exit code, or -1 if the pipe could not be opened or the program did not exit
    // normally, for example when a signal ended it.
    int status;
    std::string output;
};

// The shell splits and expands the arguments, so a path with spaces would need quotes, and a case
// can use quoting or a command substitution to build an odd argument.
RunResult RunProgram(const std::string& arguments)
{
    // Errors join the normal output here, which lets a test count every line printed, whichever
    // stream it came from.
    const std::string command = std::string(TOBBLE_BINARY) + " " + arguments + " 2>&1";
    RunResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // Reads to the end of the output before closing the pipe; otherwise a program that prints a
    // lot could block or be cut off while writing. Appending by length keeps zero bytes too.
    while (size_t read = fread(buffer, 1, sizeof(buffer), pipe))
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Gives an empty string for a file that cannot be opened, so a comparison with expected contents
// fails for a missing file as well.
std::string ReadFile(const fs::path& path)
{
    std::ifstream stream(path);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The name separates folders within one process, the process id separates processes. Calling it
// again with the same name wipes the earlier folder.
fs::path FreshDir(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("tobble-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(ProgramTest, HeadlessRunLoadsBootThenGameAndRepeatsExactly)
{
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        // Each round gets an empty data folder; on a shared one the second run would start from
        // the first one's saved state and the traces could differ for that reason.
        const fs::path dir = FreshDir("run" + std::to_string(run));
        const RunResult result = RunProgram("--headless --max-frames 120 --seed 7 --data-dir " + dir.string() +
                                            " --trace " + (dir / "trace.jsonl").string());
        ASSERT_EQ(result.status, 0) << result.output;
        traces[run] = ReadFile(dir / "trace.jsonl");
        std::vector<std::string> loaded;
        std::istringstream lines(traces[run]);
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json entry = nlohmann::json::parse(line);
            // Looks at the raw line because parsing loses the order of the keys: a default
            // nlohmann object sorts them, so the parsed entry could not show that the frame is
            // written first.
            EXPECT_TRUE(line.starts_with(R"({"frame":)")) << line;
            if (entry["kind"] == "scene" && entry["event"] == "loaded")
                loaded.push_back(entry["name"].get<std::string>() + " " + std::to_string(entry["index"].get<int>()));
        }
        EXPECT_EQ(loaded, (std::vector<std::string>{"Boot 0", "Game 1"})) << traces[run];

        sqlite3* db = nullptr;
        // Read-only mode does not create a missing database, so the check fails if the run saved
        // no store.
        ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // SQLite keeps the text of each CREATE statement in sqlite_master, so the table's
        // constraint can be checked as written.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        // Copied into a string because SQLite's pointer is no longer valid once the statement is
        // finalized.
        const std::string schema = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        EXPECT_NE(schema.find("kind TEXT NOT NULL CHECK (kind IN ('int','float','string'))"), std::string::npos)
            << schema;
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has an open one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        fs::remove_all(dir);
    }
    // Compares the whole text, so nothing that varies between runs, such as a clock time or the
    // folder's path, may enter the trace.
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(ProgramTest, AutoplayWinsLevelsAndStopsAfterTheAskedNumberOfResults)
{
    const fs::path dir = FreshDir("autoplay");
    const RunResult result = RunProgram("--headless --autoplay --levels 2 --max-frames 20000 --seed 3 --data-dir " +
                                        dir.string() + " --trace " + (dir / "trace.jsonl").string());
    ASSERT_EQ(result.status, 0) << result.output;
    std::vector<std::string> labels;
    std::istringstream lines(ReadFile(dir / "trace.jsonl"));
    int64_t lastFrame = 0;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        lastFrame = entry["frame"].get<int64_t>();
        // Texts set in the first frames, up to frame 2, are left out, so only what the label shows
        // later in the run is compared.
        if (entry["kind"] == "label" && entry["path"] == "SceneUI/VictoryWindow/CompletedText" && lastFrame > 2)
            labels.push_back(entry["text"].get<std::string>());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"LEVEL 1 COMPLETED", "LEVEL 2 COMPLETED"}));
    // The frame limit would also end the run with status 0, so a last frame below it shows that
    // the level count did.
    EXPECT_LT(lastFrame, 20000) << "the run should end after two level results";
    fs::remove_all(dir);
}

TEST(ProgramTest, BadOptionsAndAssetsExitWithOneLineReason)
{
    const fs::path dir = FreshDir("bad");
    // Shared by the cases that test a single further option; the limit of one frame keeps a case
    // short if its bad option is wrongly accepted.
    const std::string run = "--headless --max-frames 1 --data-dir " + (dir / "data").string();
    const std::string missing = (dir / "none").string();
    std::ofstream(dir / "plain.txt") << "kept\n";
    const std::string plain = (dir / "plain.txt").string();
    // A store that would be lost if any output were opened on it, and other names of one file.
    fs::create_directories(dir / "data");
    // Plain text instead of a database: the cases must fail before the store is opened, and the
    // text shows afterwards whether anything wrote to it.
    std::ofstream(dir / "data/prefs.sqlite3") << "kept\n";
    const std::string store = (dir / "data/prefs.sqlite3").string();
    // A hard link has a path of its own that resolves to itself, so only comparing the files'
    // identity finds the clash. The symbolic link to the store is found by following it.
    fs::create_hard_link(plain, dir / "hard.txt");
    fs::create_symlink(store, dir / "store-link");
    const std::string trace = (dir / "t.jsonl").string();
    // Frame 60 is a valid place for a checksum and 61 is not, so the error has to name the second
    // line.
    std::ofstream(dir / "offgrid.input") << "#@ seed 1\n#@ checksum 60 1\n#@ checksum 61 2\n";
    // A link to itself can be created because its target is not checked, but following it never
    // ends and the system reports an error.
    fs::create_symlink(dir / "loop", dir / "loop");
    struct Case
    {
        std::string arguments;
        // A part of the expected message, searched as plain text, so dots and brackets stand for
        // themselves.
        std::string reason;
    };
    // The longest case stays below the 128 KiB that Linux usually allows for a single argument,
    // which matters because popen hands the whole command to the shell as one.
    const Case cases[] = {
        {"--headless --frobnicate", "unknown option"},
        {"--headless --max-frames ten", "--max-frames needs a non-negative number"},
        {"--headless --window 720", "--window needs a size"},
        {"--headless --window 100000x100000", "larger than a headless run allows (8192x8192 at most)"},
        {run + " --assets " + missing, "the asset folder " + missing + " does not exist"},
        {run + " --assets " + plain, "the asset folder " + plain + " is not a folder"},
        {run + " --assets " + dir.string(), "the asset folder " + dir.string() + " has no build.json"},
        // The log and the trace fail alike, before either file is touched.
        {run + " --log " + missing + "/log.txt", "cannot write the log file " + missing + "/log.txt: the folder"},
        {run + " --trace " + missing + "/t.jsonl", "cannot write the trace file " + missing + "/t.jsonl: the folder"},
        {run + " --log " + plain + "/log.txt", plain + " is not a folder"},
        {run + " --trace " + dir.string(), "cannot write the trace file " + dir.string() + ": it is a folder"},
        {run + " --log " + dir.string(), "cannot write the log file " + dir.string() + ": it is a folder"},
        {run + " --trace " + plain + " --log " + missing + "/log.txt", "cannot write the log file"},
        {run + " --log " + plain + " --trace " + plain, "cannot share the file"},
        // No output may be another one, under any name, or the store.
        {run + " --log " + plain + " --trace " + (dir / "hard.txt").string(), "cannot share the file"},
        {run + " --trace " + trace + " --record " + trace, "the trace file and the recording cannot share"},
        {run + " --log " + plain + " --record " + (dir / "hard.txt").string(), "the log file and the recording"},
        {run + " --trace " + store, "the trace file " + store + " would overwrite the saved progress"},
        {run + " --record " + (dir / "store-link").string(), "would overwrite the saved progress"},
        {run + " --log " + store + "-wal", "would overwrite the saved progress"},
        {run + " --input " + dir.string(), "the input file is a folder"},
        {run + " --input " + (dir / "offgrid.input").string(), "the checksum at frame 61 is off the grid"},
        {"--headless --max-frames 0", "--max-frames needs at least 1 frame"},
        {"--video run.avi", "must end in .mp4"},
        // Refused before a window opens, so no display is needed to see it.
        {"--data-dir " + (dir / "data").string() + " --screenshot " + missing + "/shot.png --at-frame 1",
         "cannot write the screenshot " + missing + "/shot.png: the folder"},
        {"--data-dir " + (dir / "data").string() + " --video " + missing + "/run.mp4",
         "cannot write the video " + missing + "/run.mp4: the folder"},
        {"--headless --data-dir \"\"", "--data-dir needs a folder, got an empty name"},
        {"--check-levels --record r.input", "--record does not go with --check-levels"},
        {"--check-levels --video v.mp4", "--video does not go with --check-levels"},
        {"--creatives shots.json --video v.mp4", "--video does not go with --creatives"},
        {"--jobs 2", "--jobs goes with --creatives"},
        {"--creatives shots.json --jobs 0", "--jobs needs a positive number"},
        {"--creatives " + (dir / "no-shots.json").string(), "cannot read " + (dir / "no-shots.json").string()},
        {"--headless --max-frames 1 --data-dir " + (dir / "loop").string(), "Too many levels of symbolic links"},
        {"--headless --max-frames 1 --data-dir " + dir.string() + "/" + std::string(5000, 'd'), "File name too long"},
        // A bad word is echoed escaped and cut, never raw and whole.
        {"--headless --levels \"$(printf '\\033[31m')" + std::string(100000, 'x') + "\"", "\\x1B[31mxxx"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunProgram(c.arguments);
        EXPECT_NE(result.status, 0) << c.arguments;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.arguments << ": " << result.output;
        // Exactly one line over both streams: a second message or a stray log line fails the case.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
        // The folder name of 5000 letters and the word of 100000 would both break this limit if
        // they were echoed whole.
        EXPECT_LT(result.output.size(), 5000u);
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
    }
    // These checks come after the loop, so they cover all the cases together; a failure here does
    // not tell which case touched the file.
    EXPECT_FALSE(fs::exists(missing)) << "a log or trace path never makes folders";
    EXPECT_EQ(ReadFile(plain), "kept\n") << "a failed start truncates no file";
    EXPECT_EQ(ReadFile(store), "kept\n");
    EXPECT_FALSE(fs::exists(trace));
    EXPECT_FALSE(fs::exists(store + "-wal"));
    fs::remove_all(dir);
}

// A write that fails mid-run (a full disk) ends the run with one line instead of passing for a whole one.
TEST(ProgramTest, AFullDiskUnderTheTraceOrTheRecordingFailsTheRun)
{
    const fs::path dir = FreshDir("full");
    for (const char* option : {"--trace", "--record"}) {
        // Opening /dev/full succeeds and writing to it fails with "no space left", so the error
        // arises during the run and not in the path checks at the start. Each option gets its own
        // data folder, named after it.
        const testing_support::ProgramRun result = testing_support::RunProgram(
            {"--headless", "--max-frames", "3", "--data-dir", (dir / option).string(), option, "/dev/full"});
        EXPECT_EQ(result.status, 1) << option;
        EXPECT_NE(result.errors.find("/dev/full: No space left on device"), std::string::npos) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    }
    fs::remove_all(dir);
}

} // namespace
