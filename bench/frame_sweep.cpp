// The full sweep of the frame checks: every shipped level played by the bot, every frame checked for bubbles off
// the screen, overlapping labels, enemies in saws and ragdolls resting in them. Prints each fault; exit status 1
// when there is one. Usage: bench_frame_sweep [first-index count]   (TOBBLE_BENCH_QUICK=1, as the test command runs
// it: the first level only; the openings of three others are checked by FrameChecksTest)
#include "app/FrameChecks.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    // The test command passes Google Benchmark's options to every bench: they are not a level range.
    const bool range = argc > 1 && argv[1][0] != '-';
    const int first = range ? std::atoi(argv[1]) : 0;
    const int count = range && argc > 2 ? std::atoi(argv[2]) : std::getenv("TOBBLE_BENCH_QUICK") ? 1 : 16;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / fmt::format("tobble-frame-sweep-{}", first);
    std::filesystem::remove_all(scratch);
    const float reach = app::FightReach();
    int faults = 0;
    for (int index = first; index < first + count; ++index) {
        const app::SweptLevel swept = app::SweepLevel(index, scratch, [reach](std::vector<std::string>& found) {
            app::InterfaceFaults(reach, found);
            app::ObstacleFaults(found);
        });
        std::cout << fmt::format("level {}: {} frames, {}, {} faults\n", index, swept.frames,
                                 swept.finished ? "ended" : "did not end", swept.faults.size());
        for (const std::string& fault : swept.faults)
            std::cout << "  " << fault << "\n";
        faults += static_cast<int>(swept.faults.size()) + (swept.finished ? 0 : 1);
    }
    std::filesystem::remove_all(scratch);
    return faults == 0 ? 0 : 1;
}
