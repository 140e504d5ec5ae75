#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the game may know about the machine. Values are read once and kept.
class SystemInfo
{
public:
    // The maker's product name from the firmware tables, or "Linux PC" when it is missing or blank.
    static const std::string& DeviceModel();
    // 64 hex digits, the same on every run on this machine for this application identifier and different for
    // other applications: HMAC-SHA-256 of the identifier keyed with the machine id, so the raw machine id never
    // leaves the machine. "n/a" when the machine has no id.
    static const std::string& DeviceUniqueIdentifier();

    // Lets tests point the readers at their own files (empty paths restore the system ones) and forget the
    // values read so far.
    static void SetSourcesForTests(std::filesystem::path productNameFile, std::filesystem::path machineIdFile);

    static constexpr const char* FALLBACK_MODEL = "Linux PC";
    static constexpr const char* UNSUPPORTED_IDENTIFIER = "n/a";
};

} // namespace engine
