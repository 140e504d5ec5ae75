/*
 * Resolves the level asked for by name or index against the level list, then sets the game up to
 * play it. ChooseLevel reads the list through ListedLevelFiles and fills a ChosenLevel;
 * SeedStoreFor turns that into stored keys, and PlayOnly into a replacement list held in memory.
 * The list file itself is read and never written. Reading errors become a one-line reason in
 * ChooseLevel, but leave PlayOnly as exceptions.
 */
#include "app/LevelChoice.h"

#include "app/FailureReport.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ConfigAssets.h"
#include "engine/platform/Prefs.h"
#include "game/flow/LevelTemplatesContainer.h"
#include "game/maker/MyPoliciesHandler.h"
#include "game/services/Constants.h"

#include <charconv>
#include <filesystem>

namespace app {

namespace {

std::string NameOf(const std::string& file)
{
    return std::filesystem::path(file).stem().string();
}

} // namespace

std::optional<std::vector<std::string>> ListedLevelFiles(std::string& error)
{
    std::vector<std::string> files;
    // A missing "levels" key or an entry without a text "asset" throws as well, so one bad entry
    // fails the whole list instead of shifting the indices after it.
    try {
        const engine::Json list = engine::Assets::ReadJson(LEVEL_LIST_FILE);
        for (const engine::Json& entry : list.at("levels"))
            files.push_back(entry.at("asset").get<std::string>());
    } catch (const std::exception& failure) {
        error = std::string("cannot read the level list ") + LEVEL_LIST_FILE + ": " + OneLine(failure.what());
        return std::nullopt;
    }
    return files;
}

std::optional<ChosenLevel> ChooseLevel(const std::string& nameOrIndex, std::string& error)
{
    const std::optional<std::vector<std::string>> files = ListedLevelFiles(error);
    if (!files)
        return std::nullopt;
    int index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    // The whole text must be a number to count as an index. For "2fast" from_chars stores 2 and
    // stops at the "f", so the index has to be put back to -1 before the search by name.
    if (auto [at, failure] = std::from_chars(nameOrIndex.data(), end, index); failure != std::errc() || at != end)
        index = -1;
    // Runs only when no index was read, so a level whose name is all digits is reached by its
    // index. The first of two equal names wins.
    for (size_t i = 0; i < files->size() && index < 0; ++i)
        if (NameOf((*files)[i]) == nameOrIndex)
            index = static_cast<int>(i);
    if (index < 0 || index >= static_cast<int>(files->size())) {
        std::string names;
        for (const std::string& file : *files)
            names += (names.empty() ? "" : ", ") + NameOf(file);
        error = "--level: no level \"" + Shown(nameOrIndex) + "\" in " + LEVEL_LIST_FILE + " (a name, or an index from 0 to " +
                std::to_string(static_cast<int>(files->size()) - 1) + ": " + names + ")";
        return std::nullopt;
    }
    ChosenLevel level;
    level.index = index;
    level.file = (*files)[static_cast<size_t>(index)];
    level.name = NameOf(level.file);
    try {
        level.listVersion = engine::Assets::ReadJson(LEVEL_LIST_FILE).value("listVersion", 1);
    } catch (const std::exception&) {
        // Read a moment ago; a version that is not a number is the loader's to report.
    }
    return level;
}

void SeedStoreFor(const ChosenLevel& level)
{
    using Keys = Infrastructure::Constants::StoredKeyNames;
    engine::Prefs::SetInt(Keys::CURRENT_LEVEL_NUMBER, level.index);
    // The number shown counts won levels: a player at this index has won the ones before it.
    engine::Prefs::SetInt(Keys::PLAYER_LEVEL, level.index + 1);
    engine::Prefs::SetInt(Keys::LEVEL_LIST_VERSION, level.listVersion);
    Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::SetPrivacyPolicyAccepted(true);
    Brackenfly::Scripts::PolicesPopUp::MyPoliciesHandler::SetTermsOfServiceAccepted(true);
    engine::Prefs::Save();
}

void PlayOnly(const ChosenLevel& level)
{
    engine::Json list = engine::Assets::ReadJson(LEVEL_LIST_FILE);
    // Every entry is replaced and none removed, so the list keeps its length and the chosen index
    // stays valid in it.
    for (engine::Json& entry : list.at("levels"))
        entry = engine::Json{{"asset", level.file}};
    // An existing debug level is cleared, and the debug flag below switched off, so that the
    // entries alone name the level; a list without the key does not gain one.
    if (list.contains("debugLevel"))
        list["debugLevel"] = nullptr;
    list["isDebug"] = false;
    engine::ConfigAssets::Set(
        engine::ConfigAssets::Parse<Infrastructure::LevelTemplatesContainer>(list, LEVEL_LIST_FILE));
}

} // namespace app
