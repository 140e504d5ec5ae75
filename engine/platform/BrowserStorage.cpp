#include "engine/platform/BrowserStorage.h"

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
// Held here because the load ends after Mount has returned; there is room for one pending mount.
std::function<void(const std::string&)> pendingReady;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tobble_storage_ready(const char* error)
{
    // Emptied before the call, so the callback runs once and may itself start another Mount.
    std::function<void(const std::string&)> ready = std::move(pendingReady);
    pendingReady = nullptr;
    if (ready)
        ready(error ? error : "");
}

extern "C" EMSCRIPTEN_KEEPALIVE void tobble_storage_flush_failed(const char* error)
{
    Log::Warning("Progress could not be written to the browser's storage: {}", error ? error : "unknown error");
}

bool BrowserStorage::IsNeeded()
{
    return true;
}

void BrowserStorage::Mount(const std::string& folder, std::function<void(const std::string& error)> ready)
{
    pendingReady = std::move(ready);
    EM_ASM(
        {
            const folder = UTF8ToString($0);
            const done = function(error)
            {
                const text = error ? String(error.message || error) : "";
                // One extra byte for the terminating zero: "abc" needs 4.
                const bytes = lengthBytesUTF8(text) + 1;
                const address = _malloc(bytes);
                stringToUTF8(text, address, bytes);
                _tobble_storage_ready(address);
                _free(address);
            };
            try {
                FS.mkdirTree(folder);
                // A page that keeps nothing (the playable ad) plays from memory only.
                if (Module.tobbleKeepsNothing) {
                    // Runs the callback before Mount returns, with the folder present in memory
                    // only.
                    done(null);
                    return;
                }
                FS.mount(IDBFS, {}, folder);
            } catch (error) {
                done(error);
                return;
            }
            FS.syncfs(true, done);
        },
        folder.c_str());
}

void BrowserStorage::Flush()
{
    EM_ASM({
        if (Module.tobbleKeepsNothing)
            return;
        const storage = Module.tobbleStorage || (Module.tobbleStorage = {running : false, again : false});
        if (storage.running) {
            // Requests made during a sync merge: three calls while one is running lead to a single
            // further run.
            storage.again = true;
            return;
        }
        const run = function()
        {
            storage.running = true;
            // Cleared before the sync starts, so a request arriving during it still triggers
            // another.
            storage.again = false;
            FS.syncfs(
                false, function(error) {
                    storage.running = false;
                    if (error) {
                        const text = String(error.message || error);
                        const bytes = lengthBytesUTF8(text) + 1;
                        const address = _malloc(bytes);
                        stringToUTF8(text, address, bytes);
                        _tobble_storage_flush_failed(address);
                        _free(address);
                    }
                    // A failed sync is repeated only if another Flush was requested meanwhile.
                    if (storage.again)
                        run();
                });
        };
        run();
    });
}
#else
bool BrowserStorage::IsNeeded()
{
    return false;
}

void BrowserStorage::Mount(const std::string&, std::function<void(const std::string& error)> ready)
{
    // There is nothing to load, so success, an empty error, is reported before Mount returns.
    ready("");
}

void BrowserStorage::Flush() {}
#endif

} // namespace engine
