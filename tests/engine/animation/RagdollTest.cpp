/*
 * Checks the humanoid rig as a ragdoll: its structure in the prefab, its bodies following the
 * animation, and the handover between animation and physics in both directions. The tests
 * instantiate rig prefabs, step the scene through context and compare bone transforms with the
 * rigidbodies on the same objects. While animated, the bodies are kinematic triggers led by the
 * bones; SetRagdoll(true) stops the animator and lets the bodies lead, and SetRagdoll(false)
 * reverses that, with the pose restored by the next frame.
 */
#include "AnimationTestSupport.h"

#include "engine/animation/Ragdoll.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using namespace animation_test;

namespace {

// The fourteen bones of the rig, as paths below its root. Twelve of them carry a body; the two
// hands do not, which is where the count in the first test comes from.
const char* BONES[] = {"Hips",
                       "Hips/Spine",
                       "Hips/Spine/Chest",
                       "Hips/Spine/Chest/Head",
                       "Hips/Spine/Chest/LeftUpperArm",
                       "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm",
                       "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand",
                       "Hips/Spine/Chest/RightUpperArm",
                       "Hips/Spine/Chest/RightUpperArm/RightLowerArm",
                       "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand",
                       "Hips/LeftUpperLeg",
                       "Hips/LeftUpperLeg/LeftLowerLeg",
                       "Hips/RightUpperLeg",
                       "Hips/RightUpperLeg/RightLowerLeg"};

class RagdollTest : public AnimationTest
{
protected:
    // Cleared before and after, so a test does not start from prefabs cached by an earlier one and
    // leaves none to the next.
    RagdollTest() { PrefabLoader::ClearCache(); }
    ~RagdollTest() override { PrefabLoader::ClearCache(); }

    GameObject& Ground()
    {
        GameObject& ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and heights of bones can
        // be read as heights above the ground.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
        return ground;
    }
};

TEST_F(RagdollTest, HumanoidPrefabIsBonesOfPrimitiveMeshesWithAKinematicTriggerRagdoll)
{
    GameObject& rig = PrefabLoader::Instantiate("prefabs/rigs/Humanoid.json");
    std::set<Rigidbody*> bodies;
    for (const char* path : BONES) {
        Transform& bone = Bone(rig, path);
        // Meshes sit on children of the bones, so their scale never reaches the bones below.
        EXPECT_EQ(bone.LocalScale(), glm::vec3(1.0f)) << path;
        MeshRenderer* mesh = bone.GetGameObject().GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(mesh, nullptr) << path;
        if (Rigidbody* body = bone.GetGameObject().GetComponent<Rigidbody>())
            bodies.insert(body);
    }
    EXPECT_EQ(bodies.size(), 12u) << "every bone but the hands has a body";

    Ragdoll* ragdoll = rig.GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(ragdoll->IsRagdoll());
    // The ragdoll's own list is compared with the bodies found by walking the bones, so a body it
    // failed to pick up shows here.
    EXPECT_EQ(ragdoll->Bodies().size(), bodies.size());
    EXPECT_EQ(ragdoll->Spine(), Bone(rig, "Hips/Spine").GetGameObject().GetComponent<Rigidbody>());
    for (const Ref<Rigidbody>& body : ragdoll->Bodies()) {
        EXPECT_TRUE(body->IsKinematic()) << body->GetGameObject().Name();
        GameObject& bone = body->GetGameObject();
        ASSERT_NE(bone.GetComponent<Collider>(), nullptr) << bone.Name();
        EXPECT_TRUE(bone.GetComponent<Collider>()->IsTrigger()) << bone.Name();
        // The hips are the root of the chain and have no body above them to hang from.
        if (bone.Name() == "Hips")
            continue;
        // Each body hangs from the body of the bone above it.
        CharacterJoint* joint = bone.GetComponent<CharacterJoint>();
        ASSERT_NE(joint, nullptr) << bone.Name();
        // The head, for example, must be joined to the chest. A joint to another body would still
        // hold the ragdoll together, but in the wrong shape.
        EXPECT_EQ(joint->ConnectedBody(), bone.GetTransform().Parent()->GetGameObject().GetComponent<Rigidbody>())
            << bone.Name();
    }
    EXPECT_EQ(ragdoll->Colliders().size(), bodies.size());
}

TEST_F(RagdollTest, CharacterPrefabsPlayTheirControllersOnTheRig)
{
    const std::pair<const char*, const char*> characters[] = {
        {"prefabs/rigs/Player.json", "animation/Player.controller.json"},
        {"prefabs/rigs/Enemy.json", "animation/Enemy.controller.json"},
        {"prefabs/rigs/Boss.json", "animation/Boss.controller.json"},
        {"prefabs/rigs/Companion.json", "animation/Companion.controller.json"},
        {"prefabs/rigs/Captive.json", "animation/Captive.controller.json"}};
    for (const auto& [prefab, controller] : characters) {
        GameObject& rig = PrefabLoader::Instantiate(prefab);
        Animator* animator = rig.GetComponent<Animator>();
        ASSERT_NE(animator, nullptr) << prefab;
        EXPECT_EQ(animator->ControllerPath(), controller);
        ASSERT_NE(animator->Controller(), nullptr) << prefab;
    }
    // Played only after the five characters exist, so the log checks below cover them together.
    context.Frames(3);
    EXPECT_FALSE(context.LogContains("warning:")) << "every animated bone is found";
    EXPECT_FALSE(context.LogContains("error:"));
}

TEST_F(RagdollTest, AnimatedBodiesFollowTheBones)
{
    Ground();
    GameObject& rig = PrefabLoader::Instantiate("prefabs/rigs/Player.json");
    Animator& animator = *rig.GetComponent<Animator>();
    animator.SetBool("Run", true);
    context.RunSeconds(0.5);
    context.FixedStep(); // the bodies take up the pose the last frame wrote
    for (const Ref<Rigidbody>& body : rig.GetComponent<Ragdoll>()->Bodies()) {
        // The transform is the bone as the animator wrote it, while Position() on the body is
        // where physics has it; the two agree only after a fixed step.
        const glm::vec3 bone = body->GetTransform().Position();
        EXPECT_NEAR(glm::length(body->Position() - bone), 0.0f, 1e-4f) << body->GetGameObject().Name();
    }
    EXPECT_GT(Bone(rig, "Hips").Position().y, 0.8f) << "the kinematic ragdoll does not drag the runner down";
}

TEST_F(RagdollTest, EnabledRagdollTakesOverTheBones)
{
    Ground();
    GameObject& rig = PrefabLoader::Instantiate("prefabs/rigs/Enemy.json");
    Animator& animator = *rig.GetComponent<Animator>();
    Ragdoll& ragdoll = *rig.GetComponent<Ragdoll>();
    animator.SetBool("Run", true);
    // Running first means that physics takes over from a moving pose rather than from the rest
    // pose.
    context.RunSeconds(0.5);

    ragdoll.SetRagdoll(true);
    EXPECT_TRUE(ragdoll.IsRagdoll());
    // These states are checked before another step runs, so the switch has to be complete when
    // SetRagdoll returns.
    EXPECT_FALSE(animator.IsEnabled());
    for (const Ref<Rigidbody>& body : ragdoll.Bodies())
        EXPECT_FALSE(body->IsKinematic());
    for (const Ref<Collider>& collider : ragdoll.Colliders())
        EXPECT_FALSE(collider->IsTrigger());
    // The push must come after the switch, because a kinematic body does not react to forces.
    ragdoll.Spine()->AddForce({0.0f, 20.0f, 40.0f}, ForceMode::Impulse);
    const double stateTime = animator.StateTime();
    // Read before the fall, while the pose is still the animated one. Bones have unit scale, so
    // the length of this local offset is also the distance in the world, which the neck check
    // relies on.
    const glm::vec3 headToChest = Bone(rig, "Hips/Spine/Chest/Head").LocalPosition();

    context.RunSeconds(3.0);
    const glm::vec3 hips = Bone(rig, "Hips").Position();
    EXPECT_LT(hips.y, 0.45f) << "fallen";
    EXPECT_GT(hips.y, 0.0f) << "on the ground, not through it";
    EXPECT_GT(hips.z, 0.5f) << "thrown forward by the push";
    EXPECT_EQ(animator.StateTime(), stateTime) << "the animator no longer plays";
    // The joints keep the body in one piece.
    const float neck =
        glm::length(Bone(rig, "Hips/Spine/Chest/Head").Position() - Bone(rig, "Hips/Spine/Chest").Position());
    // The joints are solved approximately, so the neck may stretch or shrink by up to 0.05; a head
    // that came off would be much further away.
    EXPECT_NEAR(neck, glm::length(headToChest), 0.05f);

    ragdoll.SetRagdoll(false);
    EXPECT_TRUE(animator.IsEnabled());
    // Enabling the animator does not move the bones by itself; a frame has to run for it to write
    // its pose.
    context.Frame();
    for (const Ref<Rigidbody>& body : ragdoll.Bodies())
        EXPECT_TRUE(body->IsKinematic());
    // The hips lay below 0.45 a moment ago, so a height above 0.8 can only come from the
    // animation.
    EXPECT_GT(Bone(rig, "Hips").LocalPosition().y, 0.8f) << "the animation has the bones again";
}

} // namespace
