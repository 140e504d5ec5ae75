#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel
{
    Info,
    Warning,
    Error
};

// The engine log: exact message text to the console (optional), a file (optional) and the trace.
class Log
{
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    template <class... Args> static void Info(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args> static void Warning(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args> static void Error(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Where lines go. The console is off until enabled; the file is appended to.
    static void EnableConsole(bool enabled);
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Every line also reaches the listener (tests read the log this way); null removes it.
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static void SetListener(Listener listener);
    static std::string_view LevelName(LogLevel level);
    // Outside text made safe for one log line: control characters are shown as \xNN.
    static std::string Printable(std::string_view text);
};

} // namespace engine
