#pragma once

#include <functional>
#include <string>

namespace engine {

// The browser build's persistent files: a folder kept in the browser's IndexedDB. Elsewhere files are on disk
// already and there is nothing to mount or flush.
class BrowserStorage
{
public:
    // True where a folder must be mounted and flushed to persist (the browser build).
    static bool IsNeeded();
    // A page that sets `Module.tobbleKeepsNothing` keeps the folder in memory only: nothing is read or written.
    // Mounts `folder` on IndexedDB and reads what an earlier visit stored; `ready` runs once that is done (at
    // once where nothing is needed), with an empty error or the reason the stored files could not be read.
    static void Mount(const std::string& folder, std::function<void(const std::string& error)> ready);
    // Writes the mounted folder back to IndexedDB. A flush asked for while one runs follows it, so the last
    // write always reaches the store.
    static void Flush();
};

} // namespace engine
