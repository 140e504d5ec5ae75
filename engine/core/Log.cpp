/*
 * Sends each message in turn to the console logger, the file logger, the listener and the trace.
 * One shared state holds the first three, and an empty slot means that output is off, so Write
 * tests each before use. The trace has no such switch here and gets every message.
 */
#include "engine/core/Log.h"

#include "engine/core/Trace.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace engine {

namespace {
struct LogState
{
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    Log::Listener listener;
};

// Built on first use, so a message logged during static initialization still finds a constructed
// state.
LogState& State()
{
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    default:
        return spdlog::level::info;
    }
}
} // namespace

std::string_view Log::LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    default:
        return "info";
    }
}

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    if (state.console)
        state.console->log(ToSpdlog(level), message);
    if (state.file)
        state.file->log(ToSpdlog(level), message);
    if (state.listener)
        state.listener(level, message);
    Trace::Write("log", {{"level", LevelName(level)}, {"message", message}});
}

std::string Log::Printable(std::string_view text)
{
    std::string result;
    for (char c : text) {
        // Unsigned, because where char is signed, bytes from 0x80 up would be negative, pass the
        // test below 0x20 and break UTF-8 text. A newline, byte 0x0A, becomes the four characters
        // \x0A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            result += fmt::format("\\x{:02X}", byte);
        else
            result.push_back(c);
    }
    return result;
}

void Log::EnableConsole(bool enabled)
{
    LogState& state = State();
    if (!enabled) {
        state.console.reset();
        return;
    }
    auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
    state.console = std::make_shared<spdlog::logger>("console", sink);
    state.console->set_pattern("[%l] %v");
    // Info is the lowest level ToSpdlog yields, so every line is flushed at once.
    state.console->flush_on(spdlog::level::info);
}

bool Log::OpenFile(const std::string& path)
{
    try {
        // The sink opens the file before the state changes, so a failed open returns false and
        // leaves an earlier log file in use.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        State().file = std::make_shared<spdlog::logger>("file", sink);
        State().file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        State().file->flush_on(spdlog::level::info);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void Log::CloseFile()
{
    State().file.reset();
}

void Log::SetListener(Listener listener)
{
    State().listener = std::move(listener);
}

} // namespace engine
