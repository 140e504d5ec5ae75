#include "support/SceneTestContext.h"

#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SystemInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("tobble-sysinfo-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Runs even when an assertion in the test failed, so a changed identifier does not leak
        // into later tests.
        Application::SetIdentifier(savedIdentifier);
        SystemInfo::SetSourcesForTests({}, {});
        fs::remove_all(dir);
    }
    fs::path Write(const std::string& name, const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }

    fs::path dir;
    // Initialised when the fixture is constructed, before a test body can change the identifier.
    const std::string savedIdentifier = Application::Identifier();
};

TEST_F(SystemInfoTest, DeviceModelIsTheTrimmedProductNameOrAFallback)
{
    struct Case
    {
        const char* contents; // null: no file
        const char* model;
    };
    // A file holding only white space is treated like a missing one; spaces inside a name are
    // kept.
    for (Case c : {Case{"  ThinkPad X1 Carbon \n", "ThinkPad X1 Carbon"}, Case{"\n \t\n", "Linux PC"},
                   Case{nullptr, "Linux PC"}}) {
        const fs::path file = c.contents ? Write("product_name", c.contents) : dir / "missing";
        SystemInfo::SetSourcesForTests(file, dir / "machine-id");
        EXPECT_EQ(SystemInfo::DeviceModel(), c.model) << (c.contents ? c.contents : "no file");
    }
}

TEST_F(SystemInfoTest, DeviceIdentifierIsAKeyedHashOfTheMachineId)
{
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    const fs::path file = Write("machine-id", machineId + "\n");
    struct Case
    {
        std::string identifier;
        std::string machineId;
        const char* expected; // HMAC-SHA-256(key = machine id, message = application identifier)
    };
    const Case cases[] = {
        {"com.brackenfly.tobblerush", machineId, "58a2fdd5c8aff342896ec4a78dee0f233fbabb473fdec2a23f06132ea19d1552"},
        {"com.example.other", machineId, "b07f6fe96861332c55b7c5ac58ca9e9b6adfb8de3fd506a62990f2979578abff"},
        // A key longer than a block is hashed first; a message longer than a block spans two.
        {std::string(130, 'x'), std::string(100, 'k'),
         "d849e93bb3ac1ff095b92b63718bafe2701ea803a8e68087e1262d1b245e6765"},
    };
    for (const Case& c : cases) {
        Application::SetIdentifier(c.identifier);
        // The newline written after the id must be trimmed before hashing, since it would
        // otherwise become part of the key and change the result. Setting the sources again for
        // each case also makes the new id take effect.
        SystemInfo::SetSourcesForTests(dir / "product_name", Write("machine-id", c.machineId + "\n"));
        const std::string id = SystemInfo::DeviceUniqueIdentifier();
        EXPECT_EQ(id, c.expected) << c.identifier;
        // The raw machine id must not show up inside the identifier handed out.
        EXPECT_EQ(id.find(c.machineId), std::string::npos);
        EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), id) << "stable across reads";
    }
    (void)file;
}

TEST_F(SystemInfoTest, AMachineWithoutAnIdReportsNotAvailable)
{
    // An absent file must give the fixed text and not a hash of an empty key, which would be the
    // same on every such machine.
    SystemInfo::SetSourcesForTests(dir / "product_name", dir / "missing");
    EXPECT_EQ(SystemInfo::DeviceUniqueIdentifier(), "n/a");
}

} // namespace
