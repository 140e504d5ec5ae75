/*
 * Mirrors the scene's colliders, bodies and joints into a Bullet world and carries the simulated
 * poses back. Registration and setters mostly set dirty flags; Step does the work in a fixed
 * order: colliders find their body and shape, bodies are rebuilt or moved, joints and triggers
 * follow, Bullet simulates, and then poses and contacts are read out. Transform versions tell
 * outside moves from the world's own writes, and posedStep marks what was placed in the current
 * step. Scene poses are those of a body's pivot while Bullet's are those of its centre of mass, so
 * each crossing between them applies the centre offset.
 */
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/RayQuery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::physics_detail {

namespace {

// Below these speeds for two seconds a body falls asleep (Bullet's timer).
constexpr float SLEEP_LINEAR = 0.1f;
constexpr float SLEEP_ANGULAR = 0.1f;
// Used for all objects alike. Bullet by default multiplies the values of the two sides, so a
// contact gets 0.36.
constexpr float FRICTION = 0.6f;
// Bullet takes a mass of zero as immovable, so a dynamic body must stay above it.
constexpr float MIN_MASS = 1e-6f;

Pose TransformPose(const Transform& transform)
{
    return {transform.Position(), transform.Rotation()};
}

// Multiplied on the right of a pivot pose, this gives the pose of the centre of mass.
Pose CenterOffset(glm::vec3 center)
{
    return {center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

// Bullet damps by (1 - d)^dt each step; this d loses speed like v' = v / (1 + drag * dt).
float DampingFor(float drag, float deltaTime)
{
    if (drag <= 0.0f || deltaTime <= 0.0f)
        return 0.0f;
    // With drag 1 and a step of 0.02, speed should shrink by 1 / 1.02 = 0.980 per step. The result
    // is d = 1 - 0.980^50, about 0.63, and Bullet's 0.37^0.02 gives 0.980 again.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * deltaTime);
    return std::clamp(static_cast<float>(1.0 - std::pow(perStep, 1.0 / deltaTime)), 0.0f, 1.0f);
}

// Number of ancestors, 0 for a root. WriteBack sorts by it.
int DepthOf(const Transform& transform)
{
    int depth = 0;
    for (const Transform* node = transform.Parent(); node; node = node->Parent())
        ++depth;
    return depth;
}

// The layer must be from 0 to 31, or the shift is undefined.
uint32_t LayerBit(int layer)
{
    return 1u << layer;
}

void SetActivation(btCollisionObject& object, bool active)
{
    const int wanted = active ? ACTIVE_TAG : ISLAND_SLEEPING;
    // Forced, because Bullet's plain setter refuses to leave some activation states.
    if (object.getActivationState() != wanted)
        object.forceActivationState(wanted);
}

} // namespace

PhysicsWorldImpl::PhysicsWorldImpl()
{
    // Referenced here so that the allocator's file is linked in, and its setup runs before the first world.
    if (!BulletMemoryInstalled())
        std::abort();
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to the objects made above, so they have to outlive it.
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(ToBt(_gravity));
    // Inactive objects keep their boxes; the world updates the ones it moves itself.
    _world->setForceUpdateAllAabbs(false);
    // Bullet asks this filter when a pair is about to enter the cache, not for pairs it already
    // holds. Whatever changes the answer must also get the old pairs removed.
    _world->getPairCache()->setOverlapFilterCallback(this);
    _joints = std::make_unique<JointSet>(*_world, *_dispatcher);
    // One layer at index 0, so that layer lookups have a fallback before SetLayers is called.
    _layers = PhysicsLayers::Make({"Default"}, {});
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    // Components leave before the world in a normal shutdown; whatever is left is only detached.
    _joints->RemoveAll();
    // The loops walk copies, since removal erases from the lists. Joints are gone by now, so no
    // constraint still points at a body being removed.
    for (Collider* collider : std::vector<Collider*>(_colliders))
        RemoveCollider(*collider, false);
    for (Rigidbody* body : std::vector<Rigidbody*>(_bodies))
        RemoveBody(*body, false);
}

bool PhysicsWorldImpl::needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const
{
    // Both sides must accept the other's layer.
    if (!(first->m_collisionFilterGroup & second->m_collisionFilterMask) ||
        !(second->m_collisionFilterGroup & first->m_collisionFilterMask))
        return false;
    const auto* a =
        static_cast<const ObjectEntry*>(static_cast<btCollisionObject*>(first->m_clientObject)->getUserPointer());
    const auto* b =
        static_cast<const ObjectEntry*>(static_cast<btCollisionObject*>(second->m_clientObject)->getUserPointer());
    // Objects without an entry are judged by their layers alone.
    if (!a || !b)
        return true;
    // Keeps a body's triggers from sensing its own solid shapes. The null test matters: two static
    // objects both have no body and must not count as the same one.
    if (a->body && a->body == b->body)
        return false;
    // Bodies joined by a joint neither touch nor sense each other.
    if (a->body && b->body) {
        const BodyLinks& links = a->body->State().links;
        if (std::find(links.begin(), links.end(), b->body) != links.end())
            return false;
    }
    // A trigger needs a body on at least one side, so a static trigger does not sense static
    // scenery.
    if (a->kind == ObjectKind::Trigger || b->kind == ObjectKind::Trigger)
        return a->body || b->body;
    // Solid contact needs a dynamic body on one side. Kinematic against static or kinematic would
    // yield contacts that can move nothing.
    return (a->kind == ObjectKind::Body && a->dynamic) || (b->kind == ObjectKind::Body && b->dynamic);
}

// ---- registration ----

void PhysicsWorldImpl::AddBody(Rigidbody& body)
{
    BodyState& state = body.State();
    state.registered = true;
    state.transform = &body.GetTransform();
    state.dying = false;
    state.configDirty = true;
    state.compoundDirty = true;
    // Matches no seen version, so the first sync reads the pose from the transform.
    state.seenVersion = NEVER_SEEN;
    _bodies.push_back(&body);
    // The new body may sit between a collider and the body it belonged to, so the next step makes
    // each collider search again.
    _hierarchyDirty = true;
    _joints->BodiesChanged();
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& body, bool destroying)
{
    BodyState& state = body.State();
    if (!state.registered)
        return;
    // Joints go first: their constraints point at the btRigidBody, which the state reset below
    // destroys.
    _joints->ReleaseJointsOf(body);
    for (Collider* collider : _colliders)
        if (collider->State().body == &body) {
            Detach(*collider);
            // At the next step the collider looks for a body further up, or becomes static.
            collider->State().dirty = true;
        }
    if (state.inWorld)
        _world->removeRigidBody(state.body.get());
    state = BodyState{};
    // Set after the reset, which would otherwise wipe it.
    state.dying = destroying;
    std::erase(_bodies, &body);
    // This list keeps raw pointers after WriteBack has finished.
    std::erase(_writes, &body);
    _hierarchyDirty = true;
    _joints->BodiesChanged();
}

void PhysicsWorldImpl::AddCollider(Collider& collider)
{
    // Nothing enters Bullet here; the shape and object are made by SyncCollider in the next step.
    ColliderState& state = collider.State();
    state.registered = true;
    state.transform = &collider.GetTransform();
    state.dying = false;
    state.dirty = true;
    state.seenVersion = NEVER_SEEN;
    _colliders.push_back(&collider);
}

void PhysicsWorldImpl::RemoveCollider(Collider& collider, bool destroying)
{
    ColliderState& state = collider.State();
    if (!state.registered)
        return;
    // Has to precede the release of the shape below, because the Bullet object or the body's
    // compound still points at it.
    Detach(collider);
    state.registered = false;
    state.dying = destroying;
    state.shape.reset();
    state.chain.clear();
    std::erase(_colliders, &collider);
}

// A collider disabled earlier is destroyed without passing through RemoveCollider again; either way it is going.
void PhysicsWorldImpl::ColliderDestroyed(Collider& collider)
{
    collider.State().dying = true;
    _contacts.Destroyed(collider);
}

void PhysicsWorldImpl::AddJoint(CharacterJoint& joint)
{
    _joints->Add(joint);
}

void PhysicsWorldImpl::RemoveJoint(CharacterJoint& joint)
{
    _joints->Remove(joint);
}

void PhysicsWorldImpl::SetLayers(PhysicsLayers layers)
{
    _layers = std::move(layers);
    // Layer names are turned into indices and masks only when an object is added, so everything
    // has to be added again.
    for (Collider* collider : _colliders)
        collider->State().dirty = true;
    for (Rigidbody* body : _bodies)
        body->State().configDirty = true;
}

void PhysicsWorldImpl::SetGravity(glm::vec3 gravity)
{
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet passes a new world gravity on to active bodies only. The rebuild gives it to sleeping
    // ones too and wakes the dynamic ones, which may now have to fall.
    for (Rigidbody* body : _bodies)
        body->State().configDirty = true;
}

// ---- the step ----

void PhysicsWorldImpl::Step(float deltaTime)
{
    // Whatever is placed from here on carries this number in posedStep, which is how the later
    // stages recognise it as moved.
    ++_step;
    SyncColliders();
    GatherSolids();
    _joints->MarkJointedBodies(_bodies);
    for (Rigidbody* body : _bodies)
        SyncBody(*body, deltaTime);
    _joints->Sync();
    PlaceTriggers();
    RestKinematicBodies();
    MarkActivity();
    // With zero substeps Bullet advances once by exactly deltaTime, without saving up or
    // interpolating time.
    _world->stepSimulation(deltaTime, 0, deltaTime);
    WriteBack();
    _contacts.Collect(*_dispatcher);
    // Static objects that were added or moved are awake for this one step, then rest again so that
    // they cost no tests.
    for (btCollisionObject* object : _wokenStatics)
        SetActivation(*object, false);
    _wokenStatics.clear();
    // Comes last, so the reports go out when the transforms already hold the new poses.
    _contacts.Deliver();
}

// Bullet skips pairs whose objects are both inactive; the contact reader needs to know which were skipped.
void PhysicsWorldImpl::MarkActivity()
{
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    // Taken before the simulation, which may itself put objects to sleep or wake them.
    for (int i = 0; i < objects.size(); ++i)
        objects[i]->setUserIndex2(objects[i]->isActive() ? 1 : 0);
}

// ---- colliders ----

void PhysicsWorldImpl::SyncColliders()
{
    for (Collider* collider : _colliders)
        SyncCollider(*collider);
    // Cleared only after the whole loop, since each collider must see it.
    _hierarchyDirty = false;
}

void PhysicsWorldImpl::SyncCollider(Collider& collider)
{
    ColliderState& state = collider.State();
    const Transform& transform = *state.transform;
    const bool moved = transform.Version() != state.seenVersion;
    if (!state.dirty && !moved && !_hierarchyDirty)
        return;
    Rigidbody* body = state.body;
    // Searching for the body looks up components on every level, so a collider that merely moved
    // first checks whether its recorded parents are still the same.
    const bool refind = state.dirty || _hierarchyDirty || state.role == ColliderRole::None || !ChainIntact(collider);
    // The chain is rewritten in place, keeping its storage.
    if (refind)
        body = FindBody(collider, state.chain);
    // Mirrored scales count as positive: a scale of -2 gives the same shape as 2.
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    // A solid with a body becomes part of that body's compound, a trigger with a body gets an
    // object that follows it, and anything without a body is static.
    const ColliderRole role =
        body ? (collider.IsTrigger() ? ColliderRole::Attached : ColliderRole::Compound) : ColliderRole::Static;
    const Pose placement = Placement(collider, body);
    state.seenVersion = transform.Version();
    if (state.dirty || role != state.role || body != state.body || scale != state.shapeScale) {
        // Detach works from the old role, body and shape, so it runs before any of them is
        // replaced.
        Detach(collider);
        state.layer = LayerOf(collider);
        state.shape = collider.MakeShape(scale);
        state.shapeScale = scale;
        state.role = role;
        state.body = body;
        state.placement = placement;
        state.dirty = false;
        state.posedStep = _step;
        Attach(collider);
        return;
    }
    // When a whole body moves, the placement of its colliders relative to it stays the same, and
    // they are done here.
    if (placement == state.placement)
        return;
    state.placement = placement;
    state.posedStep = _step;
    // An attached trigger needs nothing more: PlaceTriggers sees its new posedStep.
    if (role == ColliderRole::Compound)
        body->State().compoundDirty = true;
    if (role == ColliderRole::Static) {
        state.object->setWorldTransform(ToBt(placement));
        // Inactive objects keep their old boxes, so a moved static has to be awake during this
        // step for Bullet to find its new place.
        SetActivation(*state.object, true);
        _wokenStatics.push_back(state.object.get());
    }
}

// Finds the nearest registered body, starting at the collider's own object. The chain records
// every transform visited, including the one that has the body, for ChainIntact to compare later.
Rigidbody* PhysicsWorldImpl::FindBody(const Collider& collider, std::vector<const Transform*>& chain) const
{
    chain.clear();
    for (const Transform* node = &collider.GetTransform(); node; node = node->Parent()) {
        chain.push_back(node);
        Rigidbody* body = node->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->State().registered)
            return body;
    }
    return nullptr;
}

bool PhysicsWorldImpl::ChainIntact(const Collider& collider) const
{
    const ColliderState& state = collider.State();
    const Transform* node = &collider.GetTransform();
    for (const Transform* expected : state.chain) {
        if (node != expected)
            return false;
        node = node->Parent();
    }
    // With a body found, parents above it do not matter. Without one the search had reached the
    // root, so a node left over here means that a new parent was put on top and the search must be
    // repeated.
    return state.body || node == nullptr;
}

// Static: the world pose of the shape. With a body: its pose in the body's pivot frame, from local values only, so
// that the same hierarchy always gives the same bits.
Pose PhysicsWorldImpl::Placement(const Collider& collider, const Rigidbody* body) const
{
    const Transform& transform = collider.GetTransform();
    if (!body)
        return {transform.TransformPoint(collider.Center()), transform.Rotation()};
    // On the body's own object only the scaled centre counts; rotation and position are the
    // body's.
    if (&body->GetGameObject() == &collider.GetGameObject())
        return CenterOffset(glm::abs(transform.LossyScale()) * collider.Center());
    std::vector<const Transform*>& between = _between;
    between.clear();
    for (const Transform* node = &transform; node && node != &body->GetTransform(); node = node->Parent())
        between.push_back(node);
    // Starts with the body's scale and goes down from its child to the collider. With a body scale
    // of 2, a child at local (1,0,0) ends up at (2,0,0) from the pivot.
    glm::mat4 matrix = glm::scale(glm::mat4(1.0f), glm::abs(body->GetTransform().LossyScale()));
    for (auto node = between.rbegin(); node != between.rend(); ++node)
        matrix = matrix * (*node)->LocalMatrix();
    matrix = glm::translate(matrix, collider.Center());
    // Normalising the columns takes the scale out of the matrix and leaves the rotation; the scale
    // is already in the shape.
    const glm::mat3 basis(glm::normalize(glm::vec3(matrix[0])), glm::normalize(glm::vec3(matrix[1])),
                          glm::normalize(glm::vec3(matrix[2])));
    return {glm::vec3(matrix[3]), glm::normalize(glm::quat_cast(basis))};
}

int PhysicsWorldImpl::LayerOf(const Collider& collider) const
{
    const int layer = _layers.IndexOf(collider.Layer());
    if (layer >= 0)
        return layer;
    Log::Error("Collider on {}: unknown physics layer \"{}\" (see config/PhysicsLayers.json); using \"{}\".",
               collider.GetGameObject().Path(), collider.Layer(), _layers.Names().front());
    // The first layer stands in for an unknown name, so the collider still takes part.
    return 0;
}

void PhysicsWorldImpl::Attach(Collider& collider)
{
    ColliderState& state = collider.State();
    if (state.role == ColliderRole::Compound) {
        // Solid parts get no object of their own; the body adds them when its compound is rebuilt
        // in this step.
        state.body->State().compoundDirty = true;
        return;
    }
    AddObject(collider);
}

void PhysicsWorldImpl::AddObject(Collider& collider)
{
    ColliderState& state = collider.State();
    const bool attached = state.role == ColliderRole::Attached;
    state.entry = ObjectEntry{};
    state.entry.kind = collider.IsTrigger() ? ObjectKind::Trigger : ObjectKind::Static;
    state.entry.body = attached ? state.body : nullptr;
    state.entry.collider = &collider;
    state.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.object;
    object.setCollisionShape(state.shape.get());
    object.setUserPointer(&state.entry);
    object.setFriction(FRICTION);
    // Triggers on a body are moved by hand in PlaceTriggers, hence kinematic. Without contact
    // response Bullet still finds the overlap but pushes nothing.
    int flags = attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    if (attached) {
        BodyState& body = state.body->State();
        body.triggers.push_back(&collider);
        // Colliders are synced before bodies, so a new body may have no Bullet object yet and its
        // transform has to serve.
        const Pose pivot = body.body ? body.PivotPose() : TransformPose(state.body->GetTransform());
        object.setWorldTransform(ToBt(pivot * state.placement));
        if (body.body && body.inWorld)
            body.body->activate(true);
    } else {
        object.setWorldTransform(ToBt(state.placement));
        _wokenStatics.push_back(&object);
    }
    _world->addCollisionObject(&object, static_cast<int>(LayerBit(state.layer)),
                               static_cast<int>(_layers.CollisionMask(state.layer)));
    // Awake for its first step, because Bullet does not test an inactive object against sleeping
    // ones.
    object.forceActivationState(ACTIVE_TAG);
}

// Takes the collider out of Bullet but leaves its shape alive. Calling it for a collider that is
// not attached changes nothing.
void PhysicsWorldImpl::Detach(Collider& collider)
{
    ColliderState& state = collider.State();
    if (state.role == ColliderRole::Compound) {
        BodyState& body = state.body->State();
        // Take the shape out at once: it may be freed before the next step rebuilds the compound.
        if (body.compound)
            for (int i = body.compound->getNumChildShapes() - 1; i >= 0; --i)
                if (body.compound->getChildShape(i) == state.shape.get()) {
                    // Bullet fills the gap with the last child, so solids is changed in the same
                    // way to keep index i matching child i: removing B from A, B, C, D leaves A,
                    // D, C in both. Counting down means that the child moved in has already been
                    // checked.
                    body.compound->removeChildShapeByIndex(i);
                    if (static_cast<size_t>(i) < body.solids.size()) {
                        std::swap(body.solids[static_cast<size_t>(i)], body.solids.back());
                        body.solids.pop_back();
                    }
                }
        body.compoundDirty = true;
    } else if (state.object) {
        // Needs state.body, which is cleared only at the end.
        if (state.role == ColliderRole::Attached)
            std::erase(state.body->State().triggers, &collider);
        _world->removeCollisionObject(state.object.get());
        // Step would otherwise touch the freed object when it puts the woken statics to rest.
        std::erase(_wokenStatics, state.object.get());
        state.object.reset();
    }
    state.role = ColliderRole::None;
    state.body = nullptr;
}

// ---- bodies ----

void PhysicsWorldImpl::GatherSolids()
{
    // Refills the lists of the bodies to be rebuilt, in registration order. It relies on the roles
    // set by SyncColliders and has to finish before SyncBody reads the lists.
    bool any = false;
    for (Rigidbody* body : _bodies)
        if (body->State().compoundDirty) {
            body->State().solids.clear();
            any = true;
        }
    if (!any)
        return;
    for (Collider* collider : _colliders) {
        const ColliderState& state = collider->State();
        if (state.role == ColliderRole::Compound && state.body->State().compoundDirty)
            state.body->State().solids.push_back(collider);
    }
}

void PhysicsWorldImpl::SyncBody(Rigidbody& body, float deltaTime)
{
    BodyState& state = body.State();
    const Transform& transform = *state.transform;
    // WriteBack records the version it leaves behind, so a difference here means that someone else
    // moved the transform.
    const bool moved = transform.Version() != state.seenVersion;
    if (!state.body)
        CreateBody(body);
    // A build takes over a changed transform as well, so the teleport is needed only when nothing
    // else changed.
    if (state.compoundDirty || state.configDirty)
        BuildBody(body, moved, deltaTime);
    else if (moved)
        Teleport(body, TransformPose(transform));
    state.seenVersion = transform.Version();
    // Moves and forces come after the build because they use its pose, mass and inertia.
    ApplyMoves(body);
    ApplyForces(body, deltaTime);
}

void PhysicsWorldImpl::CreateBody(Rigidbody& body)
{
    BodyState& state = body.State();
    state.motion = std::make_unique<BodyMotionState>();
    state.motion->pose = ToBt(TransformPose(body.GetTransform()));
    state.empty = std::make_unique<btEmptyShape>();
    // Mass and shape are placeholders; the dirty flags set below make BuildBody replace them in
    // the same sync. The empty shape is kept for bodies without solids.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, state.motion.get(), state.empty.get());
    state.body = std::make_unique<btRigidBody>(info);
    state.entry = ObjectEntry{};
    state.entry.kind = ObjectKind::Body;
    state.entry.body = &body;
    state.entry.solids = &state.solids;
    state.body->setUserPointer(&state.entry);
    state.configDirty = true;
    state.compoundDirty = true;
}

// Shape, mass or flags changed: the body leaves the world and comes back, so Bullet forgets its old pairs.
void PhysicsWorldImpl::BuildBody(Rigidbody& body, bool moved, float deltaTime)
{
    BodyState& state = body.State();
    btRigidBody& rigid = *state.body;
    // Read before the flags below change: it decides whether Bullet's velocity or the stored one
    // carries on.
    const bool wasSimulated = state.Simulated();
    // The pivot must be taken before the compound is rebuilt, since PivotPose depends on the old
    // centre of mass. Without an outside move Bullet's own pose is kept.
    const Pose pivot = moved || !state.built ? TransformPose(body.GetTransform()) : state.PivotPose();
    if (state.inWorld) {
        _world->removeRigidBody(&rigid);
        state.inWorld = false;
    }
    if (state.compoundDirty)
        RebuildCompound(body);
    ApplyConfig(body, deltaTime);
    // The pivot stays put while the centre may shift: if the centre goes from (0,0,0) to (0,1,0)
    // in an unrotated body, Bullet's origin rises by 1 and the object does not move.
    const btTransform pose = ToBt(pivot * CenterOffset(state.centerOfMass));
    rigid.setCenterOfMassTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    state.motion->pose = pose;
    state.built = true;
    state.posedStep = _step;
    state.builtKinematic = body.IsKinematic();
    // Has to be right before the body is added, because the pair filter reads it.
    state.entry.dynamic = !state.builtKinematic;
    const bool solid = !state.solids.empty();
    // Nothing in Bullet needs a kinematic body that has no solid shape and no joint: its triggers follow it.
    if (state.builtKinematic && !solid && !state.jointed) {
        state.configDirty = false;
        return;
    }
    // A body without solid shapes gets an empty group and mask: it moves and can carry joints but
    // meets nothing.
    _world->addRigidBody(&rigid, solid ? static_cast<int>(LayerBit(state.layer)) : 0,
                         solid ? static_cast<int>(_layers.CollisionMask(state.layer)) : 0);
    state.inWorld = true;
    if (state.builtKinematic) {
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
        // A body that starts being simulated takes up its stored velocity; one that already was
        // keeps what Bullet holds.
        if (!wasSimulated) {
            rigid.setLinearVelocity(ToBt(state.velocity));
            rigid.setAngularVelocity(ToBt(state.angularVelocity));
        }
    }
    state.configDirty = false;
}

void PhysicsWorldImpl::RebuildCompound(Rigidbody& body)
{
    BodyState& state = body.State();
    // Bullet's tree over the children is built only for more than four parts; below that a plain
    // walk does.
    auto compound = std::make_unique<btCompoundShape>(state.solids.size() > 4, static_cast<int>(state.solids.size()));
    float totalVolume = 0.0f;
    glm::vec3 weighted(0.0f);
    for (Collider* collider : state.solids) {
        const ColliderState& part = collider->State();
        // The floor keeps the total above zero when all shapes are flat, as it is divided by
        // below.
        const float volume = std::max(collider->Volume(part.shapeScale), 1e-9f);
        totalVolume += volume;
        weighted += volume * part.placement.position;
    }
    // The average of the part positions, weighted by volume: volume 1 at x = 0 and volume 3 at x =
    // 4 give x = 3.
    state.centerOfMass = state.solids.empty() ? glm::vec3(0.0f) : weighted / totalVolume;
    for (Collider* collider : state.solids) {
        const ColliderState& part = collider->State();
        // Bullet turns a body about its shape's origin, so the parts are stored relative to the
        // centre of mass.
        const Pose child{part.placement.position - state.centerOfMass, part.placement.rotation};
        compound->addChildShape(ToBt(child), part.shape.get());
    }
    // The body is a single Bullet object and can have one layer only; the first solid decides.
    state.layer = state.solids.empty() ? 0 : state.solids.front()->State().layer;
    for (Collider* collider : state.solids)
        if (collider->State().layer != state.layer) {
            Log::Warning("Rigidbody on {}: its colliders are on different layers; all use \"{}\".",
                         body.GetGameObject().Path(), _layers.Names()[static_cast<size_t>(state.layer)]);
            break;
        }
    // The body must point at the new shape before the assignment below frees the old compound.
    state.body->setCollisionShape(state.solids.empty() ? static_cast<btCollisionShape*>(state.empty.get())
                                                       : compound.get());
    state.compound = std::move(compound);
    state.compoundDirty = false;
}

namespace {
// Diagonal of the inertia tensor about the centre of mass, from the solid shapes sharing the mass by volume.
btVector3 InertiaOf(const BodyState& state, float mass)
{
    if (state.solids.empty())
        return btVector3(0.1f * mass, 0.1f * mass, 0.1f * mass); // a ball of radius 0.5
    float totalVolume = 0.0f;
    for (Collider* collider : state.solids)
        totalVolume += std::max(collider->Volume(collider->State().shapeScale), 1e-9f);
    glm::mat3 tensor(0.0f);
    for (Collider* collider : state.solids) {
        const ColliderState& part = collider->State();
        // The same volume floor as in RebuildCompound, so that the shares agree with the centre of
        // mass and add up to the full mass.
        const float share = mass * std::max(collider->Volume(part.shapeScale), 1e-9f) / totalVolume;
        btVector3 local;
        part.shape->calculateLocalInertia(share, local);
        // The shape's inertia is along its own axes; R * D * transpose(R) turns it into the
        // body's.
        const glm::mat3 rotation = glm::mat3_cast(part.placement.rotation);
        glm::mat3 own =
            rotation * glm::mat3(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z()) * glm::transpose(rotation);
        const glm::vec3 offset = part.placement.position - state.centerOfMass;
        // Parallel axis rule: a share of 2 at offset (3,0,0) adds 18 about y and z and nothing
        // about x.
        own += share * (glm::dot(offset, offset) * glm::mat3(1.0f) - glm::outerProduct(offset, offset));
        tensor += own;
    }
    // Bullet reads a zero inertia as an axis that cannot turn, so each one stays slightly above
    // it. Off-diagonal terms are dropped, as Bullet takes only a diagonal.
    const float floor = 1e-6f * mass;
    return btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor), std::max(tensor[2][2], floor));
}

// Half the thinnest side of the shape's box: a box of 2 by 1 by 0.2 gives about 0.1.
float SmallestHalfExtent(const btCollisionShape& shape)
{
    btVector3 low;
    btVector3 high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = (high - low) * 0.5f;
    return std::min({size.x(), size.y(), size.z()});
}
} // namespace

void PhysicsWorldImpl::ApplyConfig(Rigidbody& body, float deltaTime)
{
    // Runs after the compound is rebuilt, because inertia and sweep radius come from the current
    // solids and centre of mass.
    BodyState& state = body.State();
    btRigidBody& rigid = *state.body;
    if (body.IsKinematic()) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = std::max(body.Mass(), MIN_MASS);
        // Setting a zero mass also marks the object static in Bullet, so a body that was kinematic
        // has to lose both flags.
        rigid.setCollisionFlags(rigid.getCollisionFlags() &
                                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        rigid.setMassProps(mass, InertiaOf(state, mass));
    }
    rigid.setDamping(DampingFor(body.Drag(), deltaTime), DampingFor(body.AngularDrag(), deltaTime));
    // A frozen axis gets factor 0 and a free one 1: freezing y alone gives (1,0,1).
    rigid.setLinearFactor(ToBt(glm::vec3(1.0f) - glm::vec3(body.FreezePosition())));
    rigid.setAngularFactor(ToBt(glm::vec3(1.0f) - glm::vec3(body.FreezeRotation())));
    if (body.UseGravity()) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(ToBt(_gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity again when it is added.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
    rigid.setSleepingThresholds(SLEEP_LINEAR, SLEEP_ANGULAR);
    rigid.setFriction(FRICTION);
    rigid.setRestitution(0.0f);
    // Fast small bodies sweep their motion so they do not pass through thin walls.
    const float radius = state.solids.empty() ? 0.0f : SmallestHalfExtent(*state.compound);
    // The sweep starts once a step moves the body further than this; a half extent of 0.1 sweeps a
    // sphere of radius 0.05 beyond 0.1. Zero, for a body without solids, turns it off.
    rigid.setCcdMotionThreshold(radius);
    rigid.setCcdSweptSphereRadius(radius * 0.5f);
    rigid.updateInertiaTensor();
}

void PhysicsWorldImpl::Teleport(Rigidbody& body, const Pose& pivot)
{
    BodyState& state = body.State();
    const btTransform pose = ToBt(pivot * CenterOffset(state.centerOfMass));
    state.body->setCenterOfMassTransform(pose);
    // The interpolation pose and the motion state are set along with the body's pose, so that no
    // old position is left to be read as motion. The velocity is kept.
    state.body->setInterpolationWorldTransform(pose);
    state.motion->pose = pose;
    state.posedStep = _step;
    if (state.Simulated())
        state.body->activate(true);
}

void PhysicsWorldImpl::ApplyMoves(Rigidbody& body)
{
    BodyState& state = body.State();
    if (!state.movePosition && !state.moveRotation)
        return;
    const Pose current = state.PivotPose();
    // A request for only a position or only a rotation keeps the other part as it is.
    const Pose target{state.movePosition.value_or(current.position), state.moveRotation.value_or(current.rotation)};
    state.movePosition.reset();
    state.moveRotation.reset();
    // Makes WriteBack update the transform even for a kinematic body, which it otherwise passes
    // over.
    state.moved = true;
    if (!state.builtKinematic) {
        Teleport(body, target);
        return;
    }
    // Bullet moves a kinematic body to its motion state's pose during the step, with the matching velocity.
    state.motion->pose = ToBt(target * CenterOffset(state.centerOfMass));
    state.posedStep = _step;
    // Outside the world Bullet will not carry the body along, so it is put at the target directly.
    if (!state.inWorld)
        state.body->setCenterOfMassTransform(state.motion->pose);
}

void PhysicsWorldImpl::ApplyForces(Rigidbody& body, float deltaTime)
{
    BodyState& state = body.State();
    if (state.Simulated()) {
        btRigidBody& rigid = *state.body;
        const float inverseMass = rigid.getInvMass();
        // Forces and accelerations act over the step, impulses and velocity changes at once. For
        // mass 2 and a step of 0.02, a force of 10 adds 0.1 to the speed and an impulse of 10 adds
        // 5.
        const glm::vec3 linear = (state.force * inverseMass + state.acceleration) * deltaTime +
                                 state.impulse * inverseMass + state.velocityChange;
        const btVector3 torque =
            rigid.getInvInertiaTensorWorld() * ToBt(state.torque * deltaTime + state.torqueImpulse);
        const glm::vec3 angular = ToGlm(torque) + state.angularAcceleration * deltaTime + state.angularVelocityChange;
        // Waking the body without any input would keep it from ever staying asleep.
        if (linear != glm::vec3(0.0f) || angular != glm::vec3(0.0f)) {
            rigid.setLinearVelocity(ToBt(ToGlm(rigid.getLinearVelocity()) + linear));
            rigid.setAngularVelocity(ToBt(ToGlm(rigid.getAngularVelocity()) + angular));
            rigid.activate(true);
        }
        // Frozen axes do not move, whatever velocity game code set.
        rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
        rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
    }
    // Cleared for bodies that are not simulated too, so that requests do not pile up and burst out
    // when they become dynamic.
    state.force = state.acceleration = state.impulse = state.velocityChange = glm::vec3(0.0f);
    state.torque = state.angularAcceleration = state.torqueImpulse = state.angularVelocityChange = glm::vec3(0.0f);
}

// ---- around the simulation ----

// Triggers of bodies go where their body is for this step (a kinematic body's target). A trigger whose body did
// not move stays inactive, so Bullet neither updates its box nor tests it against other resting objects.
void PhysicsWorldImpl::PlaceTriggers()
{
    for (Rigidbody* owner : _bodies) {
        const BodyState& body = owner->State();
        if (body.triggers.empty())
            continue;
        // Bullet knows whether a simulated body is awake; any other moves only if it was posed in
        // this step.
        const bool moving = body.Simulated() ? body.body->isActive() : body.posedStep == _step;
        // The pivot only once a trigger is placed: most bodies with triggers rest in a given step.
        std::optional<Pose> pivot;
        for (Collider* collider : body.triggers) {
            ColliderState& state = collider->State();
            // A trigger whose own placement changed is placed even while its body rests.
            if (!moving && state.posedStep != _step) {
                SetActivation(*state.object, false);
                continue;
            }
            if (!pivot) {
                // A kinematic body has not moved yet at this point; its motion state holds the
                // target.
                pivot = ToPose(body.builtKinematic ? body.motion->pose : body.body->getWorldTransform());
                // Back from the centre of mass to the pivot, which the placements are relative to.
                pivot->position -= pivot->rotation * body.centerOfMass;
            }
            state.object->setWorldTransform(ToBt(*pivot * state.placement));
            SetActivation(*state.object, true);
        }
    }
}

// A kinematic body rests unless it was moved for this step; resting, it has no velocity to push with.
void PhysicsWorldImpl::RestKinematicBodies()
{
    for (Rigidbody* body : _bodies) {
        BodyState& state = body->State();
        if (!state.inWorld || !state.builtKinematic)
            continue;
        const bool moving = state.posedStep == _step;
        if (moving == state.body->isActive())
            continue;
        SetActivation(*state.body, moving);
        if (!moving) {
            state.body->setLinearVelocity(btVector3(0, 0, 0));
            state.body->setAngularVelocity(btVector3(0, 0, 0));
            // Bullet derives a kinematic body's velocity from the change between these poses, so
            // the next move has to start from where the body rests.
            state.body->setInterpolationWorldTransform(state.body->getWorldTransform());
        }
    }
}

void PhysicsWorldImpl::WriteBack()
{
    _writeOrder.clear();
    for (Rigidbody* body : _bodies) {
        const BodyState& state = body->State();
        // Sleeping bodies are left out, so their transforms keep their version and cause no work
        // in the next step.
        if (state.body && (state.moved || (state.Simulated() && state.body->isActive())))
            _writeOrder.push_back({DepthOf(*state.transform), _writeOrder.size(), body});
    }
    // Parents first: writing a parent moves its children's transforms. Ties keep the list's order (a stable sort
    // without stable_sort's heap buffer).
    std::sort(_writeOrder.begin(), _writeOrder.end(), [](const PendingWrite& a, const PendingWrite& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.order < b.order);
    });
    _writes.clear();
    for (const PendingWrite& write : _writeOrder)
        _writes.push_back(write.body);
    for (Rigidbody* body : _writes) {
        BodyState& state = body->State();
        const Pose pose = state.PivotPose();
        state.transform->SetPosition(pose.position);
        state.transform->SetRotation(pose.rotation);
        // Without this the next step would take the world's own write for an outside move and
        // teleport the body.
        state.seenVersion = state.transform->Version();
        state.moved = false;
    }
    // Only after every write: a parent's write moves the colliders of the bodies below it.
    for (Rigidbody* body : _writes) {
        // The colliders were carried along by these writes; recording their versions spares
        // SyncCollider from working out placements that did not change.
        const BodyState& state = body->State();
        for (const ColliderList* colliders : {&state.solids, &state.triggers})
            for (Collider* collider : *colliders)
                collider->State().seenVersion = collider->State().transform->Version();
    }
}

std::optional<RaycastHit> PhysicsWorldImpl::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                    uint32_t layerMask, bool hitTriggers) const
{
    // Nothing is synced here, so transforms moved since the last Step are not yet taken into
    // account.
    return CastRay(*_world, origin, direction, maxDistance, layerMask, hitTriggers);
}

} // namespace engine::physics_detail
