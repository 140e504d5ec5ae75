/*
 * Checks collider shapes, raycasts, loading and copying of physics components, and the link
 * between a collider and its body. Scenes are built with the fixture's helpers, except for one
 * loaded from JSON and then instantiated, and are stepped before the physics world is asked about
 * them. Results are read from resting heights, ray hits, component getters and the world's object
 * and constraint counts.
 */
#include "PhysicsTestScene.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Instantiate.h"

#include <gmock/gmock.h>

using namespace physics_test;

namespace {

using ColliderTest = PhysicsTest;

TEST_F(ColliderTest, ShapesFollowTheObjectScaleAndTheirDirection)
{
    struct Case
    {
        const char* name;
        glm::vec3 scale;
        float expectedRestY; // height of the pivot when resting on the floor
    };
    // The rest height is half of the scaled extent in y: the box gives 1 * 3 / 2 = 1.5, and the
    // sphere 0.5 * 4 = 2 because its largest scale counts on all axes. The lying capsule rests on
    // its radius of 0.25, the standing one on half its height of 2.
    const Case cases[] = {
        {"box scaled in y", {1, 3, 1}, 1.5f},
        {"sphere takes the largest axis", {1, 2, 4}, 2.0f},
        {"capsule along x lies down", {1, 1, 1}, 0.25f},
        {"capsule along y stands", {1, 1, 1}, 1.0f},
    };
    Ground();
    float x = -12.0f;
    for (const Case& c : cases) {
        GameObject& object = Make(c.name, glm::vec3(x, 5, 0));
        // Six units apart, so even the sphere of radius 2 does not touch its neighbours.
        x += 6.0f;
        object.GetTransform().SetLocalScale(c.scale);
        const std::string name = c.name;
        // The start of the case name selects the shape, and any other name becomes a capsule.
        // Renaming a case can therefore change what it tests.
        if (name.rfind("box", 0) == 0)
            Box(object, glm::vec3(1));
        else if (name.rfind("sphere", 0) == 0)
            Sphere(object, 0.5f);
        else {
            auto& capsule = object.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.25f);
            capsule.SetHeight(2.0f);
            capsule.SetDirection(name.find("along x") != std::string::npos ? 0 : 1);
        }
        Rigidbody& body = Body(object);
        // A standing capsule could otherwise topple and a lying one roll, and the pivot height
        // would no longer show the shape's extent.
        body.SetFreezeRotation(glm::bvec3(true));
    }
    Steps(200);
    for (const Case& c : cases) {
        GameObject* object = nullptr;
        // Objects are found again by name, so the case names must stay unique; with duplicates the
        // last one visited would win.
        context.Runtime().ForEachObject([&](GameObject& o) {
            if (o.Name() == c.name)
                object = &o;
        });
        ASSERT_NE(object, nullptr);
        EXPECT_NEAR(object->GetTransform().Position().y, c.expectedRestY, 0.02f) << c.name;
    }
}

TEST_F(ColliderTest, RaycastFindsTheNearestColliderOnTheAskedLayers)
{
    PhysicsWorld& world = PhysicsWorld::Current();
    world.SetLayers(PhysicsLayers::Make({"Default", "Wall", "Sensor"}, {}));
    GameObject& near = Make("Near", glm::vec3(0, 0, 5));
    Box(near, glm::vec3(2)).SetLayer("Wall");
    GameObject& far = Make("Far", glm::vec3(0, 0, 10));
    Box(far, glm::vec3(2));
    GameObject& sensor = Make("Sensor", glm::vec3(0, 0, 2));
    Box(sensor, glm::vec3(1), true).SetLayer("Sensor");
    GameObject& mover = Make("Mover", glm::vec3(0, 0, 15));
    // The body has no collider of its own; the sphere on its child is what a ray can hit.
    Body(mover, true);
    GameObject& part = Make("Part", glm::vec3(0, 0, 15), &mover.GetTransform());
    Sphere(part, 1.0f);
    context.FixedStep();

    // The direction has length 2, yet the distance must come out as 4, the near face of the
    // 2-thick box at z = 5, so it is measured in world units and not in multiples of the
    // direction. The sensor at z = 2 lies closer but is skipped as a trigger.
    std::optional<RaycastHit> hit = world.Raycast(glm::vec3(0), glm::vec3(0, 0, 2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &near);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0, 0, 4)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 0, -1)), 0.0f, 1e-3f);

    const uint32_t defaultOnly = world.Layers().MaskOf({"Default"});
    // The mask leaves out the Wall layer, so the ray passes the near box and meets the far one at
    // z = 9. That is also why a length of 8 finds nothing below.
    hit = world.Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100.0f, defaultOnly);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &far);
    EXPECT_FALSE(world.Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 8.0f, defaultOnly)) << "too short";

    // With triggers included, the sensor's face at z = 1.5 comes before the near box at z = 4.
    hit = world.Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100.0f, PhysicsLayers::ALL, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &sensor) << "triggers only when asked";

    // From the other side the sphere's surface is at z = 16, 4 units away and within the length of
    // 5; the far box would be 9 away.
    hit = world.Raycast(glm::vec3(0, 0, 20), glm::vec3(0, 0, -1), 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &part) << "a body's child collider is found as itself";
}

TEST_F(ColliderTest, AssetsAndCopiesCarryEveryPhysicsField)
{
    // The joint's four limits all differ, so two swapped fields would show. The freeze flags are
    // written as 0 and 1 and read back as booleans.
    const Json document = Json::parse(R"({
        "name": "Physics",
        "objects": [{
            "name": "Chain",
            "components": [
                {"type": "Rigidbody", "_mass": 3.5, "_drag": 0.5, "_angularDrag": 0.25, "_useGravity": false,
                 "_isKinematic": true, "_freezePosition": [1, 0, 1], "_freezeRotation": [0, 1, 0],
                 "_interpolate": "Interpolate"},
                {"type": "BoxCollider", "_center": [0, 1, 0], "_size": [1, 2, 3], "_isTrigger": true,
                 "_layer": "Default"}
            ],
            "children": [{
                "name": "Link",
                "transform": {"position": [0, -1, 0]},
                "components": [
                    {"type": "Rigidbody"},
                    {"type": "SphereCollider", "_radius": 0.25},
                    {"type": "CapsuleCollider", "_radius": 0.1, "_height": 0.5, "_direction": 2},
                    {"type": "CharacterJoint", "_connectedBody": {"ref": "Chain", "component": "Rigidbody"},
                     "_anchor": [0, 0.5, 0], "_axis": [0, 1, 0], "_swingAxis": [0, 0, 1], "_lowTwistLimit": -5,
                     "_highTwistLimit": 15, "_swing1Limit": 25, "_swing2Limit": 35}
                ]
            }]
        }]
    })");
    std::vector<GameObject*> roots =
        PrefabLoader::BuildScene(document, "physics.json", context.Runtime().ActiveScene());
    ASSERT_EQ(roots.size(), 1u);
    // Only the copy is inspected, so a value has to survive both the loader and Instantiate to
    // pass.
    GameObject& copy = Instantiate(*roots.front());

    auto* body = copy.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 3.5f);
    EXPECT_EQ(body->Drag(), 0.5f);
    EXPECT_EQ(body->AngularDrag(), 0.25f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->FreezePosition(), glm::bvec3(true, false, true));
    EXPECT_EQ(body->FreezeRotation(), glm::bvec3(false, true, false));
    auto* box = copy.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(box->Size(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(box->IsTrigger());

    GameObject& link = copy.GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(link.GetComponent<SphereCollider>()->Radius(), 0.25f);
    auto* capsule = link.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->Radius(), 0.1f);
    EXPECT_EQ(capsule->Height(), 0.5f);
    EXPECT_EQ(capsule->Direction(), 2);
    auto* joint = link.GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // The original's Rigidbody holds the same values, so only comparing addresses shows that the
    // reference was redirected into the copy.
    EXPECT_EQ(joint->ConnectedBody(), body) << "the copy links to the copied body";
    EXPECT_EQ(joint->Anchor(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(joint->Axis(), glm::vec3(0, 1, 0));
    EXPECT_EQ(joint->SwingAxis(), glm::vec3(0, 0, 1));
    EXPECT_EQ(joint->LowTwistLimit(), -5.0f);
    EXPECT_EQ(joint->HighTwistLimit(), 15.0f);
    EXPECT_EQ(joint->Swing1Limit(), 25.0f);
    EXPECT_EQ(joint->Swing2Limit(), 35.0f);

    context.FixedStep();
    EXPECT_EQ(PhysicsWorld::Current().ConstraintCount(), 2) << "original and copy";
}

TEST_F(ColliderTest, CollidersMoveBetweenBodiesAsTheHierarchyChanges)
{
    GameObject& left = Make("Left", glm::vec3(-5, 0, 0));
    Body(left, true);
    GameObject& right = Make("Right", glm::vec3(5, 0, 0));
    Body(right, true);
    // Created at its parent's position, so its local position is zero.
    GameObject& shield = Make("Shield", glm::vec3(-5, 0, 0), &left.GetTransform());
    Collider& box = Box(shield, glm::vec3(1));
    context.FixedStep();
    EXPECT_EQ(box.AttachedRigidbody(), left.GetComponent<Rigidbody>());

    // False keeps the local position, so the box jumps from x = -5 to x = 5, where the ray below
    // looks for it.
    shield.GetTransform().SetParent(&right.GetTransform(), false);
    context.FixedStep();
    EXPECT_EQ(box.AttachedRigidbody(), right.GetComponent<Rigidbody>());
    std::optional<RaycastHit> hit = PhysicsWorld::Current().Raycast(glm::vec3(5, 5, 0), glm::vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(hit) << "the shield now sits on the right body";
    EXPECT_EQ(hit->collider.Get(), &box);

    // Only the component goes; the object and its child stay, so the box is left without a body
    // and becomes static.
    Object::DestroyImmediate(right.GetComponent<Rigidbody>());
    context.FixedStep();
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_EQ(PhysicsWorld::Current().CollisionObjectCount(), 1)
        << "the static shield; a kinematic body with no shape of its own needs no Bullet object";
}

} // namespace
