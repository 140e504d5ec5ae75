#pragma once

// The Bullet world behind PhysicsWorld and the bookkeeping that keeps it in step with the components.
// Internal to engine/physics.

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/JointSet.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

namespace engine::physics_detail {

class PhysicsWorldImpl : public btOverlapFilterCallback
{
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl() override;

    // Decides which new broad-phase pairs are ever tested: layers first, then the contact rules.
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body, bool destroying);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool destroying);
    void ColliderDestroyed(Collider& collider);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);

    // One fixed step: sync, simulate, write back, report contacts.
    void Step(float deltaTime);

    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                                      bool hitTriggers) const;
    const PhysicsLayers& Layers() const { return _layers; }
    void SetLayers(PhysicsLayers layers);
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity);
    const std::vector<Rigidbody*>& Bodies() const { return _bodies; }
    int CollisionObjectCount() const { return _world->getNumCollisionObjects(); }
    int ConstraintCount() const { return _world->getNumConstraints(); }
    // The Bullet world itself, for benchmarks that replay its bodies in a world of their own.
    const btDiscreteDynamicsWorld& BulletWorld() const { return *_world; }

private:
    // Colliders: role, shape and placement.
    void SyncColliders();
    void SyncCollider(Collider& collider);
    Rigidbody* FindBody(const Collider& collider, std::vector<const Transform*>& chain) const;
    bool ChainIntact(const Collider& collider) const;
    Pose Placement(const Collider& collider, const Rigidbody* body) const;
    int LayerOf(const Collider& collider) const;
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void AddObject(Collider& collider);

    // Bodies: compound, mass and flags, game moves and forces.
    void GatherSolids();
    void SyncBody(Rigidbody& body, float deltaTime);
    void CreateBody(Rigidbody& body);
    void BuildBody(Rigidbody& body, bool moved, float deltaTime);
    void RebuildCompound(Rigidbody& body);
    void ApplyConfig(Rigidbody& body, float deltaTime);
    void Teleport(Rigidbody& body, const Pose& pivot);
    void ApplyMoves(Rigidbody& body);
    void ApplyForces(Rigidbody& body, float deltaTime);

    // Around the simulation.
    void PlaceTriggers();
    void RestKinematicBodies();
    void MarkActivity();
    void WriteBack();

    PhysicsLayers _layers;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    // In registration order, which is the order of every pass (determinism).
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _colliders;
    // Static objects made or moved since the last step: awake for one step so that sleeping bodies meet them.
    std::vector<btCollisionObject*> _wokenStatics;
    // The transforms between a collider and its body, kept so that placing a moved collider does not allocate.
    mutable std::vector<const Transform*> _between;
    std::vector<Rigidbody*> _writes;
    struct PendingWrite
    {
        int depth;
        size_t order;
        Rigidbody* body;
    };
    std::vector<PendingWrite> _writeOrder;
    bool _hierarchyDirty = true;
    uint64_t _step = 0;
    std::unique_ptr<JointSet> _joints;
    ContactTracker _contacts;
};

} // namespace engine::physics_detail
