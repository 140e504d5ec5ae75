/*
 * Flattens a failure reason to one line and reports that same line to the terminal and, if given,
 * to a message box callback.
 */
#include "app/FailureReport.h"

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

void ShowErrorMessageBox(const std::string& title, const std::string& text)
{
    engine::Window::ShowErrorMessage(title, text);
}

int ReportFailure(const std::string& reason, const MessageBoxFunction& messageBox)
{
    const std::string line = OneLine(reason);
    std::fprintf(stderr, "tobble-rush: %s\n", line.c_str());
    // Flushed first, since the callback may block until the player closes the box.
    std::fflush(stderr);
    if (messageBox)
        messageBox(MESSAGE_BOX_TITLE, line);
    return 1;
}

} // namespace app
