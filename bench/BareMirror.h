/*
 * Keeps a second Bullet world matched to a source world, so that stepping it can be timed by
 * itself. Follow compares the source's objects and joints with the pointers it remembers, rebuilds
 * the copies when they differ, then carries over the moving state; Step advances that state and
 * reads the contacts. Nothing flows back to the source. Call Follow before a group of steps, while
 * the source's objects and the collision shapes, which the copies borrow, are still alive.
 */
#pragma once

// A bare Bullet world that replays the bodies of the engine's world: the same shapes, groups, masks, flags, body
// settings, joints and pair filter, their poses and velocities copied in before each step. What it costs to step is
// what Bullet alone costs for the game's bodies, measured in the same run as the game frame.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

class BareMirror
{
public:
    BareMirror() : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration)
    {
        // With this off, Bullet refreshes only the boxes of active objects during a step, which is
        // why Follow updates the inactive ones itself.
        _world.setForceUpdateAllAabbs(false);
    }
    // Without Clear, the copies would be destroyed before _world, which is declared earlier and
    // would still point at them.
    ~BareMirror() { Clear(); }
    BareMirror(const BareMirror&) = delete;
    BareMirror& operator=(const BareMirror&) = delete;

    // Remakes the copies when the engine's world gained or lost objects or joints, then copies every pose and
    // velocity. Not part of the timed step.
    void Follow(const btDiscreteDynamicsWorld& source, btOverlapFilterCallback* filter)
    {
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        // Equal sizes are required first, so the loops below can index the remembered lists by the
        // source's positions.
        bool same = static_cast<size_t>(objects.size()) == _sources.size() &&
                    static_cast<size_t>(source.getNumConstraints()) == _jointSources.size();
        // Pointers are compared in order: one object removed and another added leaves the count
        // at, say, 40, but the changed pointer still forces a rebuild.
        for (int i = 0; same && i < objects.size(); ++i)
            same = _sources[static_cast<size_t>(i)] == objects[i];
        for (int i = 0; same && i < source.getNumConstraints(); ++i)
            same = _jointSources[static_cast<size_t>(i)] == source.getConstraint(i);
        if (!same)
            Rebuild(source, filter);
        // This runs after a rebuild too, because Rebuild copies settings and poses but no
        // velocities or activation states.
        for (size_t i = 0; i < _copies.size(); ++i) {
            const btCollisionObject* from = _sources[i];
            btCollisionObject* to = _copies[i].get();
            to->setWorldTransform(from->getWorldTransform());
            to->setActivationState(from->getActivationState());
            if (const btRigidBody* body = btRigidBody::upcast(from)) {
                btRigidBody* copy = btRigidBody::upcast(to);
                // Unlike setWorldTransform, this also brings the body's interpolation pose and
                // world inertia tensor up to date.
                copy->setCenterOfMassTransform(body->getCenterOfMassTransform());
                copy->setLinearVelocity(body->getLinearVelocity());
                copy->setAngularVelocity(body->getAngularVelocity());
            }
            // The step itself updates the boxes of active objects, as it does in the game's world.
            if (!to->isActive())
                _world.updateSingleAabb(to);
        }
    }

    // One fixed step and the same contact reading the engine does.
    void Step(float deltaTime)
    {
        // Zero maximum substeps makes Bullet take a single step of deltaTime, with no leftover
        // time carried into the next call.
        _world.stepSimulation(deltaTime, 0, deltaTime);
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
            // A manifold counts at most once: distances 0.02, 0.005 and -0.001 add 1 and stop at
            // the second point. Negative distances are penetration, so a gap of up to 0.01 still
            // counts.
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() <= 0.01f) {
                    ++touching;
                    break;
                }
            // Pairs where either body has no contact response are counted first, then emptied. The
            // manifold itself stays in the dispatcher, so the index loop is not disturbed.
            if (!manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse())
                manifold->clearManifold();
        }
    }

    int ObjectCount() const { return _world.getNumCollisionObjects(); }
    // Running total over all steps; a rebuild does not reset it.
    long long touching = 0;

private:
    // Joints leave the world before the bodies they refer to, and the owning lists are emptied
    // only after the world has let go of their objects.
    void Clear()
    {
        for (int i = _world.getNumConstraints() - 1; i >= 0; --i)
            _world.removeConstraint(_world.getConstraint(i));
        _joints.clear();
        _jointSources.clear();
        // Going backwards means that a removal never shifts an object still to be visited.
        for (int i = _world.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* object = _world.getCollisionObjectArray()[i];
            if (btRigidBody* body = btRigidBody::upcast(object))
                _world.removeRigidBody(body);
            else
                _world.removeCollisionObject(object);
        }
        _copies.clear();
        _sources.clear();
    }

    void Rebuild(const btDiscreteDynamicsWorld& source, btOverlapFilterCallback* filter)
    {
        Clear();
        _world.setGravity(source.getGravity());
        // The filter is borrowed, so it must outlive its use here. It is installed before the
        // objects are added, and replaced only on a rebuild.
        _world.getPairCache()->setOverlapFilterCallback(filter);
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* from = objects[i];
            const btBroadphaseProxy* proxy = from->getBroadphaseHandle();
            // An object without a broadphase proxy has no stored group or mask, so Bullet's
            // defaults stand in.
            const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
            const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
            std::unique_ptr<btCollisionObject> copy;
            if (const btRigidBody* body = btRigidBody::upcast(from)) {
                // Bullet stores the inverse: 0.5 gives mass 2, and 0 stays 0, which Bullet treats
                // as immovable, instead of dividing by zero.
                const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
                btRigidBody::btRigidBodyConstructionInfo info(
                    mass, nullptr, const_cast<btCollisionShape*>(body->getCollisionShape()), body->getLocalInertia());
                // With no motion state given, the body takes its starting pose from this field.
                info.m_startWorldTransform = body->getWorldTransform();
                auto rigid = std::make_unique<btRigidBody>(info);
                // Set before the body is added, because the world looks at the static and
                // kinematic flags when it files the body.
                rigid->setCollisionFlags(body->getCollisionFlags());
                rigid->setAngularFactor(body->getAngularFactor());
                rigid->setLinearFactor(body->getLinearFactor());
                rigid->setDamping(body->getLinearDamping(), body->getAngularDamping());
                rigid->setGravity(body->getGravity());
                rigid->setUserPointer(body->getUserPointer());
                rigid->setFriction(body->getFriction());
                rigid->setRestitution(body->getRestitution());
                rigid->setSleepingThresholds(body->getLinearSleepingThreshold(), body->getAngularSleepingThreshold());
                rigid->setCcdMotionThreshold(body->getCcdMotionThreshold());
                rigid->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
                rigid->setFlags(body->getFlags());
                _world.addRigidBody(rigid.get(), group, mask);
                // Adding a body can overwrite its gravity with the world's, so the source body's
                // own value is set again afterwards.
                rigid->setGravity(body->getGravity());
                copy = std::move(rigid);
            } else {
                copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(const_cast<btCollisionShape*>(from->getCollisionShape()));
                copy->setWorldTransform(from->getWorldTransform());
                copy->setCollisionFlags(from->getCollisionFlags());
                copy->setUserPointer(from->getUserPointer());
                _world.addCollisionObject(copy.get(), group, mask);
            }
            // Both lists grow together, so one index names a source object and its copy; Follow
            // and CopyOf depend on this.
            _sources.push_back(from);
            _copies.push_back(std::move(copy));
        }
        // The ragdolls' joints, between the copies of the bodies they join (the game makes only cone-twist joints).
        for (int i = 0; i < source.getNumConstraints(); ++i) {
            const btTypedConstraint* from = source.getConstraint(i);
            // Recorded even when the joint is skipped below; otherwise the counts would differ and
            // Follow would rebuild every time.
            _jointSources.push_back(from);
            const auto* cone = dynamic_cast<const btConeTwistConstraint*>(from);
            btRigidBody* a = CopyOf(&from->getRigidBodyA());
            btRigidBody* b = CopyOf(&from->getRigidBodyB());
            if (!cone || !a)
                continue;
            // When the second body has no copy, as for a joint anchored to the world, Bullet's
            // shared fixed body takes its place.
            auto joint = b ? std::make_unique<btConeTwistConstraint>(*a, *b, cone->getAFrame(), cone->getBFrame())
                           : std::make_unique<btConeTwistConstraint>(*a, btTypedConstraint::getFixedBody(),
                                                                     cone->getAFrame(), cone->getBFrame());
            joint->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan());
            // The true turns off collisions between the two joined bodies.
            _world.addConstraint(joint.get(), true);
            _joints.push_back(std::move(joint));
        }
    }

    // Linear search that gives null for a body outside the source world. It needs the object loop
    // in Rebuild to have finished.
    btRigidBody* CopyOf(const btRigidBody* source)
    {
        for (size_t i = 0; i < _sources.size(); ++i)
            if (_sources[i] == source)
                return btRigidBody::upcast(_copies[i].get());
        return nullptr;
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    // Declared after the four parts it points to, so it is built last of them and destroyed first.
    btDiscreteDynamicsWorld _world;
    std::vector<const btCollisionObject*> _sources;
    std::vector<std::unique_ptr<btCollisionObject>> _copies;
    std::vector<const btTypedConstraint*> _jointSources;
    // Owns only the joints that were made, so it can be shorter than _jointSources: three source
    // joints with one skipped leave two here.
    std::vector<std::unique_ptr<btTypedConstraint>> _joints;
};
