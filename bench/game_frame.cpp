// Whole-game headless run with the bot: the cost of each frame (median and 99th percentile) next to a bare Bullet
// world stepping the same bodies in the same run (per level, the heaviest named), heap allocations per frame in
// steady play (counted by the replaced global allocator below), the real-time factor (game seconds per wall
// second) and peak resident memory. A whole-process figure, so it runs the game once instead of through
// Google Benchmark; it prints its figures and the command that reproduces them and never asserts.
// Usage: bench_game_frame [--levels N] [--seed N]   (TOBBLE_BENCH_QUICK=1: two levels;
// TOBBLE_BENCH_ALLOCATION_SITES=1: where the steady allocations come from)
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
#include "game/flow/Statistics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {
// Plain counter: the game loop is single-threaded, and a thread of the loaders adding to it only adds noise.
size_t allocations = 0;

// With TOBBLE_BENCH_ALLOCATION_SITES set, frames of play keep the call stack of every 16th allocation in a fixed
// table (taking a stack allocates nothing once backtrace is warm), named and counted at the end.
constexpr int SITE_DEPTH = 10;
constexpr size_t MAX_SITES = 20000;
struct Site
{
    void* frames[SITE_DEPTH];
    int depth;
};
Site sites[MAX_SITES];
size_t siteCount = 0;
bool samplingSites = false;
bool inSample = false;

void SampleSite()
{
    if (!samplingSites || inSample || allocations % 16 != 0 || siteCount >= MAX_SITES)
        return;
    inSample = true;
    Site& site = sites[siteCount++];
    site.depth = backtrace(site.frames, SITE_DEPTH);
    inSample = false;
}

void* Allocate(size_t size)
{
    ++allocations;
    SampleSite();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept
{
    std::free(memory);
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
    for (size_t i = 0; i < siteCount; ++i) {
        char** names = backtrace_symbols(sites[i].frames, sites[i].depth);
        std::string chosen = "?";
        for (int f = 2; names && f < sites[i].depth; ++f) {
            std::string name = names[f];
            const size_t open = name.find('('), plus = name.find('+', open);
            if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
                continue;
            std::string mangled = name.substr(open + 1, plus - open - 1);
            int status = 0;
            char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
            std::string readable = status == 0 && plain ? plain : mangled;
            std::free(plain);
            if (readable.starts_with("std::") || readable.starts_with("operator new") ||
                readable.starts_with("__gnu_cxx") || readable.find("Allocate") != std::string::npos ||
                readable.find("SampleSite") != std::string::npos)
                continue;
            chosen = readable.substr(0, 150);
            break;
        }
        std::free(names);
        ++counts[chosen];
    }
    std::vector<std::pair<size_t, std::string>> sorted;
    for (const auto& [name, count] : counts)
        sorted.emplace_back(count, name);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("allocation sites (every 16th allocation in play, %zu kept):\n", siteCount);
    for (size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::printf("  %6zu  %s\n", sorted[i].first, sorted[i].second.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    int levels = BenchMinTime(1.0) < 0.5 ? 2 : 20;
    uint32_t seed = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--levels")
            levels = std::max(1, std::atoi(argv[++i]));
        else if (std::string_view(argv[i]) == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    }
    char dataDir[] = "/tmp/tobble-bench-XXXXXX";
    if (!mkdtemp(dataDir))
        return 1;
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.dataDir = dataDir;
    options.logFile = std::string(dataDir) + "/log.txt";
    app::Session session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "bench_game_frame: %s\n", error.c_str());
        return 1;
    }
    // The log still goes to its file; the figures are what this prints.
    engine::Log::EnableConsole(false);
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    std::map<int, LevelFrames> byLevel;
    BareMirror bare;
    size_t steadyAllocations = 0;
    // Frames of a level being played (started, no result yet): no loading, no window.
    size_t playAllocations = 0;
    size_t playFrames = 0;
    const bool listSites = std::getenv("TOBBLE_BENCH_ALLOCATION_SITES") != nullptr;
    if (listSites) {
        void* warm[1];
        backtrace(warm, 1);
    }
    Clock::duration bareTotal{};
    const Clock::time_point start = Clock::now();
    for (bool running = true; running;) {
        const size_t allocationsBefore = allocations;
        const double fixedBefore = engine::Time::FixedTime();
        const Clock::time_point before = Clock::now();
        running = session.Frame(app::STANDARD_FRAME);
        const Clock::time_point after = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(after - before).count();
        const app::Autoplay* bot = session.Bot();
        const bool playing = bot && bot->Run() && !bot->Run()->won;
        samplingSites = listSites && session.FramesRun() >= WARM_UP_FRAMES && playing;
        const size_t frameAllocations = allocations - allocationsBefore;
        if (session.FramesRun() <= WARM_UP_FRAMES || !running)
            continue;
        frameMs.push_back(ms);
        steadyAllocations += frameAllocations;
        if (playing) {
            playAllocations += frameAllocations;
            ++playFrames;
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
        LevelFrames& level = byLevel[Infrastructure::Statistics::CurrentLevelIndex()];
        level.gameMs.push_back(ms);
        level.bareMs.push_back(bareMs);
        level.objects += physics ? physics->CollisionObjectCount() : 0;
    }
    const Clock::duration gameTotal = Clock::now() - start - bareTotal;
    const double wallSeconds = std::chrono::duration<double>(gameTotal).count();
    const double gameSeconds = static_cast<double>(session.FramesRun()) * app::STANDARD_FRAME;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double steadyFrames = static_cast<double>(std::max<size_t>(1, frameMs.size()));
    std::printf("game_frame: %d levels by the bot, %lld frames, headless\n", levels,
                static_cast<long long>(session.FramesRun()));
    std::printf("frame cost median %.4f ms, p99 %.4f ms\n", Percentile(frameMs, 0.5), Percentile(frameMs, 0.99));
    // The heaviest level: the most collision objects on average over its frames.
    const LevelFrames* heaviest = nullptr;
    int heaviestIndex = -1;
    for (const auto& [index, level] : byLevel) {
        const double frames = static_cast<double>(std::max<size_t>(1, level.gameMs.size()));
        std::printf("level index %d: %zu frames, %.0f collision objects, game frame median %.4f ms p99 %.4f ms, bare "
                    "Bullet median %.4f ms p99 %.4f ms\n",
                    index, level.gameMs.size(), level.objects / frames, Percentile(level.gameMs, 0.5),
                    Percentile(level.gameMs, 0.99), Percentile(level.bareMs, 0.5), Percentile(level.bareMs, 0.99));
        if (!heaviest || level.objects / frames > heaviest->objects / std::max<size_t>(1, heaviest->gameMs.size())) {
            heaviest = &level;
            heaviestIndex = index;
        }
    }
    if (heaviest) {
        const double bareMedian = Percentile(heaviest->bareMs, 0.5);
        const double bareP99 = Percentile(heaviest->bareMs, 0.99);
        std::printf("heaviest level (index %d): game frame / bare Bullet, median %.2fx, p99 %.2fx (goal 1.5x)\n",
                    heaviestIndex, bareMedian > 0 ? Percentile(heaviest->gameMs, 0.5) / bareMedian : 0.0,
                    bareP99 > 0 ? Percentile(heaviest->gameMs, 0.99) / bareP99 : 0.0);
    }
    const double bareSeconds = std::chrono::duration<double>(bareTotal).count();
    std::printf("whole run: game frames / bare Bullet steps %.2fx\n",
                bareSeconds > 0 ? wallSeconds / bareSeconds : 0.0);
    std::printf("heap allocations per frame of play %.2f over %zu frames (goal 0); per frame after the first %lld, "
                "loading and windows included, %.2f\n",
                static_cast<double>(playAllocations) / static_cast<double>(std::max<size_t>(1, playFrames)),
                playFrames, static_cast<long long>(WARM_UP_FRAMES),
                static_cast<double>(steadyAllocations) / steadyFrames);
    std::printf("real-time factor %.1fx (game seconds per wall second of game frames; goal 300x)\n",
                gameSeconds / wallSeconds);
    std::printf("peak resident memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    samplingSites = false;
    if (listSites)
        PrintAllocationSites();
    std::printf("reproduce: build/release/bench/bench_game_frame --levels %d --seed %u\n", levels, seed);
    return 0;
}
