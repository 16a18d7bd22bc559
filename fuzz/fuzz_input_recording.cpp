// Input recordings, read and replayed into an input as a run would, frame by frame; a recording
// read back from its own text must be the same recording. The seeds hold every kind of event and
// Windows line ends.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kiln/input/input.h"
#include "kiln/input/input_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto recording = kiln::parseInputRecording(text, "fuzz.rec", error);
    if (!recording) return 0;

    const std::string written = kiln::formatInputRecording(*recording);
    const auto again = kiln::parseInputRecording(written, "again.rec", error);
    if (!again || kiln::formatInputRecording(*again) != written) {
        std::abort();  // what was written does not read back
    }
    // Each event's frame in turn (a frame pumped again adds nothing; the quiet frames between
    // are left out).
    kiln::Input input;
    kiln::InputReplay replay(*recording);
    for (const kiln::RecordedEvent& recorded : recording->events) {
        replay.pump(input, recorded.frame);
        input.beginFrame();
    }
    return 0;
}
