// Cold start and peak memory of the game as a player launches it: the game is started as its own process, once
// windowed (it needs a display; under Xvfb that is the software renderer) and once headless, each time on a fresh
// data folder, and stops after its first presented frame. The wall time from launch to exit bounds the time to the
// first rendered frame from above (it includes tearing down); peak resident memory is the child's own. A headless
// bot run over several levels, and a windowed one over one level (it runs in real time), give the peak of play. A whole-process figure: no Google Benchmark.
// Usage: bench_startup [--runs N] [--levels N]   (TOBBLE_BENCH_QUICK=1: one run, one level)
#include "BenchTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Launch
{
    double seconds = 0.0;
    double peakMb = 0.0;
    int status = -1;
};

std::optional<Launch> Run(const std::string& game, std::vector<std::string> arguments)
{
    char folder[] = "/tmp/tobble-startup-XXXXXX";
    if (!mkdtemp(folder))
        return std::nullopt;
    arguments.insert(arguments.end(), {"--data-dir", folder, "--log", std::string(folder) + "/log.txt"});
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(game.c_str()));
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(game.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return std::nullopt;
    Launch launch;
    launch.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    launch.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    launch.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove_all(folder);
    return launch;
}

void Report(const char* what, const std::string& game, const std::vector<std::string>& arguments, int runs)
{
    std::vector<double> seconds;
    double peak = 0.0;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Launch> launch = Run(game, arguments);
        if (!launch || launch->status != 0) {
            std::printf("%s: the game did not run (status %d)\n", what, launch ? launch->status : -1);
            return;
        }
        seconds.push_back(launch->seconds);
        peak = std::max(peak, launch->peakMb);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%s: launch to exit, median %.3f s (best %.3f s, %d runs); peak resident memory %.1f MB\n",
                what, seconds[seconds.size() / 2], seconds.front(), runs, peak);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool quick = BenchMinTime(1.0) < 0.5;
    int runs = quick ? 1 : 5;
    int levels = quick ? 1 : 10;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::string_view(argv[i]) == "--levels")
            levels = std::max(1, std::atoi(argv[++i]));
    }
    const std::string game = (fs::absolute(argv[0]).parent_path() / ".." / "app" / "tobble-rush").lexically_normal();
    if (!fs::exists(game)) {
        std::fprintf(stderr, "bench_startup: %s is not built\n", game.c_str());
        return 1;
    }
    if (std::getenv("DISPLAY"))
        Report("windowed 720 x 1280, first frame", game, {"--window", "720x1280", "--max-frames", "1"}, runs);
    else
        std::printf("windowed: no display (run under xvfb-run for the windowed figures)\n");
    Report("headless, first frame", game, {"--headless", "--max-frames", "1"}, runs);
    Report(("headless bot, " + std::to_string(levels) + " levels").c_str(), game,
           {"--headless", "--autoplay", "--seed", "1", "--levels", std::to_string(levels)}, 1);
    // A window runs in real time: one level is the most this waits for.
    if (std::getenv("DISPLAY") && !quick)
        Report("windowed bot, 1 level", game, {"--window", "720x1280", "--autoplay", "--seed", "1", "--levels", "1"}, 1);
    std::printf("reproduce: xvfb-run -a -s \"-screen 0 1200x2000x24\" build/release/bench/bench_startup --runs %d "
                "--levels %d\n",
                runs, levels);
    return 0;
}
