// The worst frame while another process holds a write lock on the store: the bot plays headless with
// <data dir>/prefs.sqlite3 held in a write transaction by a second process (this program started again with
// --hold), then the same levels with the same seed on a free store. Saves that meet the lock fail at once and are
// tried again; the figures show what that costs a frame, and whether every change reached the file once the lock
// was gone. Whole-process figures: it prints them and the command that reproduces them, and never asserts.
// Usage: bench_prefs_held [--levels N] [--seed N]      TOBBLE_BENCH_QUICK=1: one level
//        bench_prefs_held --hold FILE                  (the holder: locks FILE until its standard input closes)
#include "app/InputRecorder.h"
#include "app/Options.h"
#include "app/Program.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

#include <sqlite3.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The holder: a write transaction on `file` until standard input closes.
int Hold(const char* file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file, &db) != SQLITE_OK || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_prefs_held --hold: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

// A second process holding the store's write lock while it lives.
class Holder
{
public:
    bool Start(const char* self, const std::filesystem::path& file)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string path = file.string();
        char* arguments[] = {const_cast<char*>(self), const_cast<char*>("--hold"), const_cast<char*>(path.c_str()),
                             nullptr};
        const int spawned = posix_spawn(&_pid, self, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        _input = toChild[1];
        char answer[8] = {};
        const ssize_t got = spawned == 0 ? read(fromChild[0], answer, 4) : -1;
        close(fromChild[0]);
        return got == 4 && std::memcmp(answer, "held", 4) == 0;
    }
    void Release()
    {
        if (_input >= 0)
            close(_input);
        _input = -1;
        if (_pid > 0)
            waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    ~Holder() { Release(); }

private:
    pid_t _pid = -1;
    int _input = -1;
};

// The boot and game scenes load in the first frames; they are not what the store costs.
constexpr int64_t WARM_UP_FRAMES = 120;
constexpr int SAVES_AGAINST_THE_LOCK = 1000;

struct Figures
{
    // Frames after the warm-up.
    std::vector<double> frameMs;
    double worstMs = 0.0;
    int64_t worstFrame = 0;
    // Frames that ended with a failed save waiting to be tried again.
    int64_t failingFrames = 0;
    // Saves made straight on, against the held lock: each fails, and this is what one costs.
    std::vector<double> failedSaveMs;
    // Frames after the lock was released until every change was in the file.
    int64_t framesToCatchUp = -1;
    bool keptAtEnd = false;
};

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

std::optional<Figures> Run(const char* self, int levels, uint32_t seed, bool held)
{
    char dataDir[] = "/tmp/tobble-bench-held-XXXXXX";
    if (!mkdtemp(dataDir))
        return std::nullopt;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.quiet = true;
    options.levels = levels;
    options.seed = seed;
    options.dataDir = dataDir;
    options.logFile = std::string(dataDir) + "/log.txt";
    std::optional<Figures> figures;
    {
        app::Session session(options);
        std::string error;
        if (!session.Start(error)) {
            std::fprintf(stderr, "bench_prefs_held: %s\n", error.c_str());
            return std::nullopt;
        }
        engine::Log::EnableConsole(false);
        // What the first start writes goes in before the lock is taken; every later Save meets it.
        engine::Prefs::Save();
        Holder holder;
        if (held && !holder.Start(self, std::filesystem::path(dataDir) / engine::Prefs::FILE_NAME)) {
            std::fprintf(stderr, "bench_prefs_held: the holder did not take the lock\n");
            return std::nullopt;
        }
        figures.emplace();
        using Clock = std::chrono::steady_clock;
        for (bool running = true; running;) {
            const Clock::time_point before = Clock::now();
            running = session.Frame(app::STANDARD_FRAME);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            if (!engine::Prefs::Trouble().empty())
                ++figures->failingFrames;
            if (session.FramesRun() <= WARM_UP_FRAMES)
                continue;
            figures->frameMs.push_back(ms);
            if (ms > figures->worstMs) {
                figures->worstMs = ms;
                figures->worstFrame = session.FramesRun();
            }
        }
        for (int i = 0; held && i < SAVES_AGAINST_THE_LOCK; ++i) {
            engine::Prefs::SetInt("BenchKey", i);
            const Clock::time_point before = Clock::now();
            const bool saved = engine::Prefs::Save();
            figures->failedSaveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            if (saved)
                std::fprintf(stderr, "bench_prefs_held: a save went through the held lock\n");
        }
        holder.Release();
        // The game goes on after the lock is gone: a failed save is tried again without another Save.
        for (int64_t frame = 0; held && frame <= 4 * engine::Prefs::RETRY_INTERVAL; ++frame) {
            if (engine::Prefs::Trouble().empty()) {
                figures->framesToCatchUp = frame;
                break;
            }
            session.Frame(app::STANDARD_FRAME);
        }
        figures->keptAtEnd = !session.Finish();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return figures;
}

void Print(const char* what, const Figures& figures)
{
    std::printf("%s: %zu frames after the first %lld, median %.3f ms, p99 %.3f ms, worst %.3f ms (frame %lld); %lld "
                "frames ended with a failed save waiting",
                what, figures.frameMs.size(), static_cast<long long>(WARM_UP_FRAMES), Percentile(figures.frameMs, 0.5),
                Percentile(figures.frameMs, 0.99), figures.worstMs, static_cast<long long>(figures.worstFrame),
                static_cast<long long>(figures.failingFrames));
    if (!figures.failedSaveMs.empty())
        std::printf("; a Save against the lock fails in median %.4f ms, worst %.4f ms (%zu saves)",
                    Percentile(figures.failedSaveMs, 0.5), Percentile(figures.failedSaveMs, 1.0),
                    figures.failedSaveMs.size());
    if (figures.framesToCatchUp >= 0)
        std::printf("; every change in the file %lld frames after the lock was gone",
                    static_cast<long long>(figures.framesToCatchUp));
    std::printf("; everything kept at the end: %s\n", figures.keptAtEnd ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return Hold(argv[2]);
    int levels = std::getenv("TOBBLE_BENCH_QUICK") ? 1 : 3;
    uint32_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--levels") == 0)
            levels = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    // The holder is this program again, found whatever the current folder.
    const char* self = "/proc/self/exe";
    const std::optional<Figures> held = Run(self, levels, seed, true);
    const std::optional<Figures> free = Run(self, levels, seed, false);
    if (!held || !free)
        return 1;
    std::printf("prefs_held: %d levels by the bot, seed %u, headless\n", levels, seed);
    Print("store held by another process", *held);
    Print("store free", *free);
    std::printf("reproduce: build/release/bench/bench_prefs_held --levels %d --seed %u\n", levels, seed);
    return 0;
}
