#pragma once

namespace app {

// The browser build's program: options from the page, progress in the browser's storage, frames called by the
// browser. Returns at once with the page still running (0), or with a status after telling the page why the game
// cannot start.
int RunInBrowser(int argc, char** argv);

} // namespace app
