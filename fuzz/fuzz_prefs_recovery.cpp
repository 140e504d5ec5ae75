// The prefs store opening a damaged file: whatever bytes prefs.sqlite3 holds, Open keeps a working store (moving a
// bad file aside), and a value saved then reads back after the store is opened again.
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path Folder()
{
    static const fs::path folder = fs::temp_directory_path() / ("tobble-fuzz-prefs-" + std::to_string(getpid()));
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::EnableConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path folder = Folder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / engine::Prefs::FILE_NAME, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                            static_cast<std::streamsize>(size));
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(folder);
    // Whatever was in the file reads without failing.
    (void)engine::Prefs::GetInt("Level", 1);
    (void)engine::Prefs::GetString("IntDataValue Money");
    (void)engine::Prefs::GetFloat("Volume", 1.0f);
    engine::Prefs::SetInt("Level", 7);
    const bool persistent = engine::Prefs::IsPersistent();
    if (!engine::Prefs::Save() && persistent)
        std::abort();
    engine::Prefs::Close();
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(folder);
    if (persistent && engine::Prefs::GetInt("Level") != 7)
        std::abort();
    engine::Prefs::Close();
    engine::Prefs::ResetForTests();
    return 0;
}
