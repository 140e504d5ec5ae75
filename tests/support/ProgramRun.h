#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// One run of the game program: its exit status (-1 when it did not exit normally) and what it wrote to standard
// output and standard error.
struct ProgramRun
{
    int status = -1;
    std::string output;
    std::string errors;

    // Both streams, for messages that may go to either.
    std::string All() const { return output + errors; }
};

// Runs the program with `arguments` (the binary itself left out) and waits for it; no shell is involved.
ProgramRun RunProgram(const std::vector<std::string>& arguments);
// The same, with the program started by `launcher` (a command and its own arguments, found on PATH, such as
// xvfb-run), which is handed the program's path and then `arguments`.
ProgramRun RunProgramUnder(const std::vector<std::string>& launcher, const std::vector<std::string>& arguments);
// Starts the program (under `launcher` when it is not empty) without waiting; its standard output and error go to
// the files named (created or emptied), or stay this process's where a path is empty. The child's id, or -1.
pid_t StartProgram(const std::vector<std::string>& launcher, const std::vector<std::string>& arguments,
                   const std::filesystem::path& output, const std::filesystem::path& errors);
// Whether a command is on PATH.
bool CommandAvailable(const std::string& command);

// A new empty folder under the system's temporary folder, named after `name` and this process.
std::filesystem::path FreshTestFolder(const std::string& name);

// The lines of a trace file, parsed; empty when the file does not exist.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file);

std::string ReadText(const std::filesystem::path& file);

} // namespace testing_support
