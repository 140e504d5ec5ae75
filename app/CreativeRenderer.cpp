/*
 * Renders a batch of videos by running the program itself as child processes, several at once, and
 * reports progress for the whole batch. For each job it fills a private data folder, spawns a
 * child with that folder on its command line, and reads the child's standard output through a
 * pipe. One loop on one thread starts renders, polls the pipes and redraws the status. The end of
 * a pipe marks the end of its render; the exit status and the last reported frame count then
 * decide whether it succeeded. Folders of successful renders are deleted, those of failed ones
 * stay for inspection.
 */
#include "app/CreativeRenderer.h"

#include "engine/platform/Prefs.h"
#include "game/maker/MyPoliciesHandler.h"
#include "game/panels/SkinWardrobe.h"
#include "game/services/Constants.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace app {

namespace fs = std::filesystem;

namespace {
// Non-terminal output says where the batch stands this often, besides a line a finished video.
constexpr double STATUS_INTERVAL = 10.0;
// The bar is redrawn at most this often.
constexpr double REDRAW_INTERVAL = 0.2;

// Seconds on the steady clock, so a change of the system time cannot upset intervals or the time
// estimate. Only differences between two values mean anything.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The last line that is not empty, so trailing blank lines do not hide a message. A file that
// cannot be opened gives an empty string, which the caller replaces with a frame count.
std::string LastLine(const fs::path& file)
{
    std::ifstream stream(file);
    std::string line;
    std::string last;
    while (std::getline(stream, line))
        if (!line.empty())
            last = line;
    return last;
}

// The environment of a render: the program's own, and llvmpipe's threads shared out between the renders at once.
std::vector<std::string> ChildEnvironment(int jobs)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    // A value already set by the user wins. Otherwise 16 cores and 4 jobs give each render 4
    // threads, while 2 cores and 4 jobs divide to 0 and are raised to 1. An unknown core count is
    // reported as 0 and taken as 1.
    if (!std::getenv("LP_NUM_THREADS")) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        variables.push_back("LP_NUM_THREADS=" + std::to_string(std::max(1, cores / std::max(jobs, 1))));
    }
    return variables;
}

// Builds the null-terminated array that posix_spawn takes for arguments and environment. The
// pointers lead into the strings of the given vector, so it must stay alive and unchanged until
// the spawn call has returned.
std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

// One child process and what has been read from it so far. It has no destructor that cleans up:
// Render closes the pipe and reaps the process. The job pointer leads into the caller's list,
// which must outlive the render.
struct CreativeRenderer::Running
{
    const CreativeJob* job = nullptr;
    fs::path folder;
    pid_t process = -1;
    int output = -1;
    // Output received after the last newline, kept until the rest of its line arrives.
    std::string pending;
    // The latest running total the child reported, not an increment.
    int64_t frames = 0;
};

// At least one job at a time is enforced, since with zero slots Render's loop would start nothing
// and never end. The output stream is not owned and must outlive this object.
CreativeRenderer::CreativeRenderer(std::string program, std::string assetsDir, int jobs, bool terminal,
                                   std::ostream& out)
    : _program(std::move(program)), _assetsDir(std::move(assetsDir)), _jobs(std::max(jobs, 1)), _terminal(terminal),
      _out(out)
{
}

// A fresh store: the shot's level, balance and worn skin, and the first-start notice already accepted (unless the
// shot asks for it), so that a recording made on a played copy replays the same.
bool CreativeRenderer::Prepare(const CreativeJob& job, const fs::path& folder, const CreativeAssets& assets,
                               std::string& error) const
{
    using Keys = Infrastructure::Constants::StoredKeyNames;
    using Prefix = Infrastructure::Constants::SavableValuePrefix;
    std::error_code fsError;
    fs::create_directories(folder, fsError);
    if (fsError || !engine::Prefs::Open(folder)) {
        error = "cannot make the data folder " + folder.string() + (fsError ? ": " + fsError.message() : "");
        return false;
    }
    engine::Prefs::SetInt(Keys::PLAYER_LEVEL, job.level);
    // Stored one below the level: for level 5, PLAYER_LEVEL is 5 and this is 4.
    engine::Prefs::SetInt(Keys::CURRENT_LEVEL_NUMBER, job.level - 1);
    engine::Prefs::SetInt(Keys::LEVEL_LIST_VERSION, assets.listVersion);
    if (!job.notice) {
        engine::Prefs::SetInt(Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::PrivacyPolicyAcceptedWord, 1);
        engine::Prefs::SetInt(Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::TermsOfServiceAcceptedWord, 1);
    }
    if (job.money)
        engine::Prefs::SetInt(std::string(Prefix::INT_DATA_VALUE) + "Money", *job.money);
    if (job.skin) {
        // The owned list ends each name with a newline and starts with the first skin of the
        // assets. With first skin A, a shot wearing B stores "A\nB\n", and one wearing A stores
        // just "A\n", without a duplicate. The skin list must not be empty when a shot names a
        // skin.
        const std::string owned =
            assets.skins.front() + "\n" + (*job.skin == assets.skins.front() ? "" : *job.skin + "\n");
        engine::Prefs::SetString(std::string(Prefix::STRING_DATA_VALUE) + UI::SkinWardrobe::OWNED_KEY, owned);
        engine::Prefs::SetString(std::string(Prefix::STRING_DATA_VALUE) + UI::SkinWardrobe::WORN_KEY, *job.skin);
    }
    // The store is closed before the child is spawned, so the child finds the finished values in
    // its data folder.
    const bool saved = engine::Prefs::Close();
    if (!saved) {
        error = "cannot write the store in " + folder.string() + ": " + engine::Prefs::Trouble();
        return false;
    }
    std::ofstream input(folder / "shot.input", std::ios::binary | std::ios::trunc);
    input << job.input;
    if (!input) {
        error = "cannot write " + (folder / "shot.input").string();
        return false;
    }
    return true;
}

std::vector<std::string> CreativeRenderer::Arguments(const CreativeJob& job, const fs::path& folder) const
{
    // The program's path comes first because Start uses the first argument both as argv[0] and as
    // the file to execute.
    std::vector<std::string> arguments = {_program,
                                          "--video",
                                          job.output.string(),
                                          "--window",
                                          fmt::format("{}x{}", job.size.x, job.size.y),
                                          "--max-frames",
                                          std::to_string(job.frames),
                                          "--data-dir",
                                          folder.string(),
                                          "--assets",
                                          _assetsDir,
                                          "--input",
                                          (folder / "shot.input").string(),
                                          "--creative-recorder",
                                          "--progress"};
    if (job.bot)
        arguments.emplace_back("--autoplay");
    if (job.seed) {
        arguments.emplace_back("--seed");
        arguments.push_back(std::to_string(*job.seed));
    } else if (job.bot) {
        // The bot's run repeats from one render to the next.
        arguments.emplace_back("--seed");
        arguments.emplace_back("1");
    }
    return arguments;
}

bool CreativeRenderer::Start(const CreativeJob& job, size_t index, const CreativeAssets& assets, Running& running)
{
    running = Running{};
    running.job = &job;
    // The index keeps apart two jobs whose output files share a name in different directories.
    running.folder = _workFolder / fmt::format("{:02}-{}", index, job.output.stem().string());
    std::string error;
    if (!Prepare(job, running.folder, assets, error)) {
        Say("failed " + job.label + ": " + error);
        return false;
    }
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps the pipe ends out of the other renders. A sibling that inherited a write
    // end would hold the pipe open, and the end of this render would go unnoticed until that
    // sibling ended too.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        Say("failed " + job.label + ": no pipe to the render (" + std::strerror(errno) + ")");
        return false;
    }
    std::vector<std::string> arguments = Arguments(job, running.folder);
    std::vector<std::string> environment = ChildEnvironment(_jobs);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const std::string errors = (running.folder / "errors.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made on standard output does not carry the close-on-exec flag, so it is the
    // one pipe end the child keeps. The parent closes its own write end after the spawn, otherwise
    // reading would never reach the end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&running.process, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // posix_spawn returns its error number instead of setting errno, hence strerror on the result.
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        Say("failed " + job.label + ": cannot start " + _program + " (" + std::strerror(spawned) + ")");
        return false;
    }
    running.output = pipeEnds[0];
    return true;
}

// Prints a lasting line. On a terminal the progress bar is wiped first and drawn again below it;
// in plain output the negative time tells Show to restart its interval without printing.
void CreativeRenderer::Say(const std::string& line)
{
    if (_terminal)
        _out << "\r\033[K";
    _out << line << "\n";
    _lastShown = -1.0;
    Show(true);
}

void CreativeRenderer::Show(bool force)
{
    const double now = Now();
    const double interval = _terminal ? REDRAW_INTERVAL : STATUS_INTERVAL;
    if (!force && _lastShown >= 0.0 && now - _lastShown < interval)
        return;
    if (!_terminal && force && _lastShown < 0.0) {
        // Plain output says where it stands only on its own beat, not after every line.
        _lastShown = now;
        _out.flush();
        return;
    }
    _lastShown = now;
    std::optional<double> left;
    // Assumes the remaining frames take as long as those done: 300 of 1200 frames in 30 seconds
    // leave 900 * 30 / 300 = 90 seconds. Before the first frame there is no estimate.
    if (_framesDone > 0 && now > _started)
        left = static_cast<double>(_frames - _framesDone) * (now - _started) / static_cast<double>(_framesDone);
    const std::string line = ProgressLine(_videosDone, _videos, _framesDone, _frames, left);
    if (_terminal)
        _out << "\r\033[K" << line << std::flush;
    else
        _out << line << std::endl;
}

size_t CreativeRenderer::Render(const std::vector<CreativeJob>& jobs, const CreativeAssets& assets)
{
    std::string pattern = (fs::temp_directory_path() / "tobble-creatives-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the pattern holds the real folder name
    // afterwards. On failure every job counts as failed.
    if (!::mkdtemp(pattern.data())) {
        _out << "tobble-rush: cannot make a folder for the renders: " << std::strerror(errno) << "\n";
        return jobs.size();
    }
    _workFolder = pattern;
    _videos = jobs.size();
    for (const CreativeJob& job : jobs)
        _frames += job.frames;
    _started = Now();
    size_t failed = 0;
    size_t next = 0;
    std::vector<Running> running;
    Show(true);
    while (next < jobs.size() || !running.empty()) {
        // Fills the free slots. A job that cannot start takes no slot, so the next one is tried at
        // once.
        while (next < jobs.size() && static_cast<int>(running.size()) < _jobs) {
            Running started;
            if (Start(jobs[next], next, assets, started))
                running.push_back(std::move(started));
            else
                ++failed;
            ++next;
        }
        std::vector<pollfd> waiting;
        for (const Running& render : running)
            waiting.push_back({render.output, POLLIN, 0});
        // The timeout of 250 milliseconds lets the status be refreshed even while no render prints
        // anything.
        if (!waiting.empty())
            ::poll(waiting.data(), waiting.size(), 250);
        for (size_t i = 0; i < running.size();) {
            Running& render = running[i];
            char buffer[4096];
            const ssize_t count = (waiting[i].revents & (POLLIN | POLLHUP | POLLERR))
                                      ? ::read(render.output, buffer, sizeof(buffer))
                                      : -1;
            if (count > 0) {
                render.pending.append(buffer, static_cast<size_t>(count));
                // A read may end in mid-line: from "frames 30\nfra" the 30 is taken and "fra"
                // waits for more. Complete lines of another form are dropped.
                for (size_t end; (end = render.pending.find('\n')) != std::string::npos;
                     render.pending.erase(0, end + 1)) {
                    long long frames = 0;
                    if (std::sscanf(render.pending.c_str(), "frames %lld", &frames) == 1) {
                        // Reports are running totals, so only the growth is added: 30 followed by
                        // 45 adds 15.
                        _framesDone += frames - render.frames;
                        render.frames = frames;
                    }
                }
            }
            // Only a count of 0 means the pipe has ended. A count of -1, for nothing to read or a
            // failed read, keeps the render in the list.
            if (count != 0) {
                ++i;
                continue;
            }
            // The render closed its output: it has ended.
            ::close(render.output);
            int status = 0;
            ::waitpid(render.process, &status, 0);
            // A clean exit is not enough: the last reported count must also equal the frames
            // ordered, so a video cut short counts as failed.
            const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && render.frames == render.job->frames;
            ++_videosDone;
            // Credits the frames never reported, even for a failed render, so the batch total can
            // still be reached. A render that stopped at 450 of 600 adds the other 150.
            _framesDone += render.job->frames - render.frames;
            if (ok) {
                std::error_code ignored;
                fs::remove_all(render.folder, ignored);
                Say(fmt::format("done {}/{}: {} ({} frames)", _videosDone, _videos, render.job->output.string(),
                                render.job->frames));
            } else {
                ++failed;
                const std::string reason = LastLine(render.folder / "errors.txt");
                Say(fmt::format(
                    "failed {}: {} (its log and files: {})", render.job->label,
                    reason.empty() ? fmt::format("{} of {} frames written", render.frames, render.job->frames) : reason,
                    render.folder.string()));
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        Show(false);
    }
    if (_terminal)
        _out << "\r\033[K";
    // Zero instead of a negative time keeps Show out of its silent branch, so plain output also
    // gets the closing status line.
    _lastShown = 0.0;
    Show(true);
    if (_terminal)
        _out << "\n";
    // Removes the work folder only if it is empty, so the folders of failed renders survive, and
    // the resulting error is ignored.
    std::error_code ignored;
    fs::remove(_workFolder, ignored);
    return failed;
}

} // namespace app
