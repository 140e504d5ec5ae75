/*
 * Holds process-wide program settings and the calls that reach the operating system. Frame rate,
 * quit request and URL launcher share one state object that a registered reset returns to its
 * defaults, while identifier, version and data path live in function-local statics outside that
 * reset. An address passes from OpenURL through IsOpenableUrl to the installed launcher or the
 * system browser. On the desktop the browser path ends in SpawnDetached, which pairs each started
 * child with one Reap call so that WaitForSpawnedPrograms can count them down to zero.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace engine {

namespace {
constexpr size_t MAXIMUM_URL_LENGTH = 8192;

struct ApplicationState
{
    int targetFrameRate = -1;
    bool quitRequested = false;
    Application::UrlLauncher launcher;
};

ApplicationState state;
// Replacing the whole object means a field added to ApplicationState is reset without further
// code, provided its default initializer is right.
const int RESET_TOKEN = StaticState::Register([] { state = ApplicationState{}; });

std::string& IdentifierSetting()
{
    static std::string identifier = "com.brackenfly.tobblerush";
    return identifier;
}

std::string& VersionSetting()
{
    static std::string version = "0.1.0";
    return version;
}

std::filesystem::path DefaultDataPath()
{
    // An empty variable counts as unset, here and for HOME, so the folder never lands at the root
    // of a relative path by accident.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tobble-rush";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tobble-rush";
    // With neither variable set, the data folder is relative to the working directory.
    return std::filesystem::path("tobble-rush-data");
}

std::filesystem::path& DataPathSetting()
{
    // The environment is read once, on first use; later changes to it have no effect, and
    // SetPersistentDataPath replaces the value.
    static std::filesystem::path path = DefaultDataPath();
    return path;
}

// Spawned programs still running; reaper threads outlive every static, so this is never freed.
struct SpawnedPrograms
{
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

SpawnedPrograms& Spawned()
{
    static auto* programs = new SpawnedPrograms();
    return *programs;
}

// Blocks until the child ends, then takes back the count SpawnDetached added. Call it exactly once
// per successful spawn, or the count never returns to zero.
void Reap(pid_t pid)
{
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so only EINTR repeats it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    SpawnedPrograms& programs = Spawned();
    // The count changes under the mutex so that a waiter cannot test it and then miss the
    // notification.
    std::lock_guard lock(programs.mutex);
    --programs.running;
    programs.ended.notify_all();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}


// Always returns false, which lets a check store its reason and fail in one statement. A null
// reason is allowed.
bool Refuse(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}
} // namespace

int Application::TargetFrameRate()
{
    return state.targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond)
{
    (void)RESET_TOKEN;
    // Zero and negative rates collapse to -1, so readers have a single value for "no target".
    state.targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

std::string Application::Platform()
{
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

const std::string& Application::Identifier()
{
    return IdentifierSetting();
}

void Application::SetIdentifier(std::string identifier)
{
    IdentifierSetting() = std::move(identifier);
}

const std::string& Application::Version()
{
    return VersionSetting();
}

void Application::SetVersion(std::string version)
{
    VersionSetting() = std::move(version);
}

const std::filesystem::path& Application::PersistentDataPath()
{
    return DataPathSetting();
}

void Application::SetPersistentDataPath(std::filesystem::path path)
{
    DataPathSetting() = std::move(path);
}

// Stops at the first usable interface and never reports a carrier network. A null list gives
// NotReachable.
NetworkReachability Application::ReachabilityOf(const ifaddrs* interfaces)
{
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP))
            continue;
        // Every interface also lists a link-layer entry; only an IP address makes it usable.
        const int family = entry->ifa_addr->sa_family;
        // IFF_UP is only the administrative setting; IFF_RUNNING adds that the link is
        // operational, so an enabled port with no cable does not count.
        if ((family == AF_INET || family == AF_INET6) && (entry->ifa_flags & IFF_RUNNING))
            return NetworkReachability::ViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability Application::InternetReachability()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return NetworkReachability::NotReachable;
    const NetworkReachability result = ReachabilityOf(interfaces);
    freeifaddrs(interfaces);
    return result;
}

bool Application::IsOpenableUrl(std::string_view url, std::string* reason)
{
    if (url.size() > MAXIMUM_URL_LENGTH)
        return Refuse(reason, "the address is too long");
    size_t schemeLength = 0;
    if (StartsWithIgnoringCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithIgnoringCase(url, "http://"))
        schemeLength = 7;
    else
        return Refuse(reason, "only http:// and https:// addresses are opened");
    for (char c : url) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative
        // and UTF-8 text would be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return Refuse(reason, "the address contains a space or a control character");
    }
    const size_t hostEnd = url.find_first_of("/?#", schemeLength);
    if (std::min(hostEnd, url.size()) == schemeLength)
        return Refuse(reason, "the address has no host");
    return true;
}

bool Application::OpenURL(std::string_view url)
{
    std::string reason;
    if (!IsOpenableUrl(url, &reason)) {
        // The refused text is unchecked and may hold control characters, hence Printable.
        Log::Warning("OpenURL refused '{}': {}", Log::Printable(url), reason);
        return false;
    }
    const std::string address(url);
    Trace::Write("url", {{"url", address}});
    if (state.launcher)
        state.launcher(address);
    else
        OpenInSystemBrowser(address);
    return true;
}

void Application::SetUrlLauncher(UrlLauncher launcher)
{
    state.launcher = std::move(launcher);
}

void Application::OpenInSystemBrowser(const std::string& url)
{
#ifdef __EMSCRIPTEN__
    // A checked address opens in a new tab that cannot reach back into the game's page. It travels as a
    // string argument, never as script text.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
#else
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if (!(x11 && *x11) && !(wayland && *wayland)) {
        Log::Info("OpenURL: no display to open {}", url);
        return;
    }
    SpawnDetached({"xdg-open", url});
#endif
}

bool Application::SpawnDetached(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    // The pointers borrow from the strings in arguments, which must outlive the spawn call. The
    // list ends in a null pointer, as posix_spawnp requires.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end-of-file instead of sharing the game's standard input; output and error
    // streams are inherited.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling and no blocked signals, in its own session so that
    // stopping the game does not take the browser with it.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // The mask and default sets stored above take effect only when their flags are set.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);

    SpawnedPrograms& programs = Spawned();
    pid_t pid = 0;
    int result = 0;
    {
        // Counted before the child exists so that a waiter never misses it.
        std::lock_guard lock(programs.mutex);
        // Returns the error number directly instead of setting errno, which is why strerror gets
        // result below.
        result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        if (result == 0)
            ++programs.running;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        Log::Warning("Cannot start {}: {}", arguments[0], std::strerror(result));
        return false;
    }
    try {
        std::thread(Reap, pid).detach();
    } catch (const std::system_error&) {
        // Without a thread the child is reaped here; it only has to hand the address on.
        Reap(pid);
    }
    return true;
}

// Returns at once when nothing is running. The predicate is tested again after each wake, since
// every ending child notifies.
void Application::WaitForSpawnedPrograms()
{
    SpawnedPrograms& programs = Spawned();
    std::unique_lock lock(programs.mutex);
    programs.ended.wait(lock, [&] { return programs.running == 0; });
}

void Application::Quit()
{
    // Only raises a flag; the program loop has to poll IsQuitRequested.
    state.quitRequested = true;
}

bool Application::IsQuitRequested()
{
    return state.quitRequested;
}

} // namespace engine
