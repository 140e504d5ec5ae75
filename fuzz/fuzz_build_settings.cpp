// The build-settings file: any text reads as settings (a bad one as every switch off), and what is read survives
// being written and read again.
#include "engine/core/Log.h"
#include "game/maker/SettingsData.h"
#include "game/maker/SettingsJson.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using Brackenfly::Scripts::Settings::SettingsData;
using Brackenfly::Scripts::Settings::SettingsJson;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::EnableConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SettingsData settings = SettingsJson::Parse<SettingsData>(text);
    const nlohmann::json written = settings;
    const SettingsData again = SettingsJson::Parse<SettingsData>(written.dump(4));
    if (nlohmann::json(again) != written)
        std::abort();
    return 0;
}
