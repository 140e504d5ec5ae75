/*
 * Keeps a btConeTwistConstraint in the Bullet world for each registered character joint whose
 * bodies are both ready. Joints are registered by pointer, and dirty flags in their state tell the
 * next step what to redo. In a step, MarkJointedBodies has to run before the bodies are synced,
 * because its flag decides whether a shapeless kinematic body enters the world; Sync runs after
 * them, when it is known which bodies are in. Building a joint also links its two bodies in their
 * shared state, which the world's pair filter reads to keep them apart.
 */
#include "engine/physics/detail/JointSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {
// A pure shift. Multiplied on the left with a negated centre, it re-expresses a pivot-space frame
// about the centre of mass, where Bullet has its body origin.
Pose CenterOffset(glm::vec3 center)
{
    return {center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}
} // namespace

void JointSet::Add(CharacterJoint& joint)
{
    JointState& state = joint.State();
    state.registered = true;
    state.dirty = true;
    _joints.push_back(&joint);
    _dirty = true;
}

void JointSet::Remove(CharacterJoint& joint)
{
    JointState& state = joint.State();
    if (!state.registered)
        return;
    // Must come while the joint still knows its bodies: the constraint points at them and their
    // links have to be undone.
    ReleaseJoint(joint);
    state.registered = false;
    state.hasFrames = false;
    std::erase(_joints, &joint);
    _dirty = true;
}

void JointSet::RemoveAll()
{
    // Walks a copy, because Remove erases from _joints.
    for (CharacterJoint* joint : std::vector<CharacterJoint*>(_joints))
        Remove(*joint);
}

void JointSet::Sync()
{
    for (CharacterJoint* joint : _joints)
        SyncJoint(*joint);
}

void JointSet::MarkJointedBodies(const std::vector<Rigidbody*>& bodies)
{
    if (!_dirty)
        return;
    _dirty = false;
    std::vector<bool>& before = _jointedBefore;
    before.clear();
    // The old flags are stored in the order of bodies, so the last loop can compare by index and
    // rebuild just the bodies whose flag really changed.
    for (Rigidbody* body : bodies) {
        before.push_back(body->State().jointed);
        body->State().jointed = false;
    }
    for (CharacterJoint* joint : _joints) {
        // The connected body may be null (a joint to the world), and unregistered bodies are left
        // unmarked.
        for (Rigidbody* body : {joint->GetComponent<Rigidbody>(), joint->ConnectedBody()})
            if (body && body->State().registered)
                body->State().jointed = true;
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->State().jointed != before[i])
            bodies[i]->State().configDirty = true;
}

void JointSet::SyncJoint(CharacterJoint& joint)
{
    JointState& state = joint.State();
    // A held joint's body can only change by leaving the world, which releases the joint.
    Rigidbody* own = state.constraint ? state.own : joint.GetComponent<Rigidbody>();
    Rigidbody* other = joint.ConnectedBody();
    // A body that only now gained a joint joins the Bullet world at the next step.
    for (Rigidbody* body : {own, other})
        if (body && body->State().registered && !body->State().jointed) {
            // Covers a connected body changed since the last marking. The bodies are already
            // synced for this step, so a body still outside the world keeps the joint waiting
            // until the next one.
            body->State().jointed = true;
            body->State().configDirty = true;
        }
    // Without a connected body the joint hangs on the world and its own body is enough. A joint
    // from a body to itself is never built.
    const bool ready = own && own->State().inWorld && (!other || other->State().inWorld) && other != own;
    if (state.constraint && (state.dirty || !ready || own != state.own || other != state.other))
        ReleaseJoint(joint);
    if (!ready)
        return;
    if (!state.constraint) {
        BuildJoint(joint, *own, other);
        return;
    }
    // The constraint's frames are relative to the centres of mass, so a moved centre needs new
    // frames even though the joint itself did not change.
    if (state.limitsDirty || own->State().centerOfMass != state.ownCenter ||
        (other && other->State().centerOfMass != state.otherCenter))
        SetJointFrames(joint);
}

void JointSet::BuildJoint(CharacterJoint& joint, Rigidbody& own, Rigidbody* other)
{
    JointState& state = joint.State();
    // The current pose becomes the joint's rest pose here. A constraint rebuilt merely because a
    // body left and came back reuses the stored frames, so a bent joint does not take its bend as
    // the new rest.
    if (state.dirty || !state.hasFrames) {
        const Transform& transform = joint.GetTransform();
        const glm::vec3 twist = glm::normalize(transform.Rotation() * joint.Axis());
        glm::vec3 swing = transform.Rotation() * joint.SwingAxis();
        // Removes the part of the swing axis that lies along the twist axis. If almost nothing
        // remains the two were parallel, and a substitute is made: twist (0,1,0) is crossed with
        // (1,0,0) and gives (0,0,-1).
        swing -= twist * glm::dot(swing, twist);
        if (glm::dot(swing, swing) < 1e-8f)
            swing = glm::cross(twist, std::abs(twist.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
        swing = glm::normalize(swing);
        // Twist about frame x, swing 1 about frame z, swing 2 about frame y.
        const glm::mat3 basis(twist, glm::cross(swing, twist), swing);
        // The columns are x = twist, y = swing × twist and z = swing, a right-handed set, as the
        // conversion to a quaternion requires.
        const Pose world{transform.TransformPoint(joint.Anchor()), glm::normalize(glm::quat_cast(basis))};
        state.frameOwn = own.State().PivotPose().Inverse() * world;
        state.frameOther = other ? other->State().PivotPose().Inverse() * world : world;
        state.hasFrames = true;
    }
    btRigidBody& ownBody = *own.State().body;
    btRigidBody& otherBody = other ? *other->State().body : btTypedConstraint::getFixedBody();
    // The identity frames are placeholders. SetJointFrames replaces them before the constraint
    // joins the world, and it reads state.own and state.other, so those are set first.
    state.constraint = std::make_unique<btConeTwistConstraint>(ownBody, otherBody, btTransform::getIdentity(),
                                                               btTransform::getIdentity());
    state.own = &own;
    state.other = other;
    state.dirty = false;
    SetJointFrames(joint);
    _world.addConstraint(state.constraint.get(), true);
    if (other)
        Link(own, *other);
    // A sleeping body would not react to its new constraint.
    ownBody.activate(true);
    if (other)
        otherBody.activate(true);
}

void JointSet::SetJointFrames(CharacterJoint& joint)
{
    JointState& state = joint.State();
    float low = glm::radians(joint.LowTwistLimit());
    float high = glm::radians(joint.HighTwistLimit());
    if (low > high)
        std::swap(low, high);
    // Bullet's twist limit is symmetric: turn the own frame to the middle of the range.
    const float middle = 0.5f * (low + high);
    // With limits of -20 and 70 degrees the middle is 25 and the half range 45: the own frame
    // turns by -25 about x, and the symmetric limit of 45 then covers the wanted range.
    const Pose turn{glm::vec3(0.0f), glm::angleAxis(-middle, glm::vec3(1, 0, 0))};
    const glm::vec3 ownCenter = state.own->State().centerOfMass;
    const glm::vec3 otherCenter = state.other ? state.other->State().centerOfMass : glm::vec3(0.0f);
    const Pose frameA = CenterOffset(-ownCenter) * state.frameOwn * turn;
    const Pose frameB = CenterOffset(-otherCenter) * state.frameOther;
    state.constraint->setFrames(ToBt(frameA), ToBt(frameB));
    const auto span = [](float degrees) { return glm::radians(std::clamp(degrees, 0.0f, 177.0f)); };
    state.constraint->setLimit(span(joint.Swing1Limit()), span(joint.Swing2Limit()), 0.5f * (high - low));
    state.ownCenter = ownCenter;
    state.otherCenter = otherCenter;
    state.limitsDirty = false;
}

// Does nothing for a joint that is not built. The stored frames stay, so a later build can restore
// the same rest pose.
void JointSet::ReleaseJoint(CharacterJoint& joint)
{
    JointState& state = joint.State();
    if (state.constraint)
        _world.removeConstraint(state.constraint.get());
    if (state.constraint && state.own && state.other)
        Unlink(*state.own, *state.other);
    state.constraint.reset();
    state.own = nullptr;
    state.other = nullptr;
}

void JointSet::ReleaseJointsOf(const Rigidbody& body)
{
    for (CharacterJoint* joint : _joints)
        if (joint->State().own == &body || joint->State().other == &body)
            ReleaseJoint(*joint);
}

// Joined bodies stop meeting: the pairs Bullet already keeps between their objects go.
void JointSet::Link(Rigidbody& first, Rigidbody& second)
{
    first.State().links.push_back(&second);
    second.State().links.push_back(&first);
    auto objects = [](const BodyState& state) {
        std::vector<btCollisionObject*> list;
        if (state.inWorld)
            list.push_back(state.body.get());
        for (Collider* trigger : state.triggers)
            list.push_back(trigger->State().object.get());
        return list;
    };
    // The pair filter refuses new pairs once the links are set, but it is not asked again about
    // pairs already in the cache.
    btOverlappingPairCache& pairs = *_world.getPairCache();
    for (btCollisionObject* a : objects(first.State()))
        for (btCollisionObject* b : objects(second.State()))
            pairs.removeOverlappingPair(a->getBroadphaseHandle(), b->getBroadphaseHandle(), &_dispatcher);
}

void JointSet::Unlink(Rigidbody& first, Rigidbody& second)
{
    // Erases one entry only: two joints between the same bodies leave two links, and the bodies
    // must stay apart until both joints are gone.
    auto drop = [](BodyLinks& links, const Rigidbody* body) {
        auto found = std::find(links.begin(), links.end(), body);
        if (found != links.end())
            links.erase(found);
    };
    drop(first.State().links, &second);
    drop(second.State().links, &first);
}

} // namespace engine::physics_detail
