/*
 * Keeps a run from writing over its own inputs, its saved progress or another of its outputs.
 * CheckOutputsApart compares every output with the kept files and with the other outputs through
 * SameFile; StoreFiles supplies the kept names for a data folder.
 */
#include "app/OutputFiles.h"

#include "engine/platform/Prefs.h"

#include <filesystem>

namespace app {

namespace fs = std::filesystem;

bool SameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    // A file that does not exist yet makes this false or sets the error, which is ignored: the
    // paths decide then.
    if (fs::equivalent(first, second, error))
        return true;
    std::error_code firstError;
    std::error_code secondError;
    const fs::path a = fs::weakly_canonical(first, firstError);
    const fs::path b = fs::weakly_canonical(second, secondError);
    if (firstError || secondError)
        return fs::path(first).lexically_normal() == fs::path(second).lexically_normal();
    return a == b;
}

bool CheckOutputsApart(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& kept, std::string& error)
{
    for (size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& output = outputs[i];
        for (const NamedFile& file : kept)
            if (SameFile(output.path, file.path)) {
                error = "the " + output.what + " " + output.path + " would overwrite " + file.what + " " + file.path;
                return false;
            }
        // Looking only at earlier outputs compares each pair once and never a file with itself.
        for (size_t j = 0; j < i; ++j)
            if (SameFile(output.path, outputs[j].path)) {
                error = "the " + outputs[j].what + " and the " + output.what + " cannot share the file " + output.path;
                return false;
            }
    }
    return true;
}

std::vector<NamedFile> StoreFiles(const std::string& dataDir)
{
    std::vector<NamedFile> files;
    const std::string store = (fs::path(dataDir) / engine::Prefs::FILE_NAME).string();
    // The names are listed whether or not the files exist at the moment.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        files.push_back({"the saved progress", store + suffix});
    return files;
}

} // namespace app
