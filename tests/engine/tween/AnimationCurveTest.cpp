/*
 * Checks curves made of keys that hold a time, a value and an incoming and outgoing slope. The
 * tests evaluate curves built in code, read others from JSON, including bad input that must raise
 * an AssetError, and then use them as a component field and as the ease of a tween. Read is the
 * shared path from JSON to a curve for the parsing tests.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float TOLERANCE = 1e-5f;

// The context carries the file name that an AssetError reports, so the bad-curve test expects this
// same path. Errors pass through to the caller.
AnimationCurve Read(const Json& json)
{
    AnimationCurve curve;
    ReadContext context("levels/Test.json");
    Serializer<AnimationCurve>::Read(json, curve, context);
    return curve;
}

// A component with a curve field, as a level object would have.
class SweepingPointer : public Behaviour
{
public:
    template <class C> static void Reflect(Fields<C>& fields)
    {
        // This string is the JSON key that ReadFields looks up, so it must match the one in the
        // loading test.
        fields.Field("_moveCurve", &SweepingPointer::_moveCurve);
    }
    AnimationCurve _moveCurve;
};

TEST(AnimationCurveTest, HermiteSegmentsFollowTheTangentsAndStayFlatOutside)
{
    const AnimationCurve smooth({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // Both values are 0, so only the slope raises the curve: at t = 0.5 the out-slope has weight
    // 0.125 - 0.5 + 0.5 = 0.125, and 2 * 0.125 = 0.25.
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
    struct
    {
        const AnimationCurve* curve;
        float time;
        float value;
    } const cases[] = {
        {&smooth, 0.25f, 0.15625f}, // 3t^2 - 2t^3 with flat tangents
        {&smooth, 0.5f, 0.5f},      {&smooth, -1.0f, 0.0f},
        {&smooth, 3.0f, 1.0f},      {&bump, 0.5f, 0.25f}, // an out-slope of 2 lifts the middle
        {&line, 0.5f, 3.0f},        {&line, 1.5f, 5.0f},
    };
    for (const auto& row : cases)
        EXPECT_NEAR(row.curve->Evaluate(row.time), row.value, TOLERANCE) << "t = " << row.time;
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrder)
{
    AnimationCurve curve;
    curve.AddKey({1.0f, 10.0f, 0.0f, 0.0f});
    curve.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    // Added last but belongs in the middle, so AddKey has to insert by time rather than append.
    curve.AddKey({0.5f, 5.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.KeyCount(), 3u);
    EXPECT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_EQ(curve.Evaluate(0.5f), 5.0f);
}

TEST(AnimationCurveTest, ReadsKeysAsObjectsOrAsNumberLists)
{
    const AnimationCurve fromObjects = Read(Json::parse(R"({"keys": [
        {"time": 0, "value": 0, "outTangent": 2},
        {"time": 1, "value": 1, "inTangent": 0.5}]})"));
    // A list key is time, value, in-slope, out-slope. Slopes left out of the object form read as
    // 0, which is why the two curves are equal.
    const AnimationCurve fromLists = Read(Json::parse(R"([[0, 0, 0, 2], [1, 1, 0.5, 0]])"));
    EXPECT_EQ(fromObjects, fromLists);
    ASSERT_EQ(fromObjects.KeyCount(), 2u);
    EXPECT_EQ(fromObjects.Keys()[0].outTangent, 2.0f);
    EXPECT_EQ(fromObjects.Keys()[1].inTangent, 0.5f);
}

TEST(AnimationCurveTest, BadCurvesNameTheFileAndThePlace)
{
    // Each path points at the offending element. In the first row the third key has time 0.5 after
    // a key at 1, giving /keys/2; a curve written as a bare array has no /keys part.
    struct
    {
        const char* json;
        const char* path;
        const char* reason;
    } const cases[] = {
        {R"({"keys": [[0, 0], [1, 1], [0.5, 2]]})", "/keys/2", "keys must be in time order"},
        {R"([[0, 0], [1]])", "/1", "a key is an object or an array of 2 or 4 numbers"},
        {R"([{"time": 0, "speed": 1}])", "/0/speed", "unknown field"},
        {R"({"points": []})", "/points", "unknown field"},
        {R"([[0, "a"]])", "/0/1", "expected a number"},
    };
    for (const auto& row : cases) {
        try {
            Read(Json::parse(row.json));
            // Reached only if Read did not throw; without it, accepted bad input would pass
            // unnoticed.
            ADD_FAILURE() << row.json << " was accepted";
        } catch (const AssetError& error) {
            EXPECT_EQ(error.File, "levels/Test.json");
            EXPECT_EQ(error.JsonPath, row.path) << row.json;
            // Only part of the reason is matched, so the message may say more.
            EXPECT_NE(error.Reason.find(row.reason), std::string::npos) << error.Reason;
        }
    }
}

TEST(AnimationCurveTest, ComponentsLoadAndCopyCurveFields)
{
    testing_support::SceneTestContext context;
    const TypeInfo& type = ComponentRegistry::Instance().Register<SweepingPointer>("SweepingPointer");
    GameObject& object = GameObject::Create("Pointer");
    SweepingPointer& pointer = object.AddComponent<SweepingPointer>();
    ReadContext read("levels/Test.json");
    type.ReadFields(pointer, Json::parse(R"({"_moveCurve": [[0, 0], [1, 1]]})"), read);
    EXPECT_EQ(pointer._moveCurve.KeyCount(), 2u);
    GameObject& copy = Instantiate(object, nullptr);
    // Compares the keys themselves, so the copy must carry the loaded curve and not an empty
    // default.
    EXPECT_EQ(copy.GetComponent<SweepingPointer>()->_moveCurve, pointer._moveCurve);
}

TEST(AnimationCurveTest, ACurveCanBeATweensEase)
{
    testing_support::SceneTestContext context;
    // Up to full value in the first half, then hold.
    const AnimationCurve rush({{0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 1.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    Transform& transform = GameObject::Create("Pointer").GetTransform();
    Tweens::LocalMoveX(transform, 10.0f, 1.0f).SetEase(rush);
    // Fifteen frames are 0.25 s of the 1 s tween. The first segment rises 1 in 0.5 with slopes of
    // 2, a straight line, so the ease is 0.5 and x is 5. After thirty frames the ease reaches 1,
    // and x is already 10 at half time.
    context.Frames(15);
    EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-4f);
    context.Frames(15);
    EXPECT_NEAR(transform.LocalPosition().x, 10.0f, 1e-4f);
}

} // namespace
