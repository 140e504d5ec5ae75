/*
 * Runs small motion components for a set time and compares the resulting rotation, height, scale
 * or position with values worked out from their speeds and limits. The clamper is the exception:
 * it is called directly and needs no frames.
 */
#include "support/FlowTestScene.h"

#include "game/services/PositionClamper.h"
#include "game/services/Scaling.h"
#include "game/services/TransformRotator.h"
#include "game/services/TransformSwing.h"

namespace {

using namespace engine;

class MotionHelpersTest : public flow_test::FlowTest
{
protected:
    // Build takes a JSON array, so the single object is wrapped in brackets and the first root is
    // returned.
    GameObject& One(const std::string& json) { return *Build("[" + json + "]").front(); }
};

TEST_F(MotionHelpersTest, ARotatorThatDoesNotStartByItselfWaitsForEnableRotate)
{
    GameObject& object = One(R"({"name": "Saw", "components": [{"type": "TransformRotator", "_rotationSpeed": 90}]})");
    context.Frames(30);
    EXPECT_NEAR(glm::angle(object.GetTransform().LocalRotation()), 0.0f, 1e-5f);

    object.GetComponent<Common::TransformRotator>()->EnableRotate(true);
    context.RunSeconds(0.5);
    // 90 degrees per second for 0.5 seconds gives 45 degrees about y.
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().y, 45.0f, 0.5f);
}

TEST_F(MotionHelpersTest, ASwingFromRestHeightOneTravelsToTheAbsoluteAmplitudeAndBack)
{
    GameObject& object = One(R"({"name": "Item", "transform": {"position": [0, 1, 0]},
        "components": [{"type": "TransformSwing"}]})");
    context.Frame();
    context.RunSeconds(3.0);
    // The low point of 0.25 is a height in itself; taken as an offset from the rest height of 1 it
    // would give 0.75 or 1.25.
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, 0.25f, 0.01f) << "0.75 at 0.25 per second";
    context.RunSeconds(3.0);
    EXPECT_NEAR(object.GetTransform().LocalPosition().y, 1.0f, 0.01f);

    context.RunSeconds(1.0);
    // The item is partway through a new swing here, so an exact 1 afterwards shows that disabling
    // puts it back at its rest height.
    object.GetComponent<Common::TransformSwing>()->EnableSwing(false);
    context.Frames(10);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().y, 1.0f);
}

TEST_F(MotionHelpersTest, ScalingPulsesFromTheOwnScaleToTheAbsoluteRatio)
{
    GameObject& object = One(R"({"name": "Deco", "transform": {"scale": [2, 2, 2]},
        "components": [{"type": "Scaling"}]})");
    context.RunSeconds(2.0);
    // The ratio replaces the object's own scale; multiplied by 2 it would not give 0.8.
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 0.8f, 0.01f);
    context.RunSeconds(2.0);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 2.0f, 0.01f);
}

TEST_F(MotionHelpersTest, TheClamperKeepsXWithinTheBorders)
{
    // One value above the upper border, one inside and one below the lower border; y and z must
    // stay as they were.
    const struct
    {
        float x;
        float clamped;
    } cases[] = {{3.7f, 2.0f}, {-1.0f, -1.0f}, {-2.5f, -2.0f}};
    for (const auto& c : cases) {
        GameObject& object = GameObject::Create("Runner");
        object.GetTransform().SetPosition({c.x, 1.0f, 4.0f});
        Common::PositionClamper(glm::vec2(-2, 2), object.GetTransform()).Clamp();
        EXPECT_EQ(object.GetTransform().Position(), glm::vec3(c.clamped, 1.0f, 4.0f)) << c.x;
    }
}

} // namespace
