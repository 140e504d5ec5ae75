#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// One level of the level list, chosen by --level.
struct ChosenLevel
{
    // Its place in the list, from 0 (the stored "CurrentLevelNumber").
    int index = 0;
    // The file's name without its folder and extension ("Level4" for levels/Level4.json).
    std::string name;
    std::string file;
    int listVersion = 1;
};

// The level list's file, relative to the asset folder.
constexpr const char* LEVEL_LIST_FILE = "config/LevelTemplatesContainer.json";

// The files of the level list, in play order; nothing with a one-line reason when the list cannot be read.
std::optional<std::vector<std::string>> ListedLevelFiles(std::string& error);

// Finds `nameOrIndex` (a level's name, or its index from 0) in the level list; nothing with a one-line reason
// naming the choices.
std::optional<ChosenLevel> ChooseLevel(const std::string& nameOrIndex, std::string& error);

// For a fresh store: the stored keys that make the game open on `level` as if the player had reached it (its
// index and shown number, the list's version, the policies notice accepted).
void SeedStoreFor(const ChosenLevel& level);

// Replaces the level list by one where every entry plays `level`, so that no other level file is read: a
// broken one cannot stop it, and after a win the run goes on with the same level. Throws the AssetError of the
// chosen file.
void PlayOnly(const ChosenLevel& level);

} // namespace app
