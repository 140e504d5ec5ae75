#pragma once

#include <functional>
#include <string>

namespace app {

// Shows a reason to a player who may have started the game without a terminal: a title and one line of text.
using MessageBoxFunction = std::function<void(const std::string& title, const std::string& text)>;

// The text with its line breaks made spaces, so a reason always reads as one line.
std::string OneLine(std::string text);

// The windowed run's message box (SDL's simple message box; nothing shows without a display).
void ShowErrorMessageBox(const std::string& title, const std::string& text);

// Prints "tobble-rush: <reason>" as one line on standard error and, when a message box is given, shows the same
// line in it. Returns the exit status of a failed run, 1.
int ReportFailure(const std::string& reason, const MessageBoxFunction& messageBox = {});

} // namespace app
