#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ifaddrs;

namespace engine {

enum class NetworkReachability
{
    NotReachable,
    ViaCarrierDataNetwork,
    ViaLocalAreaNetwork
};

// The program as the platform sees it: frame rate, identity, data folder, network, browser and quit.
// A new Runtime resets the frame rate, the quit request and the URL launcher; the rest are program settings.
class Application
{
public:
    // Frames per second the pacer aims for; -1 leaves it to the platform (vsync in a window).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // "Linux" on the desktop build.
    static std::string Platform();
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);
    static const std::string& Version();
    static void SetVersion(std::string version);

    // Where saved data lives: $XDG_DATA_HOME/tobble-rush (else ~/.local/share/tobble-rush) until set.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // A desktop counts as on the local network while any non-loopback interface is up with an address.
    // Asks the kernel for its interface list; never waits on the network.
    static NetworkReachability InternetReachability();
    static NetworkReachability ReachabilityOf(const ifaddrs* interfaces);

    // Opens an http:// or https:// address in the browser; anything else (other schemes, no host, spaces or
    // control characters) is refused with a warning. Accepted addresses are traced as `url`.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url, std::string* reason = nullptr);

    // How accepted addresses leave the game; null restores OpenInSystemBrowser. Tests and headless runs
    // install their own so no browser opens.
    using UrlLauncher = std::function<void(const std::string& url)>;
    static void SetUrlLauncher(UrlLauncher launcher);
    // Starts `xdg-open URL` without a shell (nothing happens without a display).
    static void OpenInSystemBrowser(const std::string& url);
    // Starts a program found on PATH with exactly these arguments (no shell); the child is reaped off the main
    // thread. Returns false, with a warning, when it cannot be started.
    static bool SpawnDetached(const std::vector<std::string>& arguments);
    // Blocks until every program started by SpawnDetached has ended (tests use it).
    static void WaitForSpawnedPrograms();

    // Asks the program loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();
};

} // namespace engine
