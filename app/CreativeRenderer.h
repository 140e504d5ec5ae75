#pragma once

#include "app/Creatives.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// Renders planned videos, each by a process of the program of its own (a --video run with its own data folder,
// started without a shell, its arguments a list), `jobs` at once, and shows the progress: a bar redrawn in place on
// a terminal, plain lines otherwise.
class CreativeRenderer
{
public:
    CreativeRenderer(std::string program, std::string assetsDir, int jobs, bool terminal, std::ostream& out);

    // Renders every job; the number that failed. A failed video keeps its data folder (its log and errors) and
    // says where it is.
    size_t Render(const std::vector<CreativeJob>& jobs, const CreativeAssets& assets);

private:
    struct Running;

    bool Start(const CreativeJob& job, size_t index, const CreativeAssets& assets, Running& running);
    bool Prepare(const CreativeJob& job, const std::filesystem::path& folder, const CreativeAssets& assets,
                 std::string& error) const;
    std::vector<std::string> Arguments(const CreativeJob& job, const std::filesystem::path& folder) const;
    void Show(bool force);
    void Say(const std::string& line);

    std::string _program;
    std::string _assetsDir;
    int _jobs;
    bool _terminal;
    std::ostream& _out;
    std::filesystem::path _workFolder;
    size_t _videos = 0;
    size_t _videosDone = 0;
    int64_t _frames = 0;
    int64_t _framesDone = 0;
    double _started = 0.0;
    double _lastShown = -1.0;
};

} // namespace app
