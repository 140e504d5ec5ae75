/*
 * Covers the services an application asks of its platform: opening web addresses, starting
 * programs, judging network reachability and keeping runtime settings. Address rules are checked
 * with a recording launcher, so no browser starts, while a second fixture lets the real launch
 * path run against a fake xdg-open placed first on PATH. Reachability is computed from hand-built
 * interface lists, which makes the result independent of the machine. Tests that change
 * environment variables put them back.
 */
#include "support/SceneTestContext.h"

#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed in SetUp, after the context member has been constructed. The lambda writes
        // through this fixture, so it must not be called once the fixture is gone.
        Application::SetUrlLauncher([this](const std::string& url) { launched.push_back(url); });
    }
    testing_support::SceneTestContext context;
    std::vector<std::string> launched;
};

TEST_F(ApplicationTest, OnlyWebAddressesAreOpened)
{
    // The scheme is matched without regard to case, and shell characters or non-ASCII letters in
    // the rest are no reason to refuse.
    const char* accepted[] = {
        "http://example.com",
        "https://example.com/privacy-policy.html",
        "HTTPS://Example.COM/a?b=c#d",
        "hTtP://localhost:8080",
        "https://example.com/?q=$(touch${IFS}x);a|b&c'd\"e`f`",
        "https://пример.рф/страница",
    };
    for (const char* url : accepted) {
        EXPECT_TRUE(Application::OpenURL(url)) << url;
        EXPECT_EQ(launched.back(), url);
    }
    ASSERT_EQ(launched.size(), std::size(accepted));
    const std::vector<nlohmann::json> traced = context.TraceOf("url");
    ASSERT_EQ(traced.size(), std::size(accepted));
    // The upper-case entry shows that the address is traced as given, not lowered.
    EXPECT_EQ(traced[2]["url"], accepted[2]);
}

TEST_F(ApplicationTest, EverythingElseIsRefusedWithAWarning)
{
    struct Case
    {
        // A std::string can hold the embedded NUL of one case: its length 21 is 19 characters of
        // address, the NUL and the x.
        std::string url;
        const char* reason;
    };
    const Case cases[] = {
        {"", "only http:// and https:// addresses are opened"},
        {"ftp://example.com/file", "only http:// and https:// addresses are opened"},
        {"file:///etc/passwd", "only http:// and https:// addresses are opened"},
        {"javascript:alert(1)", "only http:// and https:// addresses are opened"},
        {"market://details?id=com.brackenfly.tobblerush", "only http:// and https:// addresses are opened"},
        {"--help", "only http:// and https:// addresses are opened"},
        {" http://example.com", "only http:// and https:// addresses are opened"},
        {"http:/example.com", "only http:// and https:// addresses are opened"},
        {"http://", "the address has no host"},
        {"https:///etc/passwd", "the address has no host"},
        {"https://?q", "the address has no host"},
        {"http://exa mple.com", "the address contains a space or a control character"},
        {"http://example.com/\n--new-window", "the address contains a space or a control character"},
        {"http://example.com/\t", "the address contains a space or a control character"},
        {std::string("http://example.com/\0x", 21), "the address contains a space or a control character"},
        {"http://example.com/\x7f", "the address contains a space or a control character"},
        {"https://example.com/" + std::string(9000, 'a'), "the address is too long"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(Application::IsOpenableUrl(c.url, &reason)) << c.url;
        EXPECT_EQ(reason, c.reason) << c.url;
        EXPECT_FALSE(Application::OpenURL(c.url)) << c.url;
    }
    EXPECT_TRUE(launched.empty());
    // Refused addresses leave no trace entry either, only the warning.
    EXPECT_TRUE(context.TraceOf("url").empty());
    EXPECT_TRUE(context.LogContains("warning: OpenURL refused 'file:///etc/passwd': only http:// and https:// "
                                    "addresses are opened"));
    // Control characters are shown escaped, so the log line stays one line.
    EXPECT_TRUE(context.LogContains("warning: OpenURL refused 'http://example.com/\\x0A--new-window'"));
}

// A stand-in for xdg-open on PATH that records the arguments it was given, one per line after their count.
class SystemBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("tobble-open-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream script(dir / "xdg-open");
        // The script writes to a .part file and renames it, so a reader finds either no file or a
        // complete one. The count on the first line reveals an address that was split into several
        // arguments.
        script << "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/arguments\"\n"
                  "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
                  "mv \"$out.part\" \"$out\"\n";
        // Linux refuses to execute a file that is still open for writing, and closing also flushes
        // the text.
        script.close();
        fs::permissions(dir / "xdg-open", fs::perms::owner_all);
        Remember("PATH");
        Remember("DISPLAY");
        Remember("WAYLAND_DISPLAY");
        // Placed in front so the fake is found first; the old entries stay because the script
        // itself needs dirname and mv.
        setenv("PATH", (dir.string() + ":" + saved["PATH"].value_or("/usr/bin:/bin")).c_str(), 1);
    }
    void TearDown() override
    {
        // A program still running could write into the folder while it is being removed, so the
        // wait comes first.
        Application::WaitForSpawnedPrograms();
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        fs::remove_all(dir);
    }
    void Remember(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        // Copies the text, because a later setenv may invalidate the pointer from getenv. An empty
        // optional records that the variable was unset, so TearDown unsets it instead of making it
        // blank.
        saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::string Arguments() const
    {
        // If the program never ran there is no such file, and the result is an empty string.
        std::ifstream stream(dir / "arguments");
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    testing_support::SceneTestContext context;
    fs::path dir;
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(SystemBrowserTest, TheAddressReachesXdgOpenAsOneArgumentWithoutAShell)
{
    // Any value will do, as the fake program never connects to a display.
    setenv("DISPLAY", ":99", 1);
    // A shell would run the touch and create the pwned file. ${IFS} stands in for a space, which
    // OpenURL would refuse.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ");a|b&c'd\"e`id`";
    ASSERT_TRUE(Application::OpenURL(url));
    Application::WaitForSpawnedPrograms();
    EXPECT_EQ(Arguments(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(SystemBrowserTest, NothingStartsWithoutADisplay)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Having no display still counts as success: the call returns true and is traced, and only the
    // launch is skipped.
    ASSERT_TRUE(Application::OpenURL("https://example.com"));
    Application::WaitForSpawnedPrograms();
    EXPECT_FALSE(fs::exists(dir / "arguments"));
    EXPECT_TRUE(context.LogContains("info: OpenURL: no display to open https://example.com"));
    EXPECT_EQ(context.TraceOf("url").size(), 1u);
}

TEST_F(SystemBrowserTest, AMissingProgramIsAWarningNotACrash)
{
    // The failure to start is known to the caller at once, and an empty command is refused in the
    // same way.
    EXPECT_FALSE(Application::SpawnDetached({"tobble-no-such-program"}));
    EXPECT_TRUE(context.LogContains("warning: Cannot start tobble-no-such-program: No such file or directory"));
    EXPECT_FALSE(Application::SpawnDetached({}));
}

// Builds a fake interface list for ReachabilityOf.
struct FakeInterfaces
{
    struct Entry
    {
        const char* name;
        unsigned flags;
        int family; // AF_UNSPEC: no address at all
    };
    explicit FakeInterfaces(std::vector<Entry> entries)
    {
        for (const Entry& entry : entries) {
            // A deque keeps references to its elements valid as it grows, so the address pointers
            // stored in the nodes hold.
            sockaddr_storage& address = addresses.emplace_back();
            address.ss_family = static_cast<sa_family_t>(entry.family);
            ifaddrs& node = nodes.emplace_back();
            node.ifa_name = const_cast<char*>(entry.name);
            node.ifa_flags = entry.flags;
            node.ifa_addr = entry.family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&address);
        }
        // Nodes are linked once all exist. Writing i + 1 < size avoids the wrap-around of size - 1
        // on an empty list; the last ifa_next stays null from value initialisation.
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            nodes[i].ifa_next = &nodes[i + 1];
    }
    const ifaddrs* Head() const { return nodes.empty() ? nullptr : &nodes[0]; }

    // The nodes point into these containers, so a copy of the struct would still refer to the
    // original's elements.
    std::deque<sockaddr_storage> addresses;
    std::deque<ifaddrs> nodes;
};

TEST(ApplicationReachabilityTest, ALiveNonLoopbackAddressMeansTheLocalNetwork)
{
    // Both flags are needed: the cases with only one of them expect NotReachable.
    const unsigned live = IFF_UP | IFF_RUNNING;
    struct Case
    {
        const char* what;
        std::vector<FakeInterfaces::Entry> entries;
        NetworkReachability expected;
    };
    // An address counts only if it is IPv4 or IPv6 on a live interface other than loopback.
    // AF_PACKET is a link-level address, so it does not count, and a null address must be
    // tolerated.
    const Case cases[] = {
        {"no interfaces", {}, NetworkReachability::NotReachable},
        {"loopback only",
         {{"lo", live | IFF_LOOPBACK, AF_INET}, {"lo", live | IFF_LOOPBACK, AF_INET6}},
         NetworkReachability::NotReachable},
        {"wired IPv4",
         {{"lo", live | IFF_LOOPBACK, AF_INET}, {"eth0", live, AF_INET}},
         NetworkReachability::ViaLocalAreaNetwork},
        {"IPv6 only", {{"wlan0", live, AF_INET6}}, NetworkReachability::ViaLocalAreaNetwork},
        {"link without an address", {{"eth0", live, AF_PACKET}}, NetworkReachability::NotReachable},
        {"interface down", {{"eth0", IFF_RUNNING, AF_INET}}, NetworkReachability::NotReachable},
        {"cable unplugged", {{"eth0", IFF_UP, AF_INET}}, NetworkReachability::NotReachable},
        {"no address record", {{"tun0", live, AF_UNSPEC}}, NetworkReachability::NotReachable},
    };
    for (const Case& c : cases) {
        const FakeInterfaces interfaces(c.entries);
        EXPECT_EQ(Application::ReachabilityOf(interfaces.Head()), c.expected) << c.what;
    }
}

TEST(ApplicationStateTest, ANewRuntimeClearsFrameRateQuitAndLauncher)
{
    std::vector<std::string> launched;
    {
        testing_support::SceneTestContext context;
        EXPECT_EQ(Application::TargetFrameRate(), -1);
        Application::SetTargetFrameRate(60);
        EXPECT_EQ(Application::TargetFrameRate(), 60);
        Application::SetTargetFrameRate(0);
        EXPECT_EQ(Application::TargetFrameRate(), -1) << "zero means the platform's own pace";
        // Zero has just brought the rate back to -1, so another value is set to make the reset by
        // the next context visible.
        Application::SetTargetFrameRate(30);
        EXPECT_FALSE(Application::IsQuitRequested());
        Application::Quit();
        EXPECT_TRUE(Application::IsQuitRequested());
        // The vector is declared outside this scope, so the captured reference outlives the first
        // context.
        Application::SetUrlLauncher([&](const std::string& url) { launched.push_back(url); });
    }
    testing_support::SceneTestContext context;
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_FALSE(Application::IsQuitRequested());
    // With the launcher back to the system browser, keep it from finding a display.
    Application::SetUrlLauncher(nullptr);
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the text; afterwards the pointer serves only to
    // tell whether the variable was set.
    const std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    Application::OpenURL("https://example.com");
    if (display)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland)
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_TRUE(launched.empty());
    // Reaching this message shows that a null launcher selects the system browser path.
    EXPECT_TRUE(context.LogContains("no display to open https://example.com"));
}

TEST(ApplicationStateTest, IdentityDefaults)
{
    EXPECT_EQ(Application::Platform(), "Linux");
    EXPECT_EQ(Application::Identifier(), "com.brackenfly.tobblerush");
    EXPECT_FALSE(Application::Version().empty());
    // Only the last path component is compared, so the parent folder may differ between machines.
    EXPECT_EQ(Application::PersistentDataPath().filename(), "tobble-rush");
}

} // namespace
