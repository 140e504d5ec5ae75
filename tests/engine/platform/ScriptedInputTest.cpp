/*
 * Tests the text format of scripted pointer and key input, then its replay frame by frame. The
 * parsing tests give literal text to ScriptedInput::Parse and compare the resulting events,
 * recording data or exact error message. The replay tests hand a parsed script to
 * InputSystem::Current() while a SceneTestContext is alive, step frames, and read the outcome back
 * through the Input queries. For the pointer, a watcher behaviour turns each frame into a short
 * string, so a whole run is compared as one list.
 */
#include "support/SceneTestContext.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/ScriptedInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes, per frame, the pointer as Update sees it: "frame:D" down, "H" held, "U" up, then the position.
class ScriptWatcher : public Behaviour
{
public:
    std::vector<std::string> notes;
    void Update() override
    {
        // The flags are appended in a fixed order, so a press and release seen in the same frame
        // always reads "DHU".
        std::string flags;
        if (Input::GetMouseButtonDown(0))
            flags += "D";
        if (Input::GetMouseButton(0))
            flags += "H";
        if (Input::GetMouseButtonUp(0))
            flags += "U";
        const glm::vec2 at = Input::MousePosition();
        // The casts drop the fraction, so a pointer at 600.5 would be noted as 600; the scripts
        // replayed here use whole coordinates.
        notes.push_back(std::to_string(Time::FrameCount()) + ":" + flags + "@" + std::to_string(int(at.x)) + "," +
                        std::to_string(int(at.y)));
    }
};

TEST(ScriptedInputTest, ReadsEventsSkippingCommentsAndBlankLines)
{
    // Besides the comments and blank line, the text carries a CRLF ending, leading spaces, a
    // fractional coordinate and a negative one, all of which must parse.
    const ScriptedInput input = ScriptedInput::Parse("# a drag to the right\n"
                                                     "\n"
                                                     "3 down 540 300   # finger on\r\n"
                                                     "  4 move 600.5 300\n"
                                                     "9 up 700 -10\n"
                                                     "   # done\n");
    const std::vector<ScriptedPointerEvent>& events = input.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].position, glm::vec2(540, 300));
    EXPECT_EQ(events[0].line, 3);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].position, glm::vec2(600.5f, 300));
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].position, glm::vec2(700, -10));
}

TEST(ScriptedInputTest, EventsOfOneFrameKeepTheirFileOrder)
{
    const ScriptedInput input = ScriptedInput::Parse("5 up 1 1\n2 down 1 1\n5 down 2 2\n2 move 3 3\n");
    std::vector<int> lines;
    for (const ScriptedPointerEvent& event : input.Events())
        lines.push_back(event.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 1, 3}));
}

TEST(ScriptedInputTest, KeyPressesReachTheKeyQueryOnTheirFrameOnly)
{
    testing_support::SceneTestContext context;
    ScriptedInput input = ScriptedInput::Parse("3 key 1\n3 key m\n5 key H\n2 down 10 10\n");
    // The last frame is the highest one named, not that of the last line, which is frame 2 here.
    EXPECT_EQ(input.LastFrame(), 5);
    // The script is moved into the input system, so it is reached through Script() from here on.
    InputSystem::Current().SetScript(std::move(input));
    std::string seen;
    // A new context counts frames from 1, so the loop variable matches the script's frame numbers.
    // The sixth frame lies past the last event and shows that a press does not linger.
    for (int frame = 1; frame <= 6; ++frame) {
        context.Frame();
        // The script writes 'm' in lower case and the query asks for 'M', so letter case must not
        // matter. '2' is never pressed and must stay silent.
        for (char key : std::string("1MH2"))
            if (Input::GetKeyDown(key))
                seen += std::to_string(frame) + key + " ";
    }
    // Each entry is the frame followed by the key: "31" is key 1 in frame 3.
    EXPECT_EQ(seen, "31 3M 5H ");
    EXPECT_TRUE(InputSystem::Current().Script()->Finished());

    // Live presses go through the same queue; anything but a number key or a letter is not a key.
    Input::QueueKey('q');
    Input::QueueKey('%');
    context.Frame();
    EXPECT_TRUE(Input::GetKeyDown('Q'));
    EXPECT_TRUE(Input::GetKeyDown('q'));
    // The letter was queued in lower case but is listed in upper case, and '%' left no entry.
    EXPECT_EQ(Input::KeysDownThisFrame(), std::vector<char>{'Q'});
}

TEST(ScriptedInputTest, BadLinesAreReportedWithTheirLineNumber)
{
    struct Case
    {
        const char* line;
        const char* message;
    };
    // Event words are case sensitive, so 'DOWN' is refused, while the key test above accepts
    // letters in either case. 'nan' and 'inf' are refused as coordinates although common number
    // parsers read them.
    const Case cases[] = {
        {"12 down 10", "drag.txt:3: expected 'FRAME down|move|up X Y', got 3 words"},
        {"12 down 10 20 30", "drag.txt:3: expected 'FRAME down|move|up X Y', got 5 words"},
        {"twelve down 10 20", "drag.txt:3: the frame 'twelve' is not a whole number"},
        {"12.5 down 10 20", "drag.txt:3: the frame '12.5' is not a whole number"},
        {"0 down 10 20", "drag.txt:3: the frame must be 1 or more (the first frame is 1), got 0"},
        {"-4 down 10 20", "drag.txt:3: the frame must be 1 or more (the first frame is 1), got -4"},
        {"12 press 10 20", "drag.txt:3: unknown event 'press' (expected down, move, up or key)"},
        {"12 DOWN 10 20", "drag.txt:3: unknown event 'DOWN' (expected down, move, up or key)"},
        {"12 down 10px 20", "drag.txt:3: the coordinate '10px' is not a number"},
        {"12 down 10 nan", "drag.txt:3: the coordinate 'nan' is not a number"},
        {"12 down inf 20", "drag.txt:3: the coordinate 'inf' is not a number"},
        {"12 key", "drag.txt:3: expected 'FRAME key K', got 2 words"},
        {"12 key 1 2", "drag.txt:3: expected 'FRAME key K', got 4 words"},
        {"12 key F9", "drag.txt:3: unknown key 'F9' (expected a number key, a letter, Left, Right, Up, Down or Enter)"},
        {"12 key %", "drag.txt:3: unknown key '%' (expected a number key, a letter, Left, Right, Up, Down or Enter)"},
        {"0 key 1", "drag.txt:3: the frame must be 1 or more (the first frame is 1), got 0"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("# header\n1 down 0 0\n") + c.line + "\n4 up 0 0\n";
        try {
            ScriptedInput::Parse(text, "drag.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptedInputError& error) {
            // The whole message is compared, including the source name given to Parse, so any
            // change of wording must be made in this table too.
            EXPECT_EQ(std::string(error.what()), c.message) << c.line;
        }
    }
}

TEST(ScriptedInputTest, ReadsARecordingsSeedFrameTimesAndChecksums)
{
    // Lines starting with "#@" carry recording data, even when indented, while a plain "#" still
    // starts a comment. The seed is the largest 32-bit unsigned value.
    const ScriptedInput input = ScriptedInput::Parse("# a recording\n"
                                                     "#@ seed 4294967295\n"
                                                     "3 down 1 2\n"
                                                     "  #@ delta 3 0.033333333333333333\n"
                                                     "#@ checksum 120 00000000000000ff\n"
                                                     "#@ checksum 60 FFFFFFFFFFFFFFFF\n");
    EXPECT_TRUE(input.IsRecording());
    EXPECT_EQ(input.Seed(), 4294967295u);
    // Exact equality is intended: the parsed text must round to the same double as the literal,
    // which a detour through float would break.
    EXPECT_EQ(input.FrameTime(3), 0.033333333333333333);
    // A frame without a delta line has no recorded time, which is told apart from a time of zero.
    EXPECT_EQ(input.FrameTime(4), std::nullopt);
    ASSERT_EQ(input.Checksums().size(), 2u);
    // Checksums are sorted by frame, so frame 60 comes first although the text names 120 before
    // it. Hex digits are read in either case.
    EXPECT_EQ(input.Checksums()[0].frame, 60);
    EXPECT_EQ(input.Checksums()[0].value, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(input.Checksums()[1].value, 0xFFull);
    // Checksum frames count towards the last frame: the only event is in frame 3, yet the result
    // is 120.
    EXPECT_EQ(input.LastFrame(), 120);
    EXPECT_EQ(input.Events().size(), 1u);
    // The word "seed" in an ordinary comment does not make a script a recording.
    EXPECT_FALSE(ScriptedInput::Parse("3 down 1 2 # seed 4\n").IsRecording());
}

TEST(ScriptedInputTest, BadRecordingLinesAreReportedWithTheirLineNumber)
{
    struct Case
    {
        const char* line;
        const char* message;
    };
    // Two rows sit just past a limit: 4294967296 does not fit in 32 bits, and a 1 followed by
    // sixteen zeros in hex does not fit in 64. For delta, text that is no number is "not valid",
    // while a negative or infinite number is "not a duration".
    const Case cases[] = {
        {"#@", "run.txt:2: an empty '#@' line (expected seed, delta or checksum)"},
        {"#@ seed", "run.txt:2: expected '#@ seed N'"},
        {"#@ seed -1", "run.txt:2: the seed '-1' is not valid"},
        {"#@ seed 4294967296", "run.txt:2: the seed '4294967296' is not valid"},
        {"#@ delta 0 0.1", "run.txt:2: the frame must be 1 or more (the first frame is 1), got 0"},
        {"#@ delta 5 -0.1", "run.txt:2: the frame time '-0.1' is not a duration"},
        {"#@ delta 5 inf", "run.txt:2: the frame time 'inf' is not a duration"},
        {"#@ delta 5 soon", "run.txt:2: the frame time 'soon' is not valid"},
        {"#@ checksum 60 12g4", "run.txt:2: the checksum '12g4' is not valid"},
        {"#@ checksum 60 10000000000000000", "run.txt:2: the checksum '10000000000000000' is not valid"},
        {"#@ checksum 60", "run.txt:2: expected '#@ checksum FRAME HEX'"},
        {"#@ speed 2", "run.txt:2: unknown recording line '#@ speed'"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedInput::Parse(std::string("1 down 0 0\n") + c.line + "\n", "run.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptedInputError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.line;
        }
    }
}

TEST(ScriptedInputTest, MissingFileIsAClearError)
{
    const std::filesystem::path missing = testing_support::TempPath("tobble-no-such-input.txt");
    try {
        ScriptedInput::Load(missing);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const ScriptedInputError& error) {
        // The message starts with the path alone, without a line number, because no text was read.
        EXPECT_EQ(std::string(error.what()), missing.string() + ": the input file cannot be read");
    }
}

class ScriptedInputFrameTest : public ::testing::Test
{
protected:
    // Adds the watcher and sets the script before stepping, so the first stepped frame is already
    // noted and can already receive events. The notes are copied out at the end for the test to
    // compare.
    void Play(const std::string& script, int frames)
    {
        auto& watcher = GameObject::Create("Watcher").AddComponent<ScriptWatcher>();
        InputSystem::Current().SetScript(ScriptedInput::Parse(script));
        context.Frames(frames);
        notes = watcher.notes;
    }
    testing_support::SceneTestContext context;
    std::vector<std::string> notes;
};

TEST_F(ScriptedInputFrameTest, EventsApplyAtTheStartOfTheFrameTheyName)
{
    // The watcher is made before frame 1, so its first Update is in frame 1.
    Play("2 down 100 200\n4 move 150 200\n5 move 180 210\n6 up 190 210\n", 7);
    // Frame 3 has no event, so the button stays held at the last position. In frame 6 the release
    // shows "U" without "H", and frame 7 keeps the final position with no flags.
    EXPECT_EQ(notes, (std::vector<std::string>{"1:@0,0", "2:DH@100,200", "3:H@100,200", "4:H@150,200", "5:H@180,210",
                                               "6:U@190,210", "7:@190,210"}));
}

TEST_F(ScriptedInputFrameTest, DownAndUpInOneFrameBothShow)
{
    Play("1 down 10 10\n1 up 12 12\n", 2);
    // Both events are applied before Update runs, so the button also counts as held in that frame
    // although it has been released. The position is that of the later event.
    EXPECT_EQ(notes, (std::vector<std::string>{"1:DHU@12,12", "2:@12,12"}));
}

TEST_F(ScriptedInputFrameTest, ASetScriptStartsAtTheCurrentFrame)
{
    context.Frames(3);
    // Frames 1..3 have passed; their events are dropped, frame 4's fire.
    Play("2 down 1 1\n4 down 5 5\n", 1);
    // There is a single note because the watcher was created after the first three frames.
    EXPECT_EQ(notes, (std::vector<std::string>{"4:DH@5,5"}));
    EXPECT_TRUE(InputSystem::Current().Script()->Finished());
}

} // namespace
