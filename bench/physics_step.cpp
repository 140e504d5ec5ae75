// Cost of one physics step in a level-sized world, through the engine's components and through a bare Bullet world
// holding the same bodies, and the ratio of the two. The level: a track, the player running along it (a capsule
// with a collector and a fight volume on child objects), 60 waiting enemies with sight volumes, 200 coins and items
// and 20 saws sliding across the track. The player collects what it touches; both worlds do the same work per step.
#include "BenchTime.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Shared sizes of both levels, so that the two worlds cannot drift apart. At RUN_SPEED the player
// covers 6 * 0.02 = 0.12 units a step, so a lap of 400 units takes about 3334 steps before a
// reset.
constexpr int ENEMIES = 60;
constexpr int ITEMS = 200;
constexpr int SAWS = 20;
constexpr float RUN_SPEED = 6.0f;
constexpr float TRACK_END = 400.0f;
constexpr float STEP = 0.02f;

// Enemies stand alternately left and right of the track. The first is at z = 20 and the last, i =
// 59, at 20 + 6.5 * 59 = 403.5, a little beyond TRACK_END but still over the ground.
glm::vec3 EnemyPosition(int i)
{
    return {i % 2 == 0 ? -4.5f : 4.5f, 0, 20.0f + 6.5f * static_cast<float>(i)};
}
// Items cycle through five lanes: i % 5 - 2 runs from -2 to 2, which gives x from -3 to 3. The
// last one, i = 199, lies at z = 10 + 1.95 * 199 = 398.05, so a full lap passes them all.
glm::vec3 ItemPosition(int i)
{
    return {static_cast<float>(i % 5 - 2) * 1.5f, 1, 10.0f + 1.95f * static_cast<float>(i)};
}
glm::vec3 SawPosition(int i)
{
    return {0, 0, 30.0f + 19.0f * static_cast<float>(i)};
}
// Sideways shift of a saw from its position at the given step. Adding i to the phase puts
// neighbouring saws one radian apart, so they don't move in unison; a full swing takes about 157
// steps.
float SawOffset(int step, int i)
{
    return 1.65f * std::sin(static_cast<float>(step) * STEP * 2.0f + static_cast<float>(i));
}
// Sideways velocity, not a position, that both worlds give the player. It depends on the step
// number alone, so equal step numbers mean equal steering in both.
float Lateral(int step)
{
    return 2.0f * std::sin(static_cast<float>(step) * STEP * 1.3f);
}

// ---- through the engine ----

// Hides every item its trigger touches, as the game's collector does.
class ItemTaker : public Component
{
public:
    int taken = 0;
    void OnTriggerEnter(Collider& other) override
    {
        // Items are recognised by object name, so the name given in BuildEngineLevel must stay
        // "Item" or nothing is collected.
        if (other.GetGameObject().Name() != "Item")
            return;
        other.GetGameObject().SetActive(false);
        ++taken;
    }
};

// Borrowed pointers into the level that the step and reset functions need; nothing here deletes
// what they point to, so they must not be used once the objects are gone.
struct EngineLevel
{
    Rigidbody* player = nullptr;
    ItemTaker* taker = nullptr;
    std::vector<GameObject*> items;
    std::vector<Transform*> blades;
};

template <class C> C& Add(GameObject& object, const char* layer, bool trigger)
{
    C& collider = object.AddComponent<C>();
    collider.SetLayer(layer);
    collider.SetIsTrigger(trigger);
    return collider;
}

// The position is in world space even when a parent is given: callers pass a child's full
// position, such as EnemyPosition(i) plus an offset, not the offset alone.
GameObject& Place(const char* name, glm::vec3 position, Transform* parent = nullptr)
{
    GameObject& object = GameObject::Create(name, parent);
    object.GetTransform().SetPosition(position);
    return object;
}

EngineLevel BuildEngineLevel()
{
    EngineLevel level;
    GameObject& ground = Place("Ground", {0, -0.5f, TRACK_END / 2});
    // The box is 1 high and centred at y = -0.5, so its top is at y = 0. Its length of 440 around
    // z = 200 reaches from -20 to 420, which leaves 20 units of ground beyond each end of the run.
    Add<BoxCollider>(ground, "Default", false).SetSize({20, 1, TRACK_END + 40});

    GameObject& player = Place("Player", {0, 0, 0});
    auto& capsule = Add<CapsuleCollider>(player, "Player", false);
    capsule.SetCenter({0, 1, 0});
    level.player = &player.AddComponent<Rigidbody>();
    // Without this the capsule could tip over when it runs into something. The bare world does the
    // same with a zero angular factor.
    level.player->SetFreezeRotation(glm::bvec3(true));
    GameObject& collector = Place("Collector", {0, 1, 0}, &player.GetTransform());
    Add<SphereCollider>(collector, "PlayerSensor", true).SetRadius(1.2f);
    level.taker = &collector.AddComponent<ItemTaker>();
    GameObject& reach = Place("Reach", {0, 1, 1}, &player.GetTransform());
    Add<BoxCollider>(reach, "PlayerSensor", true).SetSize({1.5f, 2, 1.5f});

    for (int i = 0; i < ENEMIES; ++i) {
        GameObject& enemy = Place("Enemy", EnemyPosition(i));
        Add<CapsuleCollider>(enemy, "Enemy", false).SetCenter({0, 1, 0});
        enemy.AddComponent<Rigidbody>().SetIsKinematic(true);
        // The sight box is 10 long and centred 5 before the enemy, so it covers the stretch the
        // player comes from: for the first enemy, z from 10 to 20.
        GameObject& sight = Place("Sight", EnemyPosition(i) + glm::vec3(0, 1, -5), &enemy.GetTransform());
        Add<BoxCollider>(sight, "EnemySensor", true).SetSize({6, 2, 10});
    }
    for (int i = 0; i < ITEMS; ++i) {
        GameObject& item = Place("Item", ItemPosition(i));
        Add<SphereCollider>(item, "Collectable", true).SetRadius(0.5f);
        item.AddComponent<Rigidbody>().SetIsKinematic(true);
        level.items.push_back(&item);
    }
    for (int i = 0; i < SAWS; ++i) {
        GameObject& saw = Place("Saw", SawPosition(i));
        GameObject& blade = Place("Blade", SawPosition(i) + glm::vec3(0, 0.5f, 0), &saw.GetTransform());
        Add<BoxCollider>(blade, "Obstacle", true).SetSize({0.3f, 1, 1.5f});
        level.blades.push_back(&blade.GetTransform());
    }
    return level;
}

void EngineStep(EngineLevel& level, PhysicsWorld& world, int step)
{
    // Asking for the difference to the wanted velocity sets x and z outright, whatever contacts
    // did to them before. The y part is 0, so falling is left to gravity.
    const glm::vec3 v = level.player->Velocity();
    level.player->AddForce({Lateral(step) - v.x, 0, RUN_SPEED - v.z}, ForceMode::VelocityChange);
    for (int i = 0; i < SAWS; ++i) {
        Transform& blade = *level.blades[static_cast<size_t>(i)];
        // Local to the saw's object, which stands at SawPosition(i); the bare world adds the same
        // offset to that position itself.
        blade.SetLocalPosition({SawOffset(step, i), 0.5f, 0});
    }
    world.OnPhysicsStep();
}

// Starts a new lap. The velocity needs no reset because the next EngineStep sets x and z again,
// and the taken count is kept so that it adds up over all laps.
void ResetEngineLevel(EngineLevel& level)
{
    level.player->GetTransform().SetPosition({0, 0, 0});
    for (GameObject* item : level.items)
        item->SetActive(true);
}

void EngineWorld(benchmark::State& state)
{
    RegisterEngineTypes();
    Runtime runtime;
    EngineLevel level = BuildEngineLevel();
    PhysicsWorld& world = PhysicsWorld::Current();
    int step = 0;
    // One step outside the timed loop, so that the first step after building the level is not
    // measured.
    world.OnPhysicsStep();
    for (auto _ : state) {
        EngineStep(level, world, ++step);
        if (level.player->GetTransform().Position().z > TRACK_END) {
            // The reset happens about once in 3334 steps and is not part of a step, so it is kept
            // out of the measured time.
            state.PauseTiming();
            ResetEngineLevel(level);
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = world.CollisionObjectCount();
    // kAvgIterations divides the total by the number of iterations, and one iteration is one step
    // here. Comparing it with the bare world's figure shows whether both collect alike.
    state.counters["taken_per_step"] = benchmark::Counter(level.taker->taken, benchmark::Counter::kAvgIterations);
}

// The same level with a humanoid rig on every enemy, its bones kinematic and sensing while an animation turns them
// each step, as enemies wait in the game. The engine alone: this is what a real level costs.
void EngineWorldWithRigs(benchmark::State& state)
{
    RegisterEngineTypes();
    Runtime runtime;
    EngineLevel level = BuildEngineLevel();
    // The enemies are gathered first and given their rigs afterwards, so that no object is created
    // while ForEachObject is still walking over them.
    std::vector<Transform*> animated;
    runtime.ForEachObject([&](GameObject& object) {
        if (object.Name() == "Enemy" && !object.GetTransform().Parent())
            animated.push_back(&object.GetTransform());
    });
    std::vector<Transform*> bones;
    for (Transform* enemy : animated) {
        GameObject& rig = PrefabLoader::Instantiate("prefabs/rigs/Humanoid.json", enemy);
        // Bones on their own layer do not sense the body they sit in.
        for (Collider* collider : rig.GetComponentsInChildren<Collider>())
            collider->SetLayer("Ragdoll");
        // Five bones per rig, so up to 300 for 60 enemies. A path that the prefab does not have is
        // skipped.
        for (const char* path : {"Hips/Spine", "Hips/Spine/Chest/LeftUpperArm", "Hips/Spine/Chest/RightUpperArm",
                                 "Hips/LeftUpperLeg", "Hips/RightUpperLeg"})
            if (Transform* bone = rig.GetTransform().Find(path))
                bones.push_back(bone);
    }
    PhysicsWorld& world = PhysicsWorld::Current();
    int step = 0;
    world.OnPhysicsStep();
    for (auto _ : state) {
        ++step;
        // Turning the bones is inside the timed loop on purpose of the measure: its cost counts as
        // part of the step. Each bone swings 10 degrees either way, with a phase of its own.
        for (size_t i = 0; i < bones.size(); ++i)
            bones[i]->SetLocalEulerAngles(
                {10.0f * std::sin(static_cast<float>(step) * 0.1f + static_cast<float>(i)), 0, 0});
        EngineStep(level, world, step);
        if (level.player->GetTransform().Position().z > TRACK_END) {
            state.PauseTiming();
            ResetEngineLevel(level);
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = world.CollisionObjectCount();
    state.counters["joints"] = world.ConstraintCount();
}

// ---- bare Bullet ----

// Groups for the same matrix the project's layers give.
enum Group : int
{
    // Each group is one bit, so that masks can be combined with |. Bullet pairs two objects only
    // if each one's mask holds the other's group, so a change to one mask needs the matching
    // change on the other side.
    GROUND = 1,
    PLAYER = 2,
    PLAYER_SENSOR = 4,
    ENEMY = 8,
    ENEMY_SENSOR = 16,
    ITEM = 32,
    SAW = 64
};

// Owns a Bullet world and everything in it. Shapes are shared between objects, and the player's
// two sensors are separate objects that Step carries along, since there is no parent to move them.
class BareLevel
{
public:
    // Bullet's boxes take half extents where the engine takes full sizes: the sight box of 6 x 2 x
    // 10 is (3, 1, 5) here. The capsule has radius 0.5 and 1 between its cap centres, 2 high in
    // all.
    BareLevel()
        : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration),
          _ground(btVector3(10, 0.5f, TRACK_END / 2 + 20)), _capsule(0.5f, 1.0f), _collectorShape(1.2f),
          _reachShape(btVector3(0.75f, 1, 0.75f)), _sightShape(btVector3(3, 1, 5)), _itemShape(0.5f),
          _bladeShape(btVector3(0.15f, 0.5f, 0.75f))
    {
        _world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounds of active objects only, which spares the sleeping
        // ground. The price is that Step must refresh the bounds of the sleeping blades itself.
        _world.setForceUpdateAllAabbs(false);
        AddStatic(_ground, {0, -0.5f, TRACK_END / 2}, GROUND, PLAYER | PLAYER_SENSOR, false);

        btVector3 inertia;
        _capsule.calculateLocalInertia(1.0f, inertia);
        // Bullet centres a capsule on the body's origin, so the body sits at y = 1 for its feet to
        // touch the ground at y = 0. Reset uses the same height.
        _playerMotion = std::make_unique<btDefaultMotionState>(Transform({0, 1, 0}));
        _player = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.0f, _playerMotion.get(), &_capsule, inertia));
        _player->setAngularFactor(btVector3(0, 0, 0));
        _world.addRigidBody(_player.get(), PLAYER, GROUND | ENEMY | ENEMY_SENSOR | SAW | ITEM);
        _collector = AddObject(_collectorShape, {0, 1, 0}, PLAYER_SENSOR, GROUND | ENEMY | ITEM | SAW, true, true);
        _reach = AddObject(_reachShape, {0, 1, 1}, PLAYER_SENSOR, GROUND | ENEMY | ITEM | SAW, true, true);

        for (int i = 0; i < ENEMIES; ++i) {
            const glm::vec3 p = EnemyPosition(i);
            // The body keeps a raw pointer to its motion state. Holding the states by unique_ptr
            // keeps those addresses valid while the vector grows.
            _motions.push_back(std::make_unique<btDefaultMotionState>(Transform(p + glm::vec3(0, 1, 0))));
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(0.0f, _motions.back().get(), &_capsule));
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            _world.addRigidBody(body.get(), ENEMY, PLAYER | PLAYER_SENSOR | SAW);
            body->setActivationState(DISABLE_DEACTIVATION);
            _bodies.push_back(std::move(body));
            AddObject(_sightShape, p + glm::vec3(0, 1, -5), ENEMY_SENSOR, PLAYER, true, true);
        }
        for (int i = 0; i < ITEMS; ++i)
            _items.push_back(AddObject(_itemShape, ItemPosition(i), ITEM, PLAYER | PLAYER_SENSOR, true, true));
        for (int i = 0; i < SAWS; ++i)
            _blades.push_back(AddStatic(_bladeShape, SawPosition(i) + glm::vec3(0, 0.5f, 0), SAW,
                                        PLAYER | PLAYER_SENSOR | ENEMY, true));
        _taken.assign(_items.size(), false);
    }

    // Moves everything that is driven from outside, runs one simulation step and then reads the
    // contacts. The moves must come first, because contacts are found from the transforms set
    // here.
    void Step(int step)
    {
        const btVector3 v = _player->getLinearVelocity();
        // Keeps v.y() so that gravity and the ground still decide the height.
        _player->setLinearVelocity(btVector3(Lateral(step), v.y(), RUN_SPEED));
        _player->activate(true);
        const btVector3 origin = _player->getWorldTransform().getOrigin();
        // Bullet looks for contacts before it moves the bodies, so sensors placed at the player's
        // current origin match the position the capsule is tested at.
        _collector->setWorldTransform(Transform(ToGlm(origin)));
        _reach->setWorldTransform(Transform(ToGlm(origin) + glm::vec3(0, 0, 1)));
        for (int i = 0; i < SAWS; ++i) {
            btCollisionObject* blade = _blades[static_cast<size_t>(i)];
            blade->setWorldTransform(Transform(SawPosition(i) + glm::vec3(SawOffset(step, i), 0.5f, 0)));
            // The blades are marked as sleeping, so Bullet would leave their bounds at the old
            // place and miss or invent pairs.
            _world.updateSingleAabb(blade);
        }
        // With 0 substeps Bullet takes the given time as one single step of 0.02, with no time
        // carried over, so one call is always one step.
        _world.stepSimulation(STEP, 0, STEP);
        ReadContacts();
    }

    float PlayerZ() const { return _player->getWorldTransform().getOrigin().z(); }

    void Reset()
    {
        _player->setCenterOfMassTransform(Transform({0, 1, 0}));
        // Only taken items are put back, since the others are still in the world and must not be
        // added twice. Group and mask have to repeat those of the constructor.
        for (size_t i = 0; i < _items.size(); ++i)
            if (_taken[i]) {
                _world.addCollisionObject(_items[i], ITEM, PLAYER | PLAYER_SENSOR);
                _taken[i] = false;
            }
    }

    int taken = 0;

private:
    static glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
    static btTransform Transform(glm::vec3 p)
    {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }

    // Creates an object that the level owns and returns a borrowed pointer to it. The transform is
    // set before the object joins the world, because adding it computes its first bounds from that
    // transform.
    btCollisionObject* AddObject(btCollisionShape& shape, glm::vec3 position, int group, int mask, bool trigger,
                                 bool kinematic)
    {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(Transform(position));
        object->setCollisionFlags(
            (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
            (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        _world.addCollisionObject(object.get(), group, mask);
        object->forceActivationState(DISABLE_DEACTIVATION);
        _objects.push_back(std::move(object));
        return _objects.back().get();
    }
    btCollisionObject* AddStatic(btCollisionShape& shape, glm::vec3 position, int group, int mask, bool trigger)
    {
        btCollisionObject* object = AddObject(shape, position, group, mask, trigger, false);
        // AddObject has just set DISABLE_DEACTIVATION, a state that the plain setActivationState
        // would refuse to leave, so it has to be forced. Two sleeping objects are not tested
        // against each other.
        object->forceActivationState(ISLAND_SLEEPING);
        return object;
    }

    // The same reading the engine does: close points of every manifold, trigger manifolds cleared.
    void ReadContacts()
    {
        _touching.clear();
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() <= 0.01f) {
                    _touching.emplace_back(manifold->getBody0(), manifold->getBody1());
                    break;
                }
            if (!manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse())
                manifold->clearManifold();
        }
        // Items are removed only after the walk over the manifolds, because removing an object
        // also frees its manifolds and would change the list being walked.
        for (const auto& [a, b] : _touching) {
            const btCollisionObject* other = a == _collector ? b : b == _collector ? a : nullptr;
            if (!other)
                continue;
            for (size_t i = 0; i < _items.size(); ++i)
                if (_items[i] == other && !_taken[i]) {
                    _world.removeCollisionObject(_items[i]);
                    _taken[i] = true;
                    ++taken;
                }
        }
    }

    // The order of these members matters: the dispatcher and the world are built from pointers to
    // the members above them, so those must be constructed first and destroyed last.
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    btBoxShape _ground;
    btCapsuleShape _capsule;
    btSphereShape _collectorShape;
    btBoxShape _reachShape;
    btBoxShape _sightShape;
    btSphereShape _itemShape;
    btBoxShape _bladeShape;
    std::unique_ptr<btDefaultMotionState> _playerMotion;
    std::unique_ptr<btRigidBody> _player;
    std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    // Owns the sensors, items, blades and ground. A taken item leaves the world but stays here, so
    // the pointers in _items remain valid for Reset.
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    btCollisionObject* _collector = nullptr;
    btCollisionObject* _reach = nullptr;
    std::vector<btCollisionObject*> _items;
    std::vector<bool> _taken;
    std::vector<btCollisionObject*> _blades;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> _touching;

public:
    // Bodies and objects are declared after the world and so are destroyed before it. Emptying the
    // world first keeps it from reaching for objects that no longer exist. Going from the back
    // suits an array that shrinks with each removal.
    ~BareLevel()
    {
        for (int i = _world.getNumCollisionObjects() - 1; i >= 0; --i)
            _world.removeCollisionObject(_world.getCollisionObjectArray()[i]);
    }
    // A full level has 344: ground, player, two sensors, 60 enemies with 60 sights, 200 items and
    // 20 blades. Items taken in the current lap are missing from the count.
    int ObjectCount() const { return _world.getNumCollisionObjects(); }
};

void BareWorld(benchmark::State& state)
{
    BareLevel level;
    int step = 0;
    level.Step(step);
    for (auto _ : state) {
        level.Step(++step);
        if (level.PlayerZ() > TRACK_END) {
            state.PauseTiming();
            level.Reset();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = level.ObjectCount();
    state.counters["taken_per_step"] = benchmark::Counter(level.taken, benchmark::Counter::kAvgIterations);
}

// Both worlds stepped in turns of 50 steps, so that a busy machine slows both alike; the ratio is of their sums.
void Interleaved(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    RegisterEngineTypes();
    Runtime runtime;
    EngineLevel engineLevel = BuildEngineLevel();
    PhysicsWorld& world = PhysicsWorld::Current();
    BareLevel bareLevel;
    world.OnPhysicsStep();
    bareLevel.Step(0);
    Clock::duration engineTime{};
    Clock::duration bareTime{};
    int engineStep = 0;
    int bareStep = 0;
    // One iteration is 50 steps of each world, and laps are checked only between turns. The player
    // can thus overshoot by nearly 6 units (50 * 0.12), which the ground's extra 20 units allow
    // for.
    constexpr int TURN = 50;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < TURN; ++i)
            EngineStep(engineLevel, world, ++engineStep);
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < TURN; ++i)
            bareLevel.Step(++bareStep);
        const Clock::time_point end = Clock::now();
        engineTime += middle - start;
        bareTime += end - middle;
        state.PauseTiming();
        if (engineLevel.player->GetTransform().Position().z > TRACK_END)
            ResetEngineLevel(engineLevel);
        if (bareLevel.PlayerZ() > TRACK_END)
            bareLevel.Reset();
        state.ResumeTiming();
    }
    // Both worlds have made the same number of steps, so one count serves for both averages.
    const double steps = static_cast<double>(engineStep);
    const double engineNs = std::chrono::duration<double, std::nano>(engineTime).count() / steps;
    const double bareNs = std::chrono::duration<double, std::nano>(bareTime).count() / steps;
    state.counters["engine_ns_per_step"] = engineNs;
    state.counters["bare_ns_per_step"] = bareNs;
    // With 3000 ns against 2000 ns the ratio is 1.5: above 1 the engine is the slower one.
    state.counters["ratio"] = bareNs > 0.0 ? engineNs / bareNs : 0.0;
}

BENCHMARK(EngineWorld)->Name("PhysicsStep/engine")->MinTime(BenchMinTime(2.0));
BENCHMARK(BareWorld)->Name("PhysicsStep/bare_bullet")->MinTime(BenchMinTime(2.0));
BENCHMARK(EngineWorldWithRigs)->Name("PhysicsStep/engine_with_enemy_rigs")->MinTime(BenchMinTime(2.0));
// RatioReporter looks for this exact name, so the two must be changed together.
BENCHMARK(Interleaved)->Name("PhysicsStep/interleaved")->MinTime(BenchMinTime(4.0));

// Keeps the interleaved run's ratio so that it can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_name.function_name == "PhysicsStep/interleaved" && run.counters.count("ratio"))
                ratio = run.counters.at("ratio").value;
        // The base class prints the table, so the call has to be passed on.
        ConsoleReporter::ReportRuns(runs);
    }
    // Stays 0 when the interleaved benchmark did not run, for instance because a filter left it
    // out; main then prints no ratio.
    double ratio = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ratio > 0.0)
        std::printf("engine / bare Bullet step cost (interleaved): %.2f\n", reporter.ratio);
    benchmark::Shutdown();
    return 0;
}
