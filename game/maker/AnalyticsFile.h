#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Brackenfly::Scripts {

// An append-only file of JSON lines that stays readable whatever happens to the process or the disk: it only ever
// ends in a whole line, it is cut back to one when a kill or a full disk left a torn line, it is handed over to one
// old file once it reaches its size, and it is readable by its owner only (0600).
class AnalyticsFile
{
public:
    static constexpr std::uintmax_t DEFAULT_ROTATE_BYTES = 1024 * 1024;

    explicit AnalyticsFile(std::filesystem::path path, std::uintmax_t rotateBytes = DEFAULT_ROTATE_BYTES);
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    // Appends the line and its newline, or nothing. While writes fail each line is dropped; the first failure of a
    // run of them logs one warning, and the next line that can be written ends it.
    bool Append(std::string_view line);

    // The one older file, e.g. analytics.jsonl.1, replaced at each rotation.
    static std::filesystem::path OldPath(const std::filesystem::path& path);

private:
    bool Open(std::string& problem);
    bool CutTornTail(std::string& problem);
    bool RotateBefore(std::size_t lineBytes, std::string& problem);
    bool WriteWhole(std::string_view bytes, std::string& problem);
    void Close();
    void Fail(const std::string& problem);

    std::filesystem::path _path;
    std::uintmax_t _rotateBytes;
    int _fd = -1;
    std::uintmax_t _size = 0;
    bool _failing = false;
};

} // namespace Brackenfly::Scripts
