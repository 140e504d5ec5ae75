/*
 * Turns each event into one JSON line for up to two outputs: a file and a vector lent by the
 * caller. Both are process-wide, and Write does nothing when neither is set. A failed write stores
 * its reason and closes the file, while capturing goes on.
 */
#include "engine/core/Trace.h"

#include "engine/core/Time.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
std::FILE* traceFile = nullptr;
std::string tracePath;
std::string writeError;
// Borrowed, so the vector must live until Capture is given null or another one.
std::vector<nlohmann::json>* captured = nullptr;
} // namespace

void Trace::Capture(std::vector<nlohmann::json>* lines)
{
    captured = lines;
}

bool Trace::Open(const std::string& path, std::string* error)
{
    Close();
    writeError.clear();
    tracePath = path;
    traceFile = std::fopen(path.c_str(), "w");
    if (!traceFile && error)
        *error = "cannot write the trace file " + path;
    return traceFile != nullptr;
}

void Trace::Close()
{
    if (traceFile)
        std::fclose(traceFile);
    traceFile = nullptr;
}

const std::string& Trace::WriteError()
{
    return writeError;
}

bool Trace::IsOpen()
{
    return traceFile != nullptr;
}

bool Trace::Recording()
{
    return traceFile || captured;
}

void Trace::Write(std::string_view kind, nlohmann::json fields)
{
    if (!traceFile && !captured)
        return;
    // Ordered so that every line starts with frame, time and kind.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["frame"] = Time::FrameCount();
    // Rounded so that two runs print the same text for the same time.
    line["time"] = static_cast<double>(static_cast<int64_t>(Time::CurrentTime() * 1e6 + 0.5)) / 1e6;
    line["kind"] = kind;
    // A field called frame, time or kind replaces the value set above but keeps its place.
    for (auto& [key, value] : fields.items())
        line[key] = value;
    if (captured)
        captured->push_back(nlohmann::json(line));
    if (!traceFile)
        return;
    std::string text = line.dump();
    text.push_back('\n');
    errno = 0;
    // Flushing every line makes a full disk show up here and keeps the lines already written if
    // the program crashes.
    if (std::fwrite(text.data(), 1, text.size(), traceFile) != text.size() || std::fflush(traceFile) != 0) {
        writeError = "cannot write the trace file " + tracePath + ": " + (errno ? std::strerror(errno) : "write failed");
        Close();
    }
}

} // namespace engine
