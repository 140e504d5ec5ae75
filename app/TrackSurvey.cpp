/*
 * Turns a built level into plain numbers about what lies on the track: the runner's start, the
 * items, saws and enemies, and where the track ends. SurveyTrack drives it, reading the player
 * first, then walking the component tree under the level's root once for each kind of object.
 * Widths and reaches come from world boxes grown around colliders, with fixed fallbacks where an
 * object has none. The finish is worked out last, because its fallback reads the start, items and
 * enemies already gathered. The numbers are a snapshot: a moving saw is given by its present
 * place, its two ends, its speed and its direction.
 */
#include "app/TrackSurvey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/content/CoinItem.h"
#include "game/content/SawObstacle.h"
#include "game/content/TobbleItem.h"
#include "game/flow/Level.h"
#include "game/units/EnemyUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Power.h"
#include "game/units/VisionTrigger.h"

#include <algorithm>
#include <limits>

namespace app {

namespace {

struct Bounds
{
    // The box starts inside out, so the first point added becomes both corners, and a box that was
    // given no point can be told by min.x > max.x.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool Empty() const { return min.x > max.x; }
    void Add(glm::vec3 point)
    {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
};

// The world box around a collider, as far as the planner cares (x and z).
void AddCollider(const engine::Collider& collider, Bounds& bounds)
{
    const engine::Transform& transform = collider.GetTransform();
    // A collider of another kind keeps a zero half size, so it adds just its centre point.
    glm::vec3 half(0.0f);
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&collider))
        half = box->Size() * 0.5f;
    else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider))
        half = glm::vec3(sphere->Radius());
    else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider))
        half = glm::vec3(capsule->Radius(), capsule->Height() * 0.5f, capsule->Radius());
    // The three bits of the counter pick the signs of x, y and z: corner 5 (binary 101) is +x, -y,
    // +z. All eight corners are transformed because a turned collider can have its extreme x or z
    // at any of them.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        bounds.Add(transform.TransformPoint(collider.Center() + half * sign));
    }
}

// `cutting`: only the triggers count (a saw's solid block only stops ragdolls).
Bounds BoundsOf(const engine::GameObject& object, bool cutting = false)
{
    // Stays empty when no collider counts, so callers test Empty() before using the corners.
    Bounds bounds;
    for (engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>())
        if (collider->IsEnabled() && (!cutting || collider->IsTrigger()))
            AddCollider(*collider, bounds);
    return bounds;
}

TrackSurvey::Saw SurveySaw(const Gameplay::SawObstacle& obstacle)
{
    TrackSurvey::Saw saw;
    saw.cut = static_cast<float>(obstacle.SubtractedValue());
    const engine::Transform* part = obstacle.MovablePart();
    // Measured on the sliding part when there is one, since the obstacle's other children may have
    // triggers that do not move with it.
    const Bounds bounds = BoundsOf(part ? part->GetGameObject() : obstacle.GetGameObject(), true);
    const glm::vec3 position = obstacle.GetTransform().Position();
    saw.x = bounds.Empty() ? position.x : (bounds.min.x + bounds.max.x) * 0.5f;
    saw.z = bounds.Empty() ? position.z : (bounds.min.z + bounds.max.z) * 0.5f;
    saw.halfWidth = bounds.Empty() ? 0.5f : (bounds.max.x - bounds.min.x) * 0.5f;
    saw.halfDepth = bounds.Empty() ? 0.5f : (bounds.max.z - bounds.min.z) * 0.5f;
    // A saw that cannot slide, or whose part has no parent to measure the borders in, is returned
    // as standing still.
    if (!obstacle.IsMovable() || !part || !part->Parent())
        return saw;
    // The part slides along its parent's x; the collider may sit off the part's own origin.
    const float offset = saw.x - part->Position().x;
    saw.movable = true;
    // With an unturned, unscaled parent at x = 2, a left border of -1.5 and an offset of 0.25, the
    // collider's centre turns back at x = 0.75.
    saw.left = part->Parent()->TransformPoint(glm::vec3(obstacle.LeftBorder(), 0, 0)).x + offset;
    saw.right = part->Parent()->TransformPoint(glm::vec3(obstacle.RightBorder(), 0, 0)).x + offset;
    if (saw.left > saw.right)
        std::swap(saw.left, saw.right);
    saw.speed = obstacle.MoveSpeed();
    saw.direction = obstacle.MoveDirection();
    return saw;
}

TrackSurvey::Enemy SurveyEnemy(const Unit::EnemyUnit& unit)
{
    TrackSurvey::Enemy enemy;
    const glm::vec3 position = unit.GetTransform().Position();
    enemy.x = position.x;
    enemy.z = position.z;
    enemy.power = unit.PowerHandler() ? unit.PowerHandler()->CurrentPowerValue() : 0.0f;
    Bounds sight;
    // What counts is the area where the enemy notices the runner; its body's colliders stand in
    // when there is no such area, and its bare position when there are none either.
    if (auto* vision = unit.GetGameObject().GetComponentInChildren<Unit::VisionTrigger>())
        for (engine::Collider* collider : vision->GetGameObject().GetComponents<engine::Collider>())
            AddCollider(*collider, sight);
    if (sight.Empty())
        sight = BoundsOf(unit.GetGameObject());
    if (sight.Empty())
        sight.Add(position);
    enemy.minX = sight.min.x;
    enemy.maxX = sight.max.x;
    // The stretch in z always takes in the enemy itself: standing at z = 20 with sight from 12 to
    // 18, it covers 12 to 20.
    enemy.minZ = std::min(sight.min.z, position.z);
    enemy.maxZ = std::max(sight.max.z, position.z);
    return enemy;
}

// Finishers and story scripts are known by their registered type names, so new kinds need no change here.
void SurveyFinish(const engine::GameObject& root, TrackSurvey& track)
{
    std::optional<float> finishZ;
    for (engine::Component* component : root.GetComponentsInChildren<engine::Component>()) {
        const engine::TypeInfo* type = engine::ComponentRegistry::Instance().Of(*component);
        if (!type)
            continue;
        const std::string& name = type->name;
        const bool boss = name.find("Boss") != std::string::npos && name.find("Finisher") != std::string::npos;
        const bool story = name.find("Plot") != std::string::npos;
        if (name.find("Finisher") == std::string::npos && !story)
            continue;
        // A plain finisher leaves the kind as it was; between a boss and a story component, the
        // later one in the walk decides.
        track.finisherKind = boss ? "boss" : story ? "story" : track.finisherKind;
        const float z = component->GetTransform().Position().z;
        // The nearest of several finishing components marks the end: with z = 90 and z = 84, the
        // finish is 84.
        finishZ = finishZ ? std::min(*finishZ, z) : z;
    }
    // Without a finishing component the track ends one unit past the last enemy or item: enemies
    // up to 40 and items up to 55 give 56. Saws do not count here.
    float furthest = track.startZ;
    for (const TrackSurvey::Enemy& enemy : track.enemies)
        furthest = std::max(furthest, enemy.z);
    for (const TrackSurvey::Item& item : track.items)
        furthest = std::max(furthest, item.z);
    track.finishZ = finishZ.value_or(furthest + 1.0f);
    // A unit that has power but is neither the player nor an ordinary enemy is taken for the boss;
    // the strongest one is kept.
    for (Unit::BaseUnit* unit : root.GetComponentsInChildren<Unit::BaseUnit>())
        if (!dynamic_cast<Unit::PlayerUnit*>(unit) && !dynamic_cast<Unit::EnemyUnit*>(unit) && unit->PowerHandler())
            track.bossPower = std::max(track.bossPower.value_or(0.0f), unit->PowerHandler()->CurrentPowerValue());
}

} // namespace

TrackSurvey SurveyTrack(Infrastructure::Level& level)
{
    TrackSurvey track;
    const engine::GameObject& root = level.GetGameObject();
    if (Unit::PlayerUnit* player = level.Player()) {
        const glm::vec3 position = player->GetTransform().Position();
        track.startX = position.x;
        track.startZ = position.z;
        track.borders = player->PlayerUnitData().SideBorders;
        track.speed = player->BaseUnitData().Speed;
        track.startPower = player->PowerHandler() ? player->PowerHandler()->CurrentPowerValue() : 0.0f;
        // The radius is scaled to world units by the x scale alone: 0.5 at a scale of 0.8 gives
        // 0.4.
        if (auto* body = player->GetGameObject().GetComponent<engine::CapsuleCollider>())
            track.playerRadius = body->Radius() * body->GetTransform().LossyScale().x;
    }
    for (CollectMechanics::TobbleItem* tobble : root.GetComponentsInChildren<CollectMechanics::TobbleItem>()) {
        const Bounds bounds = BoundsOf(tobble->GetGameObject());
        const glm::vec3 at = tobble->GetTransform().Position();
        // The place is the item's own origin; the colliders give only the half width. A tobble
        // carries power and no coins, a coin the reverse.
        track.items.push_back(
            {at.x, at.z, bounds.Empty() ? 0.5f : (bounds.max.x - bounds.min.x) * 0.5f, tobble->PowerValue(), 0});
    }
    for (CollectMechanics::CoinItem* coin : root.GetComponentsInChildren<CollectMechanics::CoinItem>()) {
        const Bounds bounds = BoundsOf(coin->GetGameObject());
        const glm::vec3 at = coin->GetTransform().Position();
        track.items.push_back(
            {at.x, at.z, bounds.Empty() ? 0.5f : (bounds.max.x - bounds.min.x) * 0.5f, 0.0f, coin->CoinValue()});
    }
    for (Gameplay::SawObstacle* saw : root.GetComponentsInChildren<Gameplay::SawObstacle>())
        if (saw->SubtractedValue() > 0)
            track.saws.push_back(SurveySaw(*saw));
    for (Unit::EnemyUnit* enemy : root.GetComponentsInChildren<Unit::EnemyUnit>())
        track.enemies.push_back(SurveyEnemy(*enemy));
    // Only the enemies are put in track order; items and saws stay in the order the walk found
    // them.
    std::sort(track.enemies.begin(), track.enemies.end(),
              [](const TrackSurvey::Enemy& a, const TrackSurvey::Enemy& b) { return a.z < b.z; });
    SurveyFinish(root, track);
    return track;
}

} // namespace app
