/*
 * Gives physics tests a scene they can build in a few calls, step by hand and check through a text
 * log of contacts. Objects made by the fixture carry a ContactJournal, which appends to whatever
 * vector the static lines pointer names; the fixture aims it at its own journal, and Take drains
 * that between phases of a test.
 */
#pragma once

// Small builders and a contact journal shared by the physics tests.

#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Writes every contact callback of its object as "<object> <kind> <enter|exit> <other>"; collisions add
// "body=<object of the other body or ->" and "via=<object of the other collider>".
class ContactJournal : public Component
{
public:
    // Shared by all journals, so one log at a time receives the callbacks of every object, in call
    // order. Null turns recording off.
    static inline std::vector<std::string>* lines = nullptr;

    void OnTriggerEnter(Collider& other) override { Write("trigger enter " + other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Write("trigger exit " + other.GetGameObject().Name()); }
    void OnCollisionEnter(const Collision& collision) override { Write("collision enter " + Describe(collision)); }
    void OnCollisionExit(const Collision& collision) override { Write("collision exit " + Describe(collision)); }

private:
    // The other body may be null, as for a collider without a Rigidbody. A crate landing on such a
    // floor gives "Crate collision enter Ground body=- via=Ground".
    static std::string Describe(const Collision& collision)
    {
        return collision.gameObject->Name() +
               " body=" + (collision.rigidbody ? collision.rigidbody->GetGameObject().Name() : std::string("-")) +
               " via=" + collision.collider->GetGameObject().Name();
    }
    void Write(const std::string& text)
    {
        if (lines)
            lines->push_back(GetGameObject().Name() + " " + text);
    }
};

class PhysicsTest : public ::testing::Test
{
protected:
    PhysicsTest() { ContactJournal::lines = &journal; }
    // Runs before the members are destroyed. The journal goes before the context, so without this
    // reset a callback during scene teardown would write into a dead vector.
    ~PhysicsTest() override { ContactJournal::lines = nullptr; }

    GameObject& Make(const std::string& name, glm::vec3 position, Transform* parent = nullptr)
    {
        GameObject& object = GameObject::Create(name, parent);
        // Set after the parent is attached and given in world space, so a child's position is not
        // an offset from its parent.
        object.GetTransform().SetPosition(position);
        object.AddComponent<ContactJournal>();
        return object;
    }
    BoxCollider& Box(GameObject& object, glm::vec3 size, bool trigger = false)
    {
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    SphereCollider& Sphere(GameObject& object, float radius, bool trigger = false)
    {
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(trigger);
        return sphere;
    }
    Rigidbody& Body(GameObject& object, bool kinematic = false, bool gravity = true)
    {
        auto& body = object.AddComponent<Rigidbody>();
        body.SetIsKinematic(kinematic);
        body.SetUseGravity(gravity);
        return body;
    }
    // A static floor whose top face is at y = 0.
    GameObject& Ground(float size = 40.0f)
    {
        GameObject& ground = Make("Ground", glm::vec3(0, -0.5f, 0));
        Box(ground, glm::vec3(size, 1, size));
        return ground;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // The swap leaves the journal empty, so the next call returns only lines written since
        // this one.
        taken.swap(journal);
        return taken;
    }
    // Runs fixed steps until `done` or `maxSteps`; returns the steps run.
    template <class F> int StepUntil(F&& done, int maxSteps)
    {
        // The condition is tested after each step, so it is never met at step 0; success returns
        // the step number counted from 1.
        for (int step = 1; step <= maxSteps; ++step) {
            context.FixedStep();
            if (done())
                return step;
        }
        // Not met within maxSteps. Callers assert a result greater than 0 to catch this.
        return -1;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            context.FixedStep();
    }

    testing_support::SceneTestContext context;
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

} // namespace physics_test
