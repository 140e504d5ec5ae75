#include "app/Options.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

// Options the manual page describes: the tagged paragraphs (".TP") whose tag line names them.
std::set<std::string> DescribedOptions(const std::filesystem::path& page)
{
    std::ifstream stream(page);
    std::set<std::string> options;
    const std::regex option(R"((\\-)+[a-z](\\-|[a-z])*)");
    std::string previous;
    for (std::string line; std::getline(stream, line); previous = line) {
        if (previous != ".TP")
            continue;
        for (auto match = std::sregex_iterator(line.begin(), line.end(), option); match != std::sregex_iterator();
             ++match)
            options.insert(std::regex_replace(match->str(), std::regex(R"(\\-)"), "-"));
    }
    return options;
}

// The installed manual page is written by hand: every option the program's usage names is described there.
TEST(ManualPageTest, DescribesEveryOptionOfTheUsage)
{
    const std::set<std::string> described =
        DescribedOptions(std::filesystem::path(TOBBLE_TEST_ASSETS) / "../packaging/tobble-rush.6");
    ASSERT_FALSE(described.empty());
    const std::string usage = app::UsageText();
    // An option starts after a blank or a bracket ("tobble-rush" is no option).
    const std::regex option(R"([\s\[](--[a-z][a-z-]*))");
    for (auto match = std::sregex_iterator(usage.begin(), usage.end(), option); match != std::sregex_iterator();
         ++match)
        EXPECT_TRUE(described.count(match->str(1))) << match->str(1) << " is not described in packaging/tobble-rush.6";
}

} // namespace
