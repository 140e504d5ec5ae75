/*
 * Drives the pointer input frame by frame and checks what a component sees in its Update. Events
 * are queued through Input, a context frame delivers them, and PointerRecorder stores the
 * resulting flags, position and touch count as one PointerFrame. The fixture wraps this in Step,
 * so a test reads as a list of queued events and expected frames. The last part records the
 * primary pointer's changes from mixed touch and mouse input, then feeds them back as mouse events
 * and expects the same frames.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// What Update saw of the primary pointer in one frame.
struct PointerFrame
{
    bool down = false;
    bool held = false;
    bool up = false;
    glm::vec2 position{0.0f, 0.0f};
    int touches = 0;
    // Compares the float positions exactly, which works because the tests expect back the very
    // values they queued.
    bool operator==(const PointerFrame&) const = default;
};

// GoogleTest picks this operator up to print both frames when an EXPECT_EQ fails; without it the
// message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const PointerFrame& frame)
{
    return out << "{down " << frame.down << ", held " << frame.held << ", up " << frame.up << ", at ("
               << frame.position.x << ", " << frame.position.y << "), touches " << frame.touches << "}";
}

class PointerRecorder : public Behaviour
{
public:
    std::vector<PointerFrame> frames;
    void Update() override
    {
        // Sampled inside Update, so a frame records the flags as game code would meet them, not as
        // they stand between frames.
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::MousePosition(), Input::TouchCount()});
    }
};

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorder = &GameObject::Create("Recorder").AddComponent<PointerRecorder>();
        context.Frame(); // the recorder starts
        // Drops whatever the starting frame recorded, so that a test's history begins with its own
        // first Step.
        recorder->frames.clear();
    }
    // Runs one frame and returns the newest record. It relies on the recorder updating in every
    // frame, since back() on an empty vector is undefined.
    PointerFrame Step()
    {
        context.Frame();
        return recorder->frames.back();
    }

    testing_support::SceneTestContext context;
    PointerRecorder* recorder = nullptr;
};

TEST_F(InputTest, PressAndReleaseFlagsLastExactlyOneFrame)
{
    Input::QueuePointer(PointerPhase::Down, {10, 20});
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "queued events wait for the next frame";
    EXPECT_EQ(Step(), (PointerFrame{true, true, false, {10, 20}, 1}));
    EXPECT_EQ(Step(), (PointerFrame{false, true, false, {10, 20}, 1}));
    Input::QueuePointer(PointerPhase::Up, {12, 22});
    // The lifting pointer still counts as a touch in the frame that reports its release; the count
    // falls to 0 one frame later.
    EXPECT_EQ(Step(), (PointerFrame{false, false, true, {12, 22}, 1}));
    EXPECT_EQ(Step(), (PointerFrame{false, false, false, {12, 22}, 0}));
}

TEST_F(InputTest, DragFollowsThePointerOverSeveralFrames)
{
    Input::QueuePointer(PointerPhase::Down, {100, 500});
    Step();
    for (float x : {120.0f, 160.0f, 230.0f}) {
        Input::QueuePointer(PointerPhase::Move, {x, 500});
        const PointerFrame frame = Step();
        EXPECT_TRUE(frame.held);
        EXPECT_FALSE(frame.down);
        EXPECT_EQ(frame.position, glm::vec2(x, 500));
    }
    // Both events land in one frame, so Update sees only the final state: the position is (250,
    // 510) and the intermediate (240, 505) never shows.
    Input::QueuePointer(PointerPhase::Move, {240, 505});
    Input::QueuePointer(PointerPhase::Up, {250, 510});
    EXPECT_EQ(Step(), (PointerFrame{false, false, true, {250, 510}, 1}));
}

TEST_F(InputTest, ATapWithinOneFrameShowsDownHeldAndUp)
{
    Input::QueuePointer(PointerPhase::Down, {5, 6});
    Input::QueuePointer(PointerPhase::Up, {7, 8});
    // Held is true although the pointer is already up again, so code that only polls the held flag
    // does not miss a quick tap. The position is that of the release.
    EXPECT_EQ(Step(), (PointerFrame{true, true, true, {7, 8}, 1}));
    EXPECT_EQ(Step(), (PointerFrame{false, false, false, {7, 8}, 0}));
}

TEST_F(InputTest, ReleaseAndPressAgainInOneFrameStaysHeld)
{
    Input::QueuePointer(PointerPhase::Down, {1, 1});
    Step();
    Input::QueuePointer(PointerPhase::Up, {2, 2});
    Input::QueuePointer(PointerPhase::Down, {3, 3});
    // All three flags are set as for a tap, and only the next frame tells the two apart: here held
    // stays true, after a tap it is false.
    EXPECT_EQ(Step(), (PointerFrame{true, true, true, {3, 3}, 1}));
    EXPECT_EQ(Step(), (PointerFrame{false, true, false, {3, 3}, 1}));
}

TEST_F(InputTest, MouseMovesWithoutAPressOnlyMoveThePointer)
{
    Input::QueuePointer(PointerPhase::Move, {40, 50});
    EXPECT_EQ(Step(), (PointerFrame{false, false, false, {40, 50}, 0}));
    // An up without a down and a second down while held are not new presses.
    Input::QueuePointer(PointerPhase::Up, {41, 51});
    // The stray release is dropped whole, with its position: the pointer stays at (40, 50) rather
    // than moving to (41, 51).
    EXPECT_EQ(Step(), (PointerFrame{false, false, false, {40, 50}, 0}));
    Input::QueuePointer(PointerPhase::Down, {42, 52});
    Step();
    Input::QueuePointer(PointerPhase::Down, {43, 53});
    // The repeated press is ignored in the same way, so no new down flag appears and the position
    // remains (42, 52).
    EXPECT_EQ(Step(), (PointerFrame{false, true, false, {42, 52}, 1}));
}

TEST_F(InputTest, FirstFingerIsThePrimaryPointerUntilItLifts)
{
    Input::QueueTouch(7, PointerPhase::Down, {100, 100});
    Input::QueueTouch(9, PointerPhase::Down, {900, 900});
    // Finger 7 was queued first and supplies the position, while the touch count covers both
    // fingers.
    EXPECT_EQ(Step(), (PointerFrame{true, true, false, {100, 100}, 2}));
    Input::QueueTouch(9, PointerPhase::Move, {950, 950});
    Input::QueueTouch(7, PointerPhase::Move, {110, 100});
    EXPECT_EQ(Step(), (PointerFrame{false, true, false, {110, 100}, 2}));
    Input::QueueTouch(7, PointerPhase::Up, {120, 100});
    // Touches stay at 2 in the lifting frame and drop to 1 in the next, when only finger 9 is
    // left.
    EXPECT_EQ(Step(), (PointerFrame{false, false, true, {120, 100}, 2}));
    // The second finger does not take over: its moves and lift change nothing of the primary pointer.
    Input::QueueTouch(9, PointerPhase::Move, {960, 960});
    EXPECT_EQ(Step(), (PointerFrame{false, false, false, {120, 100}, 1}));
    Input::QueueTouch(9, PointerPhase::Up, {960, 960});
    EXPECT_EQ(Step(), (PointerFrame{false, false, false, {120, 100}, 1}));
    EXPECT_EQ(Step().touches, 0);
}

TEST_F(InputTest, OnlyButtonZeroExists)
{
    Input::QueuePointer(PointerPhase::Down, {1, 1});
    Input::QueuePointer(PointerPhase::Up, {1, 1});
    Step();
    // The tap above sets all three flags for button 0, so a false result here shows that the
    // button number is checked and not just that nothing was pressed.
    for (int button : {1, 2, -1}) {
        EXPECT_FALSE(Input::GetMouseButtonDown(button));
        EXPECT_FALSE(Input::GetMouseButton(button));
        EXPECT_FALSE(Input::GetMouseButtonUp(button));
    }
}

TEST(InputResetTest, ANewRuntimeForgetsHeldPointersAndQueuedEvents)
{
    {
        testing_support::SceneTestContext context;
        Input::QueuePointer(PointerPhase::Down, {30, 40});
        context.Frame();
        ASSERT_TRUE(Input::GetMouseButton(0));
        // Left in the queue on purpose: no frame runs before the context ends, so the next context
        // would deliver this release if the queue survived.
        Input::QueuePointer(PointerPhase::Up, {31, 41});
    }
    testing_support::SceneTestContext context;
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0, 0));
    InputSystem::Current();
    context.Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "an event queued for the old runtime leaked";
}

} // namespace

namespace {

// One frame of raw input: touches (finger, phase, position) and mouse events, queued in this order.
struct RawEvent
{
    int64_t finger; // -1 for the mouse
    PointerPhase phase;
    glm::vec2 position;
};

// Runs the raw frames in a context of its own and returns one PointerFrame for each. When changes
// is not null, it also receives one list per frame, empty lists included, so that its indexes
// match those of the frames. The result is copied out before the context and its recorder go away.
std::vector<PointerFrame> Play(const std::vector<std::vector<RawEvent>>& frames,
                               std::vector<std::vector<PointerChange>>* changes)
{
    testing_support::SceneTestContext context;
    auto& recorder = GameObject::Create("Recorder").AddComponent<PointerRecorder>();
    context.Frame();
    recorder.frames.clear();
    for (const std::vector<RawEvent>& frame : frames) {
        for (const RawEvent& event : frame) {
            if (event.finger < 0)
                Input::QueuePointer(event.phase, event.position);
            else
                Input::QueueTouch(event.finger, event.phase, event.position);
        }
        context.Frame();
        if (changes)
            changes->push_back(Input::PrimaryChangesThisFrame());
        // In the second frame, for instance, two fingers are down but the replay has a single
        // mouse press. Zeroing the count in both runs leaves the flags and position to compare.
        recorder.frames.back().touches = 0; // a replay feeds the mouse only
    }
    return recorder.frames;
}

TEST(InputChangesTest, PrimaryChangesFedBackAsMouseEventsGiveTheSamePointer)
{
    using P = PointerPhase;
    const std::vector<std::vector<RawEvent>> frames = {
        {{-1, P::Move, {5, 5}}},                              // a hovering mouse
        {{7, P::Down, {100, 100}}, {9, P::Down, {900, 900}}}, // the first finger becomes primary
        {{9, P::Move, {950, 950}}, {-1, P::Move, {1, 1}}, {7, P::Move, {110, 100}}},
        {{7, P::Up, {120, 100}}, {9, P::Move, {960, 960}}},
        {{9, P::Up, {960, 960}}},
        {{-1, P::Down, {300, 300}}, {-1, P::Up, {310, 300}}}, // a tap within one frame
        {{-1, P::Up, {400, 400}}},                            // a release of nothing
        {},
    };
    std::vector<std::vector<PointerChange>> changes;
    const std::vector<PointerFrame> original = Play(frames, &changes);
    std::vector<std::vector<RawEvent>> replay;
    for (const std::vector<PointerChange>& frame : changes) {
        // Added even when the frame had no changes; otherwise later events would move to earlier
        // frames and the two runs would differ in length.
        replay.emplace_back();
        for (const PointerChange& change : frame)
            replay.back().push_back({-1, change.phase, change.position});
    }
    EXPECT_EQ(Play(replay, nullptr), original);
    // Frames 1 and 3 hold only the press and the lift of finger 7, with nothing from finger 9.
    // Frame 4, where finger 9 lifts, and frame 6, a release without a press, yield no change at
    // all.
    EXPECT_TRUE(changes[1].size() == 1 && changes[3].size() == 1 && changes[4].empty() && changes[6].empty());
}

} // namespace
