/*
 * Plays a scripted run into a live Input while a recorder listens, then checks that the recording,
 * written to text and parsed back, drives a fresh Input through the same states. Each frame has
 * one order on both sides: the frame number is set, the events are pushed or pumped, beginFrame
 * applies them, and stateOf turns the result into a string. The later tests feed the parser and
 * the file functions directly: a round trip through a file, damaged texts with the message each
 * must give, and the limits on events and fingers.
 */
#include "kiln/input/input_recording.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.h"

namespace kiln {
namespace {

// What the game can read of an Input in one frame, as text to compare.
std::string stateOf(const Input& input) {
    std::ostringstream out;
    // Nine significant digits tell any two different floats apart, so a value changed by its trip
    // through the text shows in the comparison.
    out.precision(9);
    out << "pointer " << input.mousePosition().x << "," << input.mousePosition().y << " wheel "
        << input.mouseScrollDelta().x << "," << input.mouseScrollDelta().y << " screen "
        << input.screenSize().x << "x" << input.screenSize().y << " buttons";
    // Each button prints as three digits, down, held, up: 110 is a fresh press, 010 a hold, 001 a
    // release.
    for (int b = 0; b < Input::kMouseButtonCount; ++b) {
        out << " " << input.getMouseButtonDown(b) << input.getMouseButton(b)
            << input.getMouseButtonUp(b);
    }
    out << " keys";
    // The script uses the first three keys; F12 is not pushed at all and must stay 000 on both
    // sides.
    for (Key key : {Key::A, Key::Space, Key::Escape, Key::F12}) {
        out << " " << input.getKeyDown(key) << input.getKey(key) << input.getKeyUp(key);
    }
    for (const Touch& touch : input.touches()) {
        out << " touch " << touch.fingerId << ":" << static_cast<int>(touch.phase) << "@"
            << touch.position.x << "," << touch.position.y << "+" << touch.deltaPosition.x << ","
            << touch.deltaPosition.y;
    }
    return out.str();
}

// A player's few seconds: taps and drags with awkward numbers, keys, a wheel, two fingers, a
// finger that ends in the frame it began, focus lost while things are held, a resize.
void play(Input& input, std::uint64_t frame) {
    // Frames without a case, 4 and 10 to 12, push nothing, so what is held must carry over by
    // itself. The odd numbers are there to catch lost digits: 719.99994f is the float just below
    // 720, and six digits would round it up to 720.
    switch (frame) {
        case 1:
            input.pushMouseMove({0.1f, 719.99994f});
            break;
        case 2:
            input.pushMouseButton(0, true, {640.3333f, 1e-7f});
            input.pushKey(Key::Space, true);
            break;
        case 3:
            input.pushMouseMove({641.0f, -3.25f});
            input.pushWheel({0.0f, -1.5f});
            input.pushMouseButton(0, false, {642.0f, -3.0f});
            input.pushMouseButton(0, true, {642.0f, -3.0f});  // a second click in the same frame
            break;
        case 5:
            input.pushTouch(4, TouchPhase::Began, {10.0f, 20.0f});
            input.pushTouch(7, TouchPhase::Began, {30.0f, 40.0f});
            input.pushTouch(7, TouchPhase::Ended, {31.0f, 41.0f});
            break;
        case 6:
            input.pushTouch(4, TouchPhase::Moved, {15.5f, 22.125f});
            input.pushKey(Key::A, true);
            break;
        case 7:
            // Held at this point are mouse button 0, Space, A and finger 4; one recorded release
            // has to end them all in the replay.
            input.releaseAll();
            break;
        case 8:
            input.setScreenSize({800, 600});
            input.pushTouch(9, TouchPhase::Canceled, {1.0f, 1.0f});  // never down: ignored
            input.pushKey(Key::Escape, true);
            break;
        case 9:
            input.pushKey(Key::Escape, false);
            break;
        default:
            break;
    }
}

// Three more than the last scripted frame, so the recording must also keep the quiet frames at its
// end.
constexpr std::uint64_t kFrames = 12;

TEST(InputRecording, AReplayGivesTheGameTheSameInputEveryFrame) {
    Input live;
    live.setScreenSize({1280, 720});
    std::uint64_t frame = 0;
    std::vector<std::string> played;
    std::string text;
    {
        // The recorder asks for the frame number through a reference to the local, so frame must
        // be advanced before play pushes anything. The block ends the recorder before the replay
        // loop uses the same variable again.
        InputRecorder recorder(live, [&frame] { return frame; });
        for (frame = 1; frame <= kFrames; ++frame) {
            play(live, frame);
            live.beginFrame();
            played.push_back(stateOf(live));
        }
        // The loop leaves frame at 13. It goes back to 12 before the recording is taken, which is
        // the length checked below.
        frame = kFrames;
        text = formatInputRecording(recorder.recording());
    }

    std::string error;
    const auto recording = parseInputRecording(text, "run.rec", error);
    // Stops the test here on a refused text, since the lines below dereference the result.
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->frames, kFrames);
    InputReplay replay(*recording);
    Input replayed;  // screen size unset: the recording brings it
    for (frame = 1; frame <= kFrames; ++frame) {
        // Pumped before beginFrame, just as play pushed before it; the other way round every event
        // would show one frame late.
        replay.pump(replayed, frame);
        replayed.beginFrame();
        // Frames count from 1 and the vector from 0, so frame 1 is compared with played[0].
        EXPECT_EQ(stateOf(replayed), played[frame - 1]) << "frame " << frame;
    }
    EXPECT_TRUE(replay.finished(kFrames));
    // Written again, the replayed recording is the same text.
    EXPECT_EQ(formatInputRecording(*recording), text);
}

TEST(InputRecording, AFileRoundTripsAndAMissingOneIsNamed) {
    test::TempDir dir;
    InputRecording recording;
    // Both events share frame 3, so their order within the frame is part of the comparison too.
    recording.events.push_back({3, MouseButtonEvent{1, true, {0.3f, 2.0f / 3.0f}}});
    recording.events.push_back({3, TouchEvent{2, TouchPhase::Stationary, {5.0f, 6.0f}}});
    recording.frames = 10;
    std::string error;
    ASSERT_TRUE(writeInputRecording(recording, dir / "a.rec", error)) << error;
    const auto read = readInputRecording(dir / "a.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(formatInputRecording(*read), formatInputRecording(recording));

    EXPECT_FALSE(readInputRecording(dir / "none.rec", error));
    EXPECT_NE(error.find("none.rec"), std::string::npos) << error;
    // The folders no/such were not made in the temp directory: writing has to fail and name the
    // file.
    EXPECT_FALSE(writeInputRecording(recording, dir / "no" / "such" / "b.rec", error));
    EXPECT_NE(error.find("b.rec"), std::string::npos) << error;
}

TEST(InputRecording, ADamagedFileIsRefusedWithItsLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* says;  // a piece of the message after "run.rec:"
    };
    const Case cases[] = {
        {"", "1: the file is empty"},
        {"kiln-input 2\nend 1\n", "1: not an input recording"},
        {"{\"json\": true}\n", "1: not an input recording"},
        {"kiln-input 1\n3 move 1 2\n", "2: the recording stops before its 'end' line"},
        {"kiln-input 1\n3 move 1 2\n", "cut short"},
        {"kiln-input 1\n3 jump 1 2\nend 5\n", "2: 'jump' is not an input event"},
        {"kiln-input 1\n3 move 1\nend 5\n", "2: missing y"},
        {"kiln-input 1\n3 move 1 2 3\nend 5\n", "2: more than one event"},
        {"kiln-input 1\n3 move 1 nan\nend 5\n", "2: y should be a finite number, not 'nan'"},
        {"kiln-input 1\n3 move 1e39 0\nend 5\n", "2: x should be a finite number"},
        {"kiln-input 1\n3 button 0 sideways 1 2\nend 5\n", "2: expected down or up"},
        {"kiln-input 1\n3 key 9999 down\nend 5\n", "2: key should be a whole number from 0"},
        {"kiln-input 1\n3 key -1 down\nend 5\n", "2: key should be"},
        {"kiln-input 1\n3 touch 1 wiggled 1 2\nend 5\n", "2: 'wiggled' is not a touch phase"},
        {"kiln-input 1\n3 screen 1280\nend 5\n", "2: missing height"},
        {"kiln-input 1\n3 screen -5 10\nend 5\n", "2: width should be"},
        {"kiln-input 1\nx move 1 2\nend 5\n", "2: the frame should be a whole number"},
        {"kiln-input 1\n5 move 1 2\n4 move 1 2\nend 5\n", "3: frame 4 follows frame 5"},
        {"kiln-input 1\n5 move 1 2\nend 4\n", "3: the run ends before its last event"},
        {"kiln-input 1\nend 5\n6 move 1 2\n", "3: nothing may follow the 'end' line"},
        {"kiln-input 1\nend\n", "2: missing the frame count"},
        {"kiln-input 1\nend 18446744073709551615\n",
         "2: the frame count should be a whole number from 0 to 100000000, not"},
        {"kiln-input 1\n100000001 release\nend 100000001\n",
         "2: the frame should be a whole number from 0 to 100000000, not '100000001'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The text goes along as the failure message, as the cases have no names.
        EXPECT_FALSE(parseInputRecording(c.text, "run.rec", error)) << c.text;
        EXPECT_NE(error.find(std::string("run.rec:")), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    }
    // Blank lines and Windows line ends are no damage.
    std::string error;
    EXPECT_TRUE(parseInputRecording("kiln-input 1\r\n\r\n2 release\r\nend 3\r\n", "ok.rec", error))
        << error;
}

// A replay costs time in step with its file: the events of one frame and the fingers down at
// once are bounded.
TEST(InputRecording, TooManyEventsOnAFrameOrFingersDownAreRefused) {
    // Builds a whole recording: the header, what line(i) returns for each i, and an end line at
    // frame 9, later than the events used here. When line gives one line, event i stands on line i
    // + 2 of the text.
    auto lines = [](std::size_t count, auto line) {
        std::string text = "kiln-input 1\n";
        for (std::size_t i = 0; i < count; ++i) text += line(i);
        return text + "end 9\n";
    };
    std::string error;
    const std::string full =
        lines(kMostEventsPerFrame, [](std::size_t) { return "3 wheel 0 1\n"; });
    EXPECT_TRUE(parseInputRecording(full, "run.rec", error)) << error;
    EXPECT_FALSE(parseInputRecording(
        lines(kMostEventsPerFrame + 1, [](std::size_t) { return "3 wheel 0 1\n"; }), "run.rec",
        error));
    EXPECT_EQ(error, "run.rec:10002: more than 10000 events on frame 3");

    auto touch = [](std::size_t finger, const char* phase) {
        return "4 touch " + std::to_string(finger) + " " + phase + " 10 20\n";
    };
    EXPECT_FALSE(parseInputRecording(
        lines(kMostFingersDown + 1, [&](std::size_t i) { return touch(i, "began"); }), "run.rec",
        error));
    EXPECT_EQ(error, "run.rec:66: finger 64 touches down while 64 fingers are down already");
    // Fingers lifted, cancelled or released make room; a finger already down is no new one.
    const std::string lifted = lines(3 * kMostFingersDown, [&](std::size_t i) {
        // The 192 rounds run through 65 different fingers, one more than may be down together.
        // Each round lifts its finger again, odd rounds by ended and even ones by canceled, so
        // just one is down at a time.
        const std::size_t finger = i % (kMostFingersDown + 1);
        return touch(finger, "began") + touch(finger, "began") +
               touch(finger, i % 2 ? "ended" : "canceled");
    });
    EXPECT_TRUE(parseInputRecording(lifted, "run.rec", error)) << error;
    const std::string released = lines(2 * kMostFingersDown, [&](std::size_t i) {
        // Round 63 puts finger 63 down as the last that fits and then releases all. The next 64
        // rounds use new fingers, 1064 to 1127, which fit only if the release has cleared the
        // count.
        const bool last = i + 1 == kMostFingersDown;  // the screen is full: everything goes up
        return touch(i < kMostFingersDown ? i : 1000 + i, "began") + (last ? "4 release\n" : "");
    });
    EXPECT_TRUE(parseInputRecording(released, "run.rec", error)) << error;
}

}  // namespace
}  // namespace kiln
