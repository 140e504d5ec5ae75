/*
 * Runs character joints in a stepped simulation and checks that joined bodies hold together,
 * ignore each other's contacts and respect twist limits. The ragdoll and rope tests build chains
 * with AddBone, first as kinematic bodies that must hold their pose, then switch them to dynamic,
 * push them and measure the joints. The remaining tests look at the trigger and collision lines
 * collected by Take, and at the angle a spun bar reaches. Rest-pose anchors have to be recorded
 * before the bodies are released, because the later gaps are measured against them.
 */
#include "PhysicsTestScene.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace physics_test;

namespace {

class CharacterJointTest : public PhysicsTest
{
protected:
    struct Bone
    {
        GameObject* object;
        Rigidbody* body;
        CharacterJoint* joint;
    };

    // Builds one kinematic body at a world position. Without connectedTo no joint is made, the
    // anchor is ignored and Bone::joint stays null, which is how the root of a chain is built.
    // Otherwise the anchor is in the new bone's local space, with twist about y and swing about x
    // unless the caller changes the axes afterwards.
    Bone AddBone(const char* name, glm::vec3 position, Transform* parent, float mass, Rigidbody* connectedTo,
                 glm::vec3 anchor)
    {
        GameObject& object = Make(name, position, parent);
        Rigidbody& body = Body(object, true);
        body.SetMass(mass);
        CharacterJoint* joint = nullptr;
        if (connectedTo) {
            joint = &object.AddComponent<CharacterJoint>();
            joint->SetConnectedBody(connectedTo);
            joint->SetAnchor(anchor);
            joint->SetAxis(glm::vec3(0, 1, 0));
            joint->SetSwingAxis(glm::vec3(1, 0, 0));
        }
        return {&object, &body, joint};
    }

    // Where a joint's anchor sits on its connected body, taken while both are still in their rest pose.
    static glm::vec3 AnchorOnConnected(const Bone& bone)
    {
        // Needs a bone with a joint and a connected body, so the root of a chain must not be
        // passed.
        const glm::vec3 world = bone.object->GetTransform().TransformPoint(bone.joint->Anchor());
        return bone.joint->ConnectedBody()->GetTransform().InverseTransformPoint(world);
    }
    // How far the two ends of a joint have drifted apart.
    static float JointGap(const Bone& bone, glm::vec3 anchorOnConnected)
    {
        // Both ends are taken to world space before comparing, so the result is a world distance,
        // zero when the two anchor points coincide.
        const glm::vec3 onOwn = bone.object->GetTransform().TransformPoint(bone.joint->Anchor());
        const glm::vec3 onOther = bone.joint->ConnectedBody()->GetTransform().TransformPoint(anchorOnConnected);
        return glm::distance(onOwn, onOther);
    }
};

// A humanoid's five bodies: hips, spine, head and two arms, animated (kinematic, sensing) until it is thrown.
TEST_F(CharacterJointTest, AThrownFiveBoneRagdollComesToRest)
{
    Ground(200.0f);
    GameObject& rig = Make("Rig", glm::vec3(0, 0, 0));
    Bone hips = AddBone("Hips", {0, 1.0f, 0}, &rig.GetTransform(), 3.0f, nullptr, {});
    Box(*hips.object, {0.4f, 0.25f, 0.25f}, true);
    Bone spine = AddBone("Spine", {0, 1.35f, 0}, &hips.object->GetTransform(), 3.0f, hips.body, {0, -0.2f, 0});
    Box(*spine.object, {0.4f, 0.4f, 0.25f}, true);
    Bone head = AddBone("Head", {0, 1.72f, 0}, &spine.object->GetTransform(), 1.0f, spine.body, {0, -0.15f, 0});
    Sphere(*head.object, 0.15f, true);
    // The anchor lies at the arm's inner end: -0.55 + 0.32 = -0.23, just outside the spine box,
    // whose side is at -0.2.
    Bone armLeft = AddBone("ArmL", {-0.55f, 1.45f, 0}, &spine.object->GetTransform(), 1.5f, spine.body, {0.32f, 0, 0});
    Bone armRight = AddBone("ArmR", {0.55f, 1.45f, 0}, &spine.object->GetTransform(), 1.5f, spine.body, {-0.32f, 0, 0});
    for (Bone* arm : {&armLeft, &armRight}) {
        auto& capsule = arm->object->AddComponent<CapsuleCollider>();
        capsule.SetDirection(0);
        capsule.SetRadius(0.08f);
        capsule.SetHeight(0.6f);
        capsule.SetIsTrigger(true);
        // The arms lie along x, so the twist axis that AddBone set to y is replaced by x, and the
        // swing axis moves to y.
        arm->joint->SetAxis(glm::vec3(1, 0, 0));
        arm->joint->SetSwingAxis(glm::vec3(0, 1, 0));
    }
    // The order matters: index 0 is the hips, which have no joint, so joint loops start at 1 and
    // anchors[i - 1] belongs to all[i].
    const std::vector<Bone> all = {hips, spine, head, armLeft, armRight};
    Steps(10);
    EXPECT_EQ(spine.object->GetTransform().Position(), glm::vec3(0, 1.35f, 0)) << "held while animated";
    EXPECT_EQ(PhysicsWorld::Current().ConstraintCount(), 4);

    // Taken while the bodies are still kinematic; after the release the pose no longer shows where
    // the joints started.
    std::vector<glm::vec3> anchors;
    for (size_t i = 1; i < all.size(); ++i)
        anchors.push_back(AnchorOnConnected(all[i]));
    for (const Bone& bone : all) {
        // Body and collider change together for every bone before the push, so the whole chain is
        // free and solid when the impulse acts.
        bone.body->SetIsKinematic(false);
        bone.object->GetComponent<Collider>()->SetIsTrigger(false);
    }
    spine.body->AddForce(glm::normalize(glm::vec3(0, 0.5f, 1)) * 200.0f, ForceMode::Impulse);

    // Counts consecutive slow steps; one faster step sets it back to 0, so a brief pause at the
    // top of the flight does not count as rest. The loop ends at five, or after 1500 steps of 0.02
    // s.
    int resting = 0;
    float farthest = 0.0f;
    // A negative value means the sample was never taken, which would happen if the loop ended
    // before step 25. The check for at least 0 below catches that, since the upper bound alone
    // would accept -1.
    float gapAfterHalfASecond = -1.0f;
    auto gaps = [&] {
        float widest = 0.0f;
        for (size_t i = 1; i < all.size(); ++i)
            widest = std::max(widest, JointGap(all[i], anchors[i - 1]));
        return widest;
    };
    for (int step = 0; step < 1500 && resting < 5; ++step) {
        context.FixedStep();
        resting = glm::length(spine.body->Velocity()) < 0.1f ? resting + 1 : 0;
        farthest = std::max(farthest, spine.object->GetTransform().Position().z);
        // The blow spins the light bones hard enough to stretch the joints for a few steps.
        if (step == 25)
            gapAfterHalfASecond = gaps();
    }
    EXPECT_EQ(resting, 5) << "the spine slowed below 0.1 for five steps in a row within 30 s";
    EXPECT_GT(farthest, 2.0f) << "the push threw it along +z";
    EXPECT_GE(gapAfterHalfASecond, 0.0f);
    EXPECT_LT(gapAfterHalfASecond, 0.02f) << "the joints pull the bones back together";
    EXPECT_LT(gaps(), 0.02f) << "and hold together at rest";
    for (const Bone& bone : all)
        EXPECT_GT(bone.object->GetTransform().Position().y, 0.0f) << bone.object->Name() << " stays above ground";
}

TEST_F(CharacterJointTest, ARopeOfKinematicLinksFallsWhenReleasedAndStaysLinked)
{
    constexpr int LINKS = 6;
    constexpr float LENGTH = 0.3f;
    std::vector<Bone> links;
    Rigidbody* previous = nullptr;
    // The links have no parent transform, so nothing but the joints can keep them together. The
    // first gets no joint because previous is still null.
    for (int i = 0; i < LINKS; ++i) {
        const std::string name = "Link" + std::to_string(i);
        // Link i is centred at 5 - 0.3 * i, and its anchor 0.15 above that is the lower end of the
        // link before it. Link 1 sits at 4.7 with its anchor at 4.85, where link 0 ends.
        Bone link = AddBone(name.c_str(), {0, 5.0f - LENGTH * static_cast<float>(i), 0}, nullptr, 1.0f, previous,
                            {0, LENGTH / 2, 0});
        auto& capsule = link.object->AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.05f);
        capsule.SetHeight(LENGTH);
        links.push_back(link);
        previous = link.body;
    }
    Steps(50);
    // Compared exactly: a kinematic link must not sink at all, not even by a rounding error.
    EXPECT_EQ(links.back().object->GetTransform().Position().y, 5.0f - LENGTH * (LINKS - 1)) << "held";

    for (const Bone& link : links) {
        link.body->SetIsKinematic(false);
        // Every link gets the same push, so the rope moves forward as a whole. The force acts for
        // one step: 50 / 1 * 0.02 = 1 m/s, and the 50 steps that follow last 1 s, hence z near 1.
        link.body->AddForce(glm::vec3(0, 0, 1) * 50.0f, ForceMode::Force);
    }
    Steps(50);
    for (int i = 0; i < LINKS; ++i) {
        const glm::vec3 position = links[static_cast<size_t>(i)].object->GetTransform().Position();
        EXPECT_LT(position.y, 5.0f - LENGTH * static_cast<float>(i) - 4.0f) << "link " << i << " fell freely";
        EXPECT_NEAR(position.z, 1.0f, 0.1f) << "one step of 50 N on 1 kg gives 1 m/s forward";
        if (i > 0) {
            const glm::vec3 above = links[static_cast<size_t>(i - 1)].object->GetTransform().Position();
            EXPECT_NEAR(glm::distance(position, above), LENGTH, 0.02f) << "link " << i << " still hangs on";
        }
    }
}

TEST_F(CharacterJointTest, JoinedBodiesNeitherTouchNorSenseEachOther)
{
    GameObject& upper = Make("Upper", {0, 1, 0});
    Box(upper, glm::vec3(1), true);
    Rigidbody& upperBody = Body(upper, true);
    GameObject& lower = Make("Lower", {0, 0.2f, 0});
    Box(lower, glm::vec3(1), true);
    Body(lower, true);
    GameObject& stranger = Make("Stranger", {0.8f, 0.6f, 0});
    Box(stranger, glm::vec3(1), true);
    Body(stranger, true);
    context.FixedStep();
    // Each pair is reported once to either side, so three pairs give six lines.
    EXPECT_EQ(Take().size(), 6u) << "three overlapping sensors, three pairs";

    auto& joint = lower.AddComponent<CharacterJoint>();
    joint.SetConnectedBody(&upperBody);
    Steps(2);
    // Joining two bodies that already overlap ends their trigger contact, with an exit for both.
    EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("Upper trigger exit Lower", "Lower trigger exit Upper"));
    // Moving together away from the stranger: Bullet looks at the pair again and must still leave it out.
    for (int step = 1; step <= 4; ++step) {
        // Both boxes move by the same amount, so they go on overlapping each other while they
        // leave the stranger. All boxes are 1 deep, so the stranger is clear once z passes 1,
        // after the second move.
        upperBody.MovePosition({0, 1, 0.5f * static_cast<float>(step)});
        lower.GetComponent<Rigidbody>()->MovePosition({0, 0.2f, 0.5f * static_cast<float>(step)});
        context.FixedStep();
    }
    for (const std::string& line : Take())
        EXPECT_NE(line.find("Stranger"), std::string::npos) << "only the stranger is left behind: " << line;
    lower.GetComponent<Collider>()->SetIsTrigger(false);
    lower.GetComponent<Rigidbody>()->SetIsKinematic(false);
    // Without gravity the lower box does not drop away from the upper one, so the absence of
    // collision lines comes from the joint and not from distance.
    lower.GetComponent<Rigidbody>()->SetUseGravity(false);
    upper.GetComponent<Collider>()->SetIsTrigger(false);
    Steps(3);
    for (const std::string& line : Take())
        EXPECT_EQ(line.find("collision"), std::string::npos)
            << "made solid, the joined pair still does not touch: " << line;
}

// Twist of a bar about the x axis of its joint, in degrees, from its rest pose.
float TwistDegrees(const Transform& transform)
{
    // A turn by t about x has q.x = sin(t/2) and q.w = cos(t/2), so doubling the atan2 gives t
    // with its sign. For 60 degrees: 0.5 and 0.866 give 30, doubled to 60. This holds as a twist
    // from rest because the bar starts unrotated.
    const glm::quat q = transform.Rotation();
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

TEST_F(CharacterJointTest, TwistStaysBetweenTheLowAndHighLimits)
{
    struct Case
    {
        float spin;  // radians per second about +x
        float limit; // the limit it must stop at
    };
    // The two limits differ in size, so spinning both ways also shows that neither the sign nor
    // the order of low and high is mixed up.
    for (const Case c : {Case{4.0f, 60.0f}, Case{-4.0f, -10.0f}}) {
        GameObject& bar = Make("Bar", glm::vec3(0, 3, 0));
        bar.AddComponent<BoxCollider>().SetSize(glm::vec3(1, 0.2f, 0.2f));
        Rigidbody& body = Body(bar, false, false);
        // Drag would slow the spin before it reaches the limit; at 4 rad/s the 60 degrees (1.05
        // rad) take about 13 steps.
        body.SetAngularDrag(0.0f);
        // No connected body is set, so the joint holds the bar to a fixed place in the world.
        auto& joint = bar.AddComponent<CharacterJoint>();
        joint.SetAxis(glm::vec3(1, 0, 0));
        joint.SetSwingAxis(glm::vec3(0, 1, 0));
        joint.SetTwistLimits(-10.0f, 60.0f);
        joint.SetSwingLimits(0.0f, 0.0f);
        context.FixedStep();
        float extreme = 0.0f;
        body.SetAngularVelocity(glm::vec3(c.spin, 0, 0));
        for (int i = 0; i < 100; ++i) {
            context.FixedStep();
            const float twist = TwistDegrees(bar.GetTransform());
            // Keeps the farthest angle in the direction of the spin, since the bar may swing back
            // afterwards. At 4 rad/s one step turns 0.08 rad, about 4.6 degrees, so the tolerance
            // below is about 5.1.
            extreme = c.spin > 0 ? std::max(extreme, twist) : std::min(extreme, twist);
        }
        // It may overshoot by about one step of turning before the limit bites.
        EXPECT_NEAR(extreme, c.limit, glm::degrees(std::abs(c.spin) * 0.02f) + 0.5f) << "spin " << c.spin;
        const float settled = TwistDegrees(bar.GetTransform());
        EXPECT_GE(settled, -11.0f) << "spin " << c.spin;
        EXPECT_LE(settled, 61.0f) << "spin " << c.spin;
        EXPECT_LT(glm::distance(bar.GetTransform().Position(), glm::vec3(0, 3, 0)), 0.01f) << "held at its anchor";
        // The next case puts its bar in the same place, so this one has to be gone first.
        Object::DestroyImmediate(&bar);
    }
}

} // namespace
