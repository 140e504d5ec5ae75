/*
 * Tests animation clips in three parts: when their events fire, what their curves give between
 * keys, and how bad documents are refused. The event tests play a clip through a one-state
 * controller on an Animator, advance a scene context by chosen steps and read what an
 * EventRecorder on the same object heard. The sampling and error tests need no scene: they parse a
 * JSON document in memory and look at the curve or the AssetError. Clip and controller are tied
 * together by the path strings under which they are added to the library.
 */
#include "AnimationTestSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace animation_test;

namespace {

constexpr double FRAME = testing_support::SceneTestContext::FRAME;

class AnimationClipEventsTest : public AnimationTest
{
protected:
    // One state playing the clip; returns the recorder.
    EventRecorder& Play(const Json& clip)
    {
        // The state in the controller finds the clip by this path, so the two strings have to stay
        // equal.
        Library().AddClip("test/Events.clip.json", clip);
        Json controller = {
            {"layers", {{{"name", "Base"}, {"states", {{{"name", "Play"}, {"clip", "test/Events.clip.json"}}}}}}}};
        Animator& animator = Animate(MakeRig({}), controller);
        return Recorder(animator.GetGameObject());
    }
};

struct EventCase
{
    const char* name;
    float length;
    bool loop;
    float eventTime;
    // The played time is frames times frameTime: 150 frames of 1/60 s make 2.5 s.
    int frames;
    double frameTime;
    size_t expected;
};

// Builds its own context for each case, so it is a plain TEST without the fixture.
TEST(AnimationClipEvents, EachCrossingFiresOnce)
{
    // The counts follow from the time played. In 2.5 s a one-second loop begins at 0, 1 and 2 but
    // ends only at 1 and 2, hence 3 and 2. One frame of 1/3 s over a 0.1 s loop crosses 0.05, 0.15
    // and 0.25, hence 3; six frames of 1/6 s make ten cycles and ten events. A clip that does not
    // loop fires once, however long it is held at its end.
    const EventCase cases[] = {
        {"loop, middle, three cycles", 1.0f, true, 0.5f, 180, FRAME, 3},
        {"loop, at the start: fires as each cycle begins", 1.0f, true, 0.0f, 150, FRAME, 3},
        {"loop, at the end: fires as each cycle ends", 1.0f, true, 1.0f, 150, FRAME, 2},
        {"once, middle", 1.0f, false, 0.5f, 180, FRAME, 1},
        {"once, at the end, long after", 1.0f, false, 1.0f, 180, FRAME, 1},
        {"loop, frame three clips long", 0.1f, true, 0.05f, 1, 1.0 / 3.0, 3},
        {"loop, frames longer than the clip", 0.1f, true, 0.05f, 6, 1.0 / 6.0, 10},
        {"once, frame longer than the clip", 0.1f, false, 0.1f, 2, 1.0 / 3.0, 1},
    };
    for (const EventCase& c : cases) {
        testing_support::SceneTestContext local; // a fresh runtime per case
        // The component type, the clip and the controller are set up anew in each turn, to go with
        // the new context.
        ComponentRegistry::Instance().Register<EventRecorder>("AnimationTestEventRecorder");
        Json clip = EventClip(c.length, c.loop, {{c.eventTime, "Ping"}});
        AnimationSystem::Current().Library().AddClip("test/Events.clip.json", clip);
        Json controller = {
            {"layers", {{{"name", "Base"}, {"states", {{{"name", "Play"}, {"clip", "test/Events.clip.json"}}}}}}}};
        AnimationSystem::Current().Library().AddController("test/Events.controller.json", controller);
        GameObject& rig = GameObject::Create("Rig");
        rig.AddComponent<Animator>().SetController("test/Events.controller.json");
        // The recorder sits on the same object as the Animator, where it hears the clip's events.
        EventRecorder& recorder = rig.AddComponent<EventRecorder>();
        local.Frames(c.frames, c.frameTime);
        EXPECT_EQ(recorder.Count("Ping"), c.expected) << c.name;
    }
}

TEST_F(AnimationClipEventsTest, EventArrivesInTheStepThatCrossesItsTime)
{
    EventRecorder& recorder = Play(EventClip(0.7f, true, {{0.3f, "Ping"}}));
    context.RunSeconds(3.0);
    ASSERT_EQ(recorder.heard.size(), 4u); // 0.3, 1.0, 1.7, 2.4
    for (size_t i = 0; i < recorder.heard.size(); ++i) {
        // Event i is due at 0.3 + 0.7 * i, so the last one, i = 3, is due at 2.4 s; the next would
        // be at 3.1 s, after the end of the run.
        const double instance = 0.3 + 0.7 * static_cast<double>(i);
        // This time keeps growing across loops, or it could not be compared with due times beyond
        // 0.7 s.
        const double after = recorder.heard[i].stateTime;
        EXPECT_LT(instance, after + 1e-6) << i;
        // Together with the check above, the due time lies within the one frame that ends at the
        // recorded time: never early and at most a frame late. The 1e-6 absorbs rounding.
        EXPECT_GE(instance, after - FRAME - 1e-6) << i;
    }
}

TEST_F(AnimationClipEventsTest, EventsAtOneTimeKeepTheirOrderAndLaterOnesFollow)
{
    // Pong is listed first but lies at 0.4, so arrival has to follow time; only the two events at
    // 0.2 fall back on their order in the list.
    EventRecorder& recorder = Play(
        EventClip(0.5f, false, {{0.4f, "Pong"}, {0.2f, "OnPunch"}, {0.2f, "OnPunchBoss"}, {0.5f, "OnFinishAttack"}}));
    context.Frame(0.3); // one long step crosses the two at 0.2
    EXPECT_EQ(recorder.Functions(), (std::vector<std::string>{"OnPunch", "OnPunchBoss"}));
    // This step goes from 0.3 to 0.6, past the end at 0.5, and must still deliver the event that
    // lies exactly on the end.
    context.Frame(0.3);
    EXPECT_EQ(recorder.Functions(), (std::vector<std::string>{"OnPunch", "OnPunchBoss", "Pong", "OnFinishAttack"}));
}

// ---- sampling ----

float Sample(const Json& clip, float time)
{
    const auto parsed = AnimationClip::Parse(clip, "test/Sample.clip.json");
    // Only y is returned, so the test clips move their bone along y alone.
    return parsed->Curves().front().SamplePosition(time).y;
}

TEST(AnimationClipSampling, LinearAndSmoothInterpolation)
{
    auto clip = [](const char* interpolation, bool loop) {
        // Each key is time, x, y, z: y rises from 0 to 1 in the first second and falls back in the
        // next.
        return Json{{"length", 2.0},
                    {"loop", loop},
                    {"interpolation", interpolation},
                    {"curves", {{{"bone", "A"}, {"position", {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 0}}}}}}};
    };
    EXPECT_FLOAT_EQ(Sample(clip("linear", false), 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Sample(clip("linear", false), 1.5f), 0.5f);
    // Keys are met exactly; between them a smooth curve eases out of and into a peak.
    EXPECT_FLOAT_EQ(Sample(clip("smooth", false), 1.0f), 1.0f);
    // With flat ends the curve lags the straight line in the first half and leads it in the
    // second, crossing it in the middle. The cubic 3t^2 - 2t^3, for example, gives 0.156 at 0.25,
    // 0.5 at 0.5 and 0.844 at 0.75.
    const float early = Sample(clip("smooth", false), 0.25f);
    const float late = Sample(clip("smooth", false), 0.75f);
    EXPECT_LT(early, 0.25f) << "flat at the start of a clip that does not loop";
    EXPECT_GT(late, 0.75f) << "flat at the peak key";
    EXPECT_NEAR(Sample(clip("smooth", false), 0.5f), 0.5f, 1e-5);
    // Outside the keys the ends hold.
    EXPECT_FLOAT_EQ(Sample(clip("smooth", false), 2.0f), 0.0f);
}

TEST(AnimationClipSampling, EulerKeysMayTurnAWholeCircleQuaternionKeysTakeTheShortWay)
{
    // Three numbers after the time are Euler degrees and have to be blended as degrees. As
    // quaternions, 0 and 360 degrees are the same rotation, and the bone would not turn at all.
    const auto spin =
        AnimationClip::Parse({{"length", 1.0},
                              {"interpolation", "linear"},
                              {"curves", {{{"bone", "A"}, {"rotation", {{0, 0, 0, 0}, {1, 0, 360, 0}}}}}}},
                             "test/Spin.clip.json");
    const glm::quat half = spin->Curves().front().SampleRotation(0.5f);
    EXPECT_NEAR(AngleDegrees(half, Transform::QuatFromEuler({0, 180, 0})), 0.0f, 0.05f);
    const glm::quat quarter = spin->Curves().front().SampleRotation(0.25f);
    EXPECT_NEAR(AngleDegrees(quarter, Transform::QuatFromEuler({0, 90, 0})), 0.0f, 0.05f);

    // 350 degrees about y written as a quaternion is 10 degrees the other way: halfway is -5 degrees.
    const glm::quat far = Transform::QuatFromEuler({0, 350, 0});
    // Four numbers after the time are a quaternion with w last, so the first key is the identity.
    const auto shortWay = AnimationClip::Parse(
        {{"length", 1.0},
         {"interpolation", "linear"},
         {"curves", {{{"bone", "A"}, {"rotation", {{0, 0, 0, 0, 1}, {1, far.x, far.y, far.z, far.w}}}}}}},
        "test/Short.clip.json");
    EXPECT_NEAR(AngleDegrees(shortWay->Curves().front().SampleRotation(0.5f), Transform::QuatFromEuler({0, -5, 0})),
                0.0f, 0.05f);
}

TEST(AnimationClipSampling, SmoothLoopIsSeamlessAcrossItsEnd)
{
    const auto clip = AnimationClip::Parse(
        {{"length", 1.0},
         {"loop", true},
         {"curves",
          {{{"bone", "A"},
            {"position", {{0, 0, 0, 0}, {0.25, 0, 1, 0}, {0.5, 0, 0, 0}, {0.75, 0, -1, 0}, {1, 0, 0, 0}}}}}}},
        "test/Wave.clip.json");
    // The neighbours of the seam are -1 at 0.75 and +1 at 0.25 of the next cycle, half a second
    // apart, which makes a slope of 4 across it.
    const BoneCurve& curve = clip->Curves().front();
    // The slope just before the end matches the slope just after the start.
    const float before = (curve.SamplePosition(1.0f).y - curve.SamplePosition(0.99f).y) / 0.01f;
    const float after = (curve.SamplePosition(0.01f).y - curve.SamplePosition(0.0f).y) / 0.01f;
    EXPECT_NEAR(before, after, 0.1f);
    // Matching slopes are not enough: a curve that goes flat at both ends would match too, with a
    // slope near 0.
    EXPECT_GT(after, 3.0f);
}

// ---- bad files ----

struct BadClip
{
    Json document;
    // Path of the offending value inside the document; a missing key is reported at the object
    // that lacks it, and the root has an empty path.
    const char* jsonPath;
    // Only a part of the expected reason, so the rest of the wording may change.
    const char* reason;
};

TEST(AnimationClipErrors, NameFilePathAndReason)
{
    // A brace list of pairs that start with a string becomes a JSON object, so the document that
    // is no object is written as Json::array(). The number at the end of a key's path is the index
    // within the key: "up" in [0, 0, "up", 0] is at 2, which is y.
    const BadClip cases[] = {
        {Json::array(), "", "expected an object"},
        {{{"loop", true}}, "", "missing \"length\""},
        {{{"length", 0}}, "/length", "a clip lasts at least"},
        {{{"length", 1}, {"speed", 2}}, "/speed", "unknown key"},
        {{{"length", 1}, {"interpolation", "cubic"}}, "/interpolation", "expected \"linear\" or \"smooth\""},
        {{{"length", 1}, {"curves", {{{"rotation", {{0, 0, 0, 0}}}}}}}, "/curves/0", "missing \"bone\""},
        {{{"length", 1}, {"curves", {{{"bone", "A"}}}}}, "/curves/0", "needs \"rotation\" or \"position\""},
        {{{"length", 1}, {"curves", {{{"bone", "A"}, {"position", {{0, 1, 2}}}}}}},
         "/curves/0/position/0",
         "expected a key [time, x, y, z]"},
        {{{"length", 1}, {"curves", {{{"bone", "A"}, {"rotation", {{0, 0, 0, 0}, {0, 1, 0, 0}}}}}}},
         "/curves/0/rotation/1",
         "rise strictly"},
        {{{"length", 1}, {"curves", {{{"bone", "A"}, {"rotation", {{0, 0, 0, 0}, {0.5, 1, 0, 0, 1}}}}}}},
         "/curves/0/rotation/1",
         "same number of values"},
        {{{"length", 1}, {"curves", {{{"bone", "A"}, {"position", {{2, 0, 0, 0}}}}}}},
         "/curves/0/position/0",
         "outside the clip"},
        {{{"length", 1}, {"curves", {{{"bone", "A"}, {"position", {{0, 0, "up", 0}}}}}}},
         "/curves/0/position/0/2",
         "expected a number"},
        {{{"length", 1},
          {"curves", {{{"bone", "A"}, {"position", {{0, 0, 0, 0}}}}, {{"bone", "A"}, {"position", {{0, 0, 0, 0}}}}}}},
         "/curves/1",
         "second curve"},
        {{{"length", 1}, {"events", {{{"time", 1.5}, {"function", "OnPunch"}}}}}, "/events/0/time", "outside the clip"},
        {{{"length", 1}, {"events", {{{"time", 0.5}}}}}, "/events/0", "missing \"function\""},
    };
    for (const BadClip& c : cases) {
        try {
            // The path is only a label for the error, as the document is handed over in memory. An
            // exception of another type is not caught below and fails the test.
            AnimationClip::Parse(c.document, "animation/Bad.clip.json");
            ADD_FAILURE() << "accepted " << c.document.dump();
        } catch (const AssetError& error) {
            EXPECT_EQ(error.File, "animation/Bad.clip.json");
            EXPECT_EQ(error.JsonPath, c.jsonPath) << c.document.dump();
            EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
