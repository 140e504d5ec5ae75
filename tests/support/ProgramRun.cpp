/*
 * Runs the game binary as a child process and collects what it leaves behind. RunProgram hands
 * over to RunProgramUnder, which makes a fresh folder, has StartProgram send both streams to files
 * there, waits for the child, reads the files back and deletes the folder.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

ProgramRun RunProgram(const std::vector<std::string>& arguments)
{
    return RunProgramUnder({}, arguments);
}

bool CommandAvailable(const std::string& command)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    // Empty PATH entries are skipped, and an unset PATH gives no folders at all.
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((std::filesystem::path(folder) / command).c_str(), X_OK) == 0)
            return true;
    return false;
}

pid_t StartProgram(const std::vector<std::string>& launcher, const std::vector<std::string>& arguments,
                   const std::filesystem::path& output, const std::filesystem::path& errors)
{
    std::vector<std::string> words = launcher;
    words.push_back(TOBBLE_BINARY);
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of words, so they are taken only once that list has its
    // final size.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    // Searches PATH when the first word has no slash, which lets a launcher be given by its bare
    // name; the child gets this process's environment.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

ProgramRun RunProgramUnder(const std::vector<std::string>& launcher, const std::vector<std::string>& arguments)
{
    // Numbers the runs so that two in one process, even on different threads, get separate
    // folders.
    static std::atomic<int> runs{0};
    const std::filesystem::path folder = FreshTestFolder("program-run-" + std::to_string(runs++));
    const std::filesystem::path outputFile = folder / "stdout.txt";
    const std::filesystem::path errorFile = folder / "stderr.txt";

    const pid_t child = StartProgram(launcher, arguments, outputFile, errorFile);
    ProgramRun run;
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit code and gives -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.output = ReadText(outputFile);
    run.errors = ReadText(errorFile);
    std::filesystem::remove_all(folder);
    return run;
}

std::filesystem::path FreshTestFolder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tobble-" + name + "-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder of the same name may be left from an earlier process.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> trace;
    std::ifstream lines(file);
    // Throws on a line that is not valid JSON, an empty one included.
    for (std::string line; std::getline(lines, line);)
        trace.push_back(nlohmann::json::parse(line));
    return trace;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

} // namespace testing_support
