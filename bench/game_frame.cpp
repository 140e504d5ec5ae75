// Whole-game headless runs with the bot: the cost of each frame (median and 99th percentile) next to a bare Bullet
// world stepping the same bodies in the same run, heap allocations per frame of play (counted by the replaced
// allocator below), the real-time factor (game seconds per wall second) and peak resident memory.
// Whole-process figures, so it runs the game instead of going through Google Benchmark; it prints its figures and
// the command that reproduces them and never asserts.
// Usage: bench_game_frame [--levels N] [--seed N]   the bot plays N levels in a row from a fresh start
//        bench_game_frame --each-level [--seed N]   every shipped level once; the heaviest is named, then played
//                                                    with 1x, 4x and 16x its enemies, saws and items
//        bench_game_frame --level K [--grow N]      level index K once, its content copied N times
// TOBBLE_BENCH_QUICK=1: two levels in a row only; TOBBLE_BENCH_ALLOCATION_SITES=1: where allocations in play come
// from. TOBBLE_BENCH_DUMP_FRAMES=N: the time of each of the first N frames (boot and build), and under callgrind a
// profile part for each.
#include "BareMirror.h"
#include "BenchTime.h"

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Program.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/Prefs.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/Statistics.h"
#include "game/flow/TemplateLevelManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <map>
#include <new>
#include <optional>
#include <pthread.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include <vector>

namespace {
// The game loop's own allocations (the game loop is single-threaded).
size_t allocations = 0;

// With TOBBLE_BENCH_ALLOCATION_SITES set, frames of play keep the call stack of every 16th allocation in a fixed
// table (taking a stack allocates nothing once backtrace is warm), named and counted at the end.
constexpr int SITE_DEPTH = 16;
constexpr size_t MAX_SITES = 50000;
constexpr int SITE_CALLERS = 3; // named frames per site: the allocating function and two callers
struct Site
{
    void* frames[SITE_DEPTH];
    int depth;
    long long frame;
};
Site sites[MAX_SITES];
size_t siteCount = 0;
bool samplingSites = false;
size_t siteInterval = 1; // TOBBLE_BENCH_ALLOCATION_SITES=N keeps every Nth
bool inSample = false;
long long siteFrame = 0; // the frame being run, to count the frames each site allocates in

void SampleSite()
{
    if (!samplingSites || inSample || allocations % siteInterval != 0 || siteCount >= MAX_SITES)
        return;
    inSample = true;
    Site& site = sites[siteCount++];
    site.depth = backtrace(site.frames, SITE_DEPTH);
    site.frame = siteFrame;
    inSample = false;
}

// Allocations of other threads (scene parsing, audio) are counted apart: they never hold up a frame.
pthread_t mainThread = pthread_self();
std::atomic<size_t> otherThreadAllocations{0};

void Count()
{
    if (pthread_equal(pthread_self(), mainThread))
        ++allocations;
    else
        otherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// Every heap allocation goes through these, the C++ ones (operator new calls malloc) and the C ones of the
// libraries (SQLite, the JSON writer's buffers, stdio) alike.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);

void* malloc(size_t size)
{
    Count();
    SampleSite();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    Count();
    SampleSite();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size)
{
    Count();
    SampleSite();
    return __libc_realloc(memory, size);
}
void* memalign(size_t alignment, size_t size)
{
    Count();
    SampleSite();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** result, size_t alignment, size_t size)
{
    void* memory = memalign(alignment, size);
    if (!memory)
        return ENOMEM;
    *result = memory;
    return 0;
}
void free(void* memory)
{
    __libc_free(memory);
}
}

namespace {
// The first frames of a run load the boot and game scenes; steady play starts after them.
constexpr int64_t WARM_UP_FRAMES = 300;

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// The frames of one level of the run (by its index in the level list) and what the bare world took for them.
struct LevelFrames
{
    std::vector<double> gameMs;
    std::vector<double> bareMs;
    double objects = 0.0;
};
// The first frame of each kept stack that is neither the allocator nor the standard library, named, by count.
void PrintAllocationSites()
{
    std::map<std::string, size_t> counts;
    std::map<std::string, std::set<long long>> frames;
    const char* stackOf = std::getenv("TOBBLE_BENCH_SITE_STACK");
    std::set<long long> logFrames, otherFrames; // frames with a log or analytics line's allocations, and others
    bool stackShown = false;
    for (size_t i = 0; i < siteCount; ++i) {
        char** names = backtrace_symbols(sites[i].frames, sites[i].depth);
        std::string chosen = "?";
        int named = 0;
        for (int f = 0; names && f < sites[i].depth; ++f) {
            std::string name = names[f];
            const size_t open = name.find('('), plus = name.find('+', open);
            if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
                continue;
            std::string mangled = name.substr(open + 1, plus - open - 1);
            int status = 0;
            char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
            std::string readable = status == 0 && plain ? plain : mangled;
            std::free(plain);
            if (readable.starts_with("std::") || readable.starts_with("operator new") || readable == "malloc" ||
                readable == "calloc" || readable == "realloc" || readable == "memalign" ||
                readable.starts_with("sqlite3Malloc") || readable.starts_with("btAlignedAlloc") ||
                readable.starts_with("__gnu_cxx") || readable.find("Allocate") != std::string::npos ||
                readable.find("SampleSite") != std::string::npos)
                continue;
            if (chosen == "?")
                chosen.clear();
            else
                chosen += " < ";
            chosen += readable.substr(0, readable.find('('));
            if (++named == SITE_CALLERS)
                break;
        }
        // TOBBLE_BENCH_SITE_STACK=text: the whole stack of the first site whose name holds the text.
        if (stackOf && !stackShown && chosen.find(stackOf) != std::string::npos) {
            stackShown = true;
            std::printf("stack of %s:\n", chosen.c_str());
            for (int f = 0; names && f < sites[i].depth; ++f)
                std::printf("    %s\n", names[f]);
        }
        bool logLine = false;
        for (int f = 0; names && f < sites[i].depth && !logLine; ++f)
            logLine = std::strstr(names[f], "Analytics") || std::strstr(names[f], "SdkBackend") ||
                      std::strstr(names[f], "Log5Write");
        (logLine ? logFrames : otherFrames).insert(sites[i].frame);
        if (std::getenv("TOBBLE_BENCH_SITE_FRAMES"))
            std::printf("frame %lld: %s\n", sites[i].frame, chosen.c_str());
        std::free(names);
        ++counts[chosen];
        frames[chosen].insert(sites[i].frame);
    }
    size_t onlyLog = 0;
    for (long long frame : logFrames)
        onlyLog += otherFrames.contains(frame) ? 0 : 1;
    std::printf("frames of play that allocate (of the kept sites): %zu, of which %zu only for the log and analytics "
                "lines of rare events\n",
                logFrames.size() + otherFrames.size() - (logFrames.size() - onlyLog), onlyLog);
    std::vector<std::pair<size_t, std::string>> sorted;
    for (const auto& [name, count] : counts)
        sorted.emplace_back(count, name);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("allocation sites (every %zuth allocation in play, %zu kept; kept ones, frames they fell in):\n",
                siteInterval, siteCount);
    for (size_t i = 0; i < sorted.size() && i < 40; ++i)
        std::printf("  %6zu %6zu  %s\n", sorted[i].first, frames[sorted[i].second].size(), sorted[i].second.c_str());
}
// What one run asks for: a fresh start playing `levels` levels, or one level by index, its content copied `grow` times.
struct RunSpec
{
    int levels = 1;
    std::optional<int> levelIndex;
    int grow = 1;
    uint32_t seed = 1;
    bool listSites = false;
};

struct RunFigures
{
    std::vector<double> frameMs;
    std::map<int, LevelFrames> byLevel;
    size_t steadyAllocations = 0;
    size_t playAllocations = 0;
    size_t playFrames = 0;
    size_t quietPlayFrames = 0; // frames of play that allocated nothing
    int64_t framesRun = 0;
    double wallSeconds = 0.0; // game frames only
    double bareSeconds = 0.0;
    std::optional<bool> won; // of the last level
    int levelCount = 0;       // in the shipped list
    // The frame that copied a level's template and the frame after it (its Start and first update), summed.
    std::vector<double> levelBuildMs;
};

// Level copies go beside the track, each with the track under it, so the bot's own run is the same.
constexpr float COPY_SPACING = 40.0f;
constexpr int64_t SINGLE_LEVEL_FRAMES = 12000;

void GrowLevel(Infrastructure::Level& level, int grow)
{
    std::vector<engine::GameObject*> originals;
    for (engine::Transform* child : level.GetTransform().Children())
        if (child->GetGameObject().Name() == "Content" || child->GetGameObject().Name() == "Track")
            originals.push_back(&child->GetGameObject());
    for (int copy = 1; copy < grow; ++copy)
        for (engine::GameObject* original : originals) {
            engine::GameObject& made = engine::Instantiate(*original, &level.GetTransform());
            const float side = (copy % 2 ? 1.0f : -1.0f) * COPY_SPACING * static_cast<float>((copy + 1) / 2);
            made.GetTransform().SetLocalPosition(original->GetTransform().LocalPosition() + glm::vec3(side, 0, 0));
        }
}

std::optional<RunFigures> Run(const RunSpec& spec)
{
    char dataDir[] = "/tmp/tobble-bench-XXXXXX";
    if (!mkdtemp(dataDir))
        return std::nullopt;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = spec.levels;
    options.seed = spec.seed;
    options.dataDir = dataDir;
    options.logFile = std::string(dataDir) + "/log.txt";
    if (spec.levelIndex) {
        options.quiet = true;
        // A level the bot cannot finish still ends the run.
        options.maxFrames = SINGLE_LEVEL_FRAMES;
    }
    app::Session session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "bench_game_frame: %s\n", error.c_str());
        return std::nullopt;
    }
    if (spec.levelIndex)
        engine::Prefs::SetInt("CurrentLevelNumber", *spec.levelIndex);
    // The log still goes to its file; the figures are what this prints.
    engine::Log::EnableConsole(false);
    using Clock = std::chrono::steady_clock;
    RunFigures figures;
    BareMirror bare;
    Clock::duration bareTotal{};
    engine::Ref<Infrastructure::Level> grown;
    engine::Ref<Infrastructure::LevelManagerController> controller;
    const Infrastructure::Level* shownLevel = nullptr;
    double buildFrameMs = -1.0; // the copying frame's cost, until the frame after it ends
    // A single level is measured from its first frame; a run in a row after the boot and game scenes load.
    const int64_t warmUp = spec.levelIndex ? 0 : WARM_UP_FRAMES;
    if (spec.listSites) {
        void* warm[1];
        backtrace(warm, 1);
    }
    bool sampleThisFrame = false;
    const char* dumpFrames = std::getenv("TOBBLE_BENCH_DUMP_FRAMES");
    const int64_t dumpedFrames = dumpFrames ? std::atoll(dumpFrames) : 0;
    const Clock::time_point start = Clock::now();
    for (bool running = true; running;) {
        if (spec.grow > 1 && !grown)
            if (auto* level = engine::FindObjectOfType<Infrastructure::Level>(); level && !level->LevelStarted()) {
                GrowLevel(*level, spec.grow);
                grown = level;
            }
        const size_t allocationsBefore = allocations;
        const double fixedBefore = engine::Time::FixedTime();
        const Clock::time_point before = Clock::now();
        siteFrame = session.FramesRun();
        samplingSites = sampleThisFrame;
        running = session.Frame(app::STANDARD_FRAME);
        samplingSites = false;
        if (session.FramesRun() <= dumpedFrames) {
            CALLGRIND_DUMP_STATS_AT(("frame " + std::to_string(session.FramesRun())).c_str());
            std::printf("frame %lld: %.3f ms\n", static_cast<long long>(session.FramesRun()),
                        std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        }
        const Clock::time_point after = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(after - before).count();
        const size_t frameAllocations = allocations - allocationsBefore;
        const app::Autoplay* bot = session.Bot();
        const bool playing = bot && bot->Run() && !bot->Run()->won;
        sampleThisFrame = spec.listSites && session.FramesRun() >= warmUp && playing;
        if (bot && bot->Run())
            figures.won = bot->Run()->won;
        if (!controller)
            controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
        const Infrastructure::Level* onScreen =
            controller && controller->Current() ? controller->Current()->CurrentLevel() : nullptr;
        if (buildFrameMs >= 0.0) {
            figures.levelBuildMs.push_back(buildFrameMs + ms);
            buildFrameMs = -1.0;
        }
        if (onScreen && onScreen != shownLevel)
            buildFrameMs = ms;
        shownLevel = onScreen;
        if (!figures.levelCount)
            if (auto* controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>())
                if (auto* templates = dynamic_cast<Infrastructure::TemplateLevelManager*>(controller->Current()))
                    figures.levelCount = static_cast<int>(templates->Levels().size());
        if (session.FramesRun() <= warmUp || !running)
            continue;
        figures.frameMs.push_back(ms);
        figures.steadyAllocations += frameAllocations;
        if (playing) {
            figures.playAllocations += frameAllocations;
            ++figures.playFrames;
            figures.quietPlayFrames += frameAllocations == 0 ? 1 : 0;
        }
        // The same number of fixed steps in the bare world, its bodies placed where the game's are now.
        double bareMs = 0.0;
        auto* physics =
            engine::Runtime::Exists() ? engine::Runtime::Current().FindSystem<engine::PhysicsWorld>() : nullptr;
        const auto steps =
            static_cast<int>(std::lround((engine::Time::FixedTime() - fixedBefore) / engine::Time::FixedDeltaTime()));
        if (physics && steps > 0) {
            bare.Follow(physics->Impl().BulletWorld(), &physics->Impl());
            const Clock::time_point bareStart = Clock::now();
            for (int i = 0; i < steps; ++i)
                bare.Step(static_cast<float>(engine::Time::FixedDeltaTime()));
            const Clock::duration took = Clock::now() - bareStart;
            bareTotal += took;
            bareMs = std::chrono::duration<double, std::milli>(took).count();
        }
        LevelFrames& level = figures.byLevel[Infrastructure::Statistics::CurrentLevelIndex()];
        level.gameMs.push_back(ms);
        level.bareMs.push_back(bareMs);
        level.objects += physics ? physics->CollisionObjectCount() : 0;
    }
    samplingSites = false;
    figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start - bareTotal).count();
    figures.bareSeconds = std::chrono::duration<double>(bareTotal).count();
    figures.framesRun = session.FramesRun();
    return figures;
}

double Objects(const LevelFrames& level)
{
    return level.objects / static_cast<double>(std::max<size_t>(1, level.gameMs.size()));
}

double Ratio(double game, double bare)
{
    return bare > 0 ? game / bare : 0.0;
}

double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int InARow(const RunSpec& spec)
{
    const std::optional<RunFigures> run = Run(spec);
    if (!run)
        return 1;
    const double steadyFrames = static_cast<double>(std::max<size_t>(1, run->frameMs.size()));
    if (spec.levelIndex)
        std::printf("game_frame: level index %d, content x%d, by the bot, %lld frames, headless\n", *spec.levelIndex,
                    spec.grow, static_cast<long long>(run->framesRun));
    else
        std::printf("game_frame: %d levels by the bot, %lld frames, headless\n", spec.levels,
                    static_cast<long long>(run->framesRun));
    std::printf("frame cost median %.4f ms, p99 %.4f ms\n", Percentile(run->frameMs, 0.5),
                Percentile(run->frameMs, 0.99));
    const LevelFrames* heaviest = nullptr;
    int heaviestIndex = -1;
    for (const auto& [index, level] : run->byLevel) {
        std::printf("level index %d: %zu frames, %.0f collision objects, game frame median %.4f ms p99 %.4f ms, bare "
                    "Bullet median %.4f ms p99 %.4f ms\n",
                    index, level.gameMs.size(), Objects(level), Percentile(level.gameMs, 0.5),
                    Percentile(level.gameMs, 0.99), Percentile(level.bareMs, 0.5), Percentile(level.bareMs, 0.99));
        if (!heaviest || Objects(level) > Objects(*heaviest)) {
            heaviest = &level;
            heaviestIndex = index;
        }
    }
    if (heaviest)
        std::printf("heaviest level reached (index %d): game frame / bare Bullet, median %.2fx, p99 %.2fx (goal 1.5x)\n",
                    heaviestIndex, Ratio(Percentile(heaviest->gameMs, 0.5), Percentile(heaviest->bareMs, 0.5)),
                    Ratio(Percentile(heaviest->gameMs, 0.99), Percentile(heaviest->bareMs, 0.99)));
    std::printf("whole run: game frames / bare Bullet steps %.2fx\n", Ratio(run->wallSeconds, run->bareSeconds));
    std::printf("heap allocations per frame of play %.2f over %zu frames, %.1f%% of them with none (goal 0); per frame "
                "after the first %lld, loading and windows included, %.2f\n",
                static_cast<double>(run->playAllocations) / static_cast<double>(std::max<size_t>(1, run->playFrames)),
                run->playFrames,
                100.0 * static_cast<double>(run->quietPlayFrames) / static_cast<double>(std::max<size_t>(1, run->playFrames)),
                static_cast<long long>(WARM_UP_FRAMES),
                static_cast<double>(run->steadyAllocations) / steadyFrames);
    std::printf("heap allocations of other threads (scene parsing, sound) over the whole run %zu, not counted above\n",
                otherThreadAllocations.load());
    std::printf("real-time factor %.1fx (game seconds per wall second of game frames; goal 300x)\n",
                static_cast<double>(run->framesRun) * app::STANDARD_FRAME / run->wallSeconds);
    std::printf("level build (template copy to the end of its first frame), median %.2f ms, slowest %.2f ms, %zu "
                "builds\n",
                Percentile(run->levelBuildMs, 0.5), Percentile(run->levelBuildMs, 1.0), run->levelBuildMs.size());
    std::printf("peak resident memory %.1f MB\n", PeakResidentMb());
    if (spec.listSites)
        PrintAllocationSites();
    if (spec.levelIndex)
        std::printf("reproduce: build/release/bench/bench_game_frame --level %d --grow %d --seed %u\n",
                    *spec.levelIndex, spec.grow, spec.seed);
    else
        std::printf("reproduce: build/release/bench/bench_game_frame --levels %d --seed %u\n", spec.levels,
                    spec.seed);
    return 0;
}

int EachLevel(RunSpec spec)
{
    struct Row
    {
        int index;
        LevelFrames frames;
    };
    std::vector<Row> rows;
    std::vector<double> builds;
    for (int index = 0, count = 1; index < count; ++index) {
        spec.levelIndex = index;
        const std::optional<RunFigures> run = Run(spec);
        if (!run || run->byLevel.empty())
            return 1;
        count = run->levelCount;
        const LevelFrames& frames = run->byLevel.begin()->second;
        rows.push_back({index, frames});
        builds.insert(builds.end(), run->levelBuildMs.begin(), run->levelBuildMs.end());
        std::printf("level index %d: %zu frames, %.0f collision objects, game %.4f ms median %.4f ms p99, bare Bullet "
                    "%.4f ms median, game / bare %.2fx median, %.2fx p99, %s\n",
                    index, frames.gameMs.size(), Objects(frames), Percentile(frames.gameMs, 0.5),
                    Percentile(frames.gameMs, 0.99), Percentile(frames.bareMs, 0.5),
                    Ratio(Percentile(frames.gameMs, 0.5), Percentile(frames.bareMs, 0.5)),
                    Ratio(Percentile(frames.gameMs, 0.99), Percentile(frames.bareMs, 0.99)),
                    run->won ? (*run->won ? "won" : "lost") : "unfinished");
    }
    if (rows.empty())
        return 1;
    const Row& heaviest = *std::max_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return Objects(a.frames) < Objects(b.frames);
    });
    std::printf("level build (template copy to the end of its first frame), median %.2f ms, slowest %.2f ms\n",
                Percentile(builds, 0.5), Percentile(builds, 1.0));
    std::printf("heaviest shipped level: index %d, %.0f collision objects: game frame / bare Bullet, median %.2fx, "
                "p99 %.2fx (goal 1.5x)\n",
                heaviest.index, Objects(heaviest.frames),
                Ratio(Percentile(heaviest.frames.gameMs, 0.5), Percentile(heaviest.frames.bareMs, 0.5)),
                Ratio(Percentile(heaviest.frames.gameMs, 0.99), Percentile(heaviest.frames.bareMs, 0.99)));
    double base = 0.0;
    for (int grow : {1, 4, 16}) {
        spec.levelIndex = heaviest.index;
        spec.grow = grow;
        const std::optional<RunFigures> run = Run(spec);
        if (!run || run->byLevel.empty())
            return 1;
        const LevelFrames& frames = run->byLevel.begin()->second;
        const double median = Percentile(frames.gameMs, 0.5);
        if (grow == 1)
            base = median;
        std::printf("growth %2dx content: %.0f collision objects, frame median %.4f ms (%.2fx of 1x), p99 %.4f ms, "
                    "bare Bullet median %.4f ms\n",
                    grow, Objects(frames), median, Ratio(median, base), Percentile(frames.gameMs, 0.99),
                    Percentile(frames.bareMs, 0.5));
    }
    std::printf("reproduce: build/release/bench/bench_game_frame --each-level --seed %u\n", spec.seed);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    RunSpec spec;
    spec.levels = BenchMinTime(1.0) < 0.5 ? 2 : 20;
    if (const char* sites = std::getenv("TOBBLE_BENCH_ALLOCATION_SITES")) {
        spec.listSites = true;
        siteInterval = static_cast<size_t>(std::max(1, std::atoi(sites)));
    }
    bool eachLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--each-level")
            eachLevel = true;
        else if (argument == "--levels" && i + 1 < argc)
            spec.levels = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--level" && i + 1 < argc)
            spec.levelIndex = std::max(0, std::atoi(argv[++i]));
        else if (argument == "--grow" && i + 1 < argc)
            spec.grow = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--seed" && i + 1 < argc)
            spec.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    }
    if (eachLevel || spec.levelIndex)
        spec.levels = 1;
    if (eachLevel)
        return EachLevel(spec);
    return InARow(spec);
}
