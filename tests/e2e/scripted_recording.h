// A recording of what a scripted player does on a phone's screen, written as `orbel --replay`
// reads it: for the tests that play a scripted run through orbel itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "kiln/input/input_recording.h"
#include "kiln/input/scripted_input.h"

namespace orbel::test {

// `play` puts the player's taps and drags on the script; the recording lasts `frames` frames.
inline void writeScriptedRecording(const std::filesystem::path& file, std::uint64_t frames,
                                   const std::function<void(kiln::ScriptedInput&)>& play) {
    kiln::Input input;
    input.setScreenSize({1080, 1920});
    std::uint64_t frame = 0;
    kiln::InputRecorder recorder(input, [&frame] { return frame; });
    kiln::ScriptedInput script(input);
    play(script);
    for (frame = 1; frame <= frames; ++frame) {
        script.feed(frame);
        input.beginFrame();
    }
    frame = frames;
    std::string error;
    ASSERT_TRUE(kiln::writeInputRecording(recorder.recording(), file, error)) << error;
}

}  // namespace orbel::test
