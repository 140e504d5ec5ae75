#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

// Shows a reason to a player who may have started the game without a terminal: a title and one line of text.
using MessageBoxFunction = std::function<void(const std::string& title, const std::string& text)>;

// The text with its line breaks made spaces, so a reason always reads as one line.
std::string OneLine(std::string text);

// A word from outside (an option's value, a path) as an error shows it: control bytes escaped, and cut to `limit`
// bytes with its full length told, so a huge or hostile word cannot flood or steer the terminal.
std::string Shown(std::string_view word, size_t limit = 200);

// The windowed run's message box (SDL's simple message box; nothing shows without a display).
void ShowErrorMessageBox(const std::string& title, const std::string& text);

// Prints "tobble-rush: <reason>" as one line on standard error and, when a message box is given, shows the same
// line in it. Returns the exit status of a failed run, 1.
int ReportFailure(const std::string& reason, const MessageBoxFunction& messageBox = {});

} // namespace app
