#include "app/FailureReport.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

#include <cstdio>

namespace app {

namespace {
constexpr const char* MESSAGE_BOX_TITLE = "Tobble Rush";
} // namespace

std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string Shown(std::string_view word, size_t limit)
{
    if (word.size() <= limit)
        return engine::Log::Printable(word);
    return engine::Log::Printable(word.substr(0, limit)) + "... (" + std::to_string(word.size()) + " bytes)";
}

void ShowErrorMessageBox(const std::string& title, const std::string& text)
{
    engine::Window::ShowErrorMessage(title, text);
}

int ReportFailure(const std::string& reason, const MessageBoxFunction& messageBox)
{
    // Paths and words in a reason come from outside: escaped and bounded like any echoed word.
    const std::string line = Shown(OneLine(reason), 4000);
    std::fprintf(stderr, "tobble-rush: %s\n", line.c_str());
    std::fflush(stderr);
    if (messageBox)
        messageBox(MESSAGE_BOX_TITLE, line);
    return 1;
}

} // namespace app
