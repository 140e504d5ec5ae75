#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Infrastructure {
class Level;
}

namespace app {

// What the bot knows of a track: the level's own objects, in world units, read once when the run starts.
struct TrackSurvey
{
    struct Item
    {
        float x = 0.0f;
        float z = 0.0f;
        float radius = 0.5f;
        float power = 0.0f; // Tobble items
        int coins = 0;      // coins
    };
    struct Saw
    {
        float x = 0.0f; // for a sliding saw: where its part is when the run starts
        float z = 0.0f;
        float halfWidth = 0.5f;
        float cut = 0.0f;
        bool movable = false;
        // A sliding saw's world x range and speed, and its direction when the run starts.
        float left = 0.0f;
        float right = 0.0f;
        float speed = 0.0f;
        int direction = 1;
        // Half the blade's reach along z: it cuts a player anywhere alongside it, not only at its centre.
        float halfDepth = 0.5f;
    };
    struct Enemy
    {
        float x = 0.0f;
        float z = 0.0f;
        float power = 0.0f;
        // The sight volume on the ground: x from minX to maxX, z from minZ to maxZ.
        float minX = 0.0f;
        float maxX = 0.0f;
        float minZ = 0.0f;
        float maxZ = 0.0f;
    };

    glm::vec2 borders{0.0f};
    float startX = 0.0f;
    float startZ = 0.0f;
    float finishZ = 0.0f;
    float speed = 5.0f;
    float startPower = 0.0f;
    float playerRadius = 0.4f;
    std::vector<Item> items;
    std::vector<Saw> saws;
    std::vector<Enemy> enemies; // by z
    // "plain", "boss" or "story": how the track ends.
    std::string finisherKind = "plain";
    // The tapping contest at the finish, when the finisher holds one.
    struct Contest
    {
        float startValue = 0.2f;
        float tapValue = 0.15f;
        float drainPerFrame = 0.001f;
    };
    std::optional<Contest> contest;
    // A boss waiting at the finish: the player needs at least its power.
    std::optional<float> bossPower;
};

// Reads the level's player, items, saws, enemies and finisher.
TrackSurvey SurveyTrack(Infrastructure::Level& level);

} // namespace app
