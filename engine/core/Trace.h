#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The black-box record of a run: one JSON object a line, {"frame", "time", "kind", ...fields}.
class Trace
{
public:
    // Starts writing to a file (truncated). Returns false with a reason when it cannot be opened.
    static bool Open(const std::string& path, std::string* error = nullptr);
    static void Close();
    static bool IsOpen();
    // Why a line could not be written (a full disk, say), once that has happened; the trace is closed then.
    static const std::string& WriteError();
    // Whether lines are written or kept; a caller whose fields cost an allocation asks first.
    static bool Recording();
    // Writes one line when a trace is open; cheap no-op otherwise.
    static void Write(std::string_view kind, nlohmann::json fields = nlohmann::json::object());
    // Also keeps every line in memory (tests read the trace this way); null stops keeping them.
    static void Capture(std::vector<nlohmann::json>* lines);
};

} // namespace engine
