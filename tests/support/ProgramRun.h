#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A finished run of the tobble-rush program: its exit status (-1 when killed by a signal) and what it printed.
struct ProgramResult
{
    int status = -1;
    std::string output;
};

// Runs the program built beside the tests with the shipped assets, collecting standard output and error.
ProgramResult RunProgram(const std::vector<std::string>& arguments);
// Every line of a trace file, parsed.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);
// An empty folder of its own under the temporary folder.
std::filesystem::path FreshFolder(const std::string& name);

} // namespace testing_support
