// Input recordings: what a run's Input received, frame by frame (pointer, buttons, wheel, keys,
// touches, focus loss, screen size), so that playing it back into the same game from the same
// start gives the same run. A recording is a text file of one event per line:
//
//   kiln-input 1
//   12 button 0 down 640 360      frame, then the event: mouse button 0 went down at (640, 360)
//   13 move 650.5 360
//   13 wheel 0 -1
//   14 key 39 down                the Key's number
//   15 touch 2 began 100 200      finger 2: began, moved, stationary, ended or canceled
//   16 release                    focus lost: everything held went up
//   16 screen 1280 720            the screen's size in pixels
//   end 3600                      the run lasted 3600 frames
//
// Frames never go down; positions are written with every digit a float holds, so they read back
// as the same numbers. A recording is refused past the limits below, so that a replay ends and
// takes time in step with the file's length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/input/input.h"
#include "kiln/input/input_event.h"

namespace kiln {

// No run lasts this long: over two weeks at 60 frames a second.
inline constexpr std::uint64_t kMostRecordedFrames = 100'000'000;
// A frame that stalled for seconds under a fast mouse receives some thousands.
inline constexpr std::size_t kMostEventsPerFrame = 10'000;
// More fingers than any screen tells apart.
inline constexpr std::size_t kMostFingersDown = 64;

struct RecordedEvent {
    std::uint64_t frame;  // applied at the start of this frame (the engine's frame count)
    InputEvent event;
};

struct InputRecording {
    std::vector<RecordedEvent> events;  // by frame, then in the order they arrived
    std::uint64_t frames = 0;           // how many frames the recorded run lasted
};

std::string formatInputRecording(const InputRecording& recording);
// The recording read from `text`; nothing on a damaged one, with `error` naming `fileName`, the
// line and what is wrong there.
std::optional<InputRecording> parseInputRecording(std::string_view text,
                                                  const std::string& fileName, std::string& error);

// The same with files; `error` names the file when it cannot be written or read.
bool writeInputRecording(const InputRecording& recording, const std::filesystem::path& file,
                         std::string& error);
std::optional<InputRecording> readInputRecording(const std::filesystem::path& file,
                                                 std::string& error);

// Records what an Input receives, as its event listener, from construction to destruction.
// `currentFrame` gives the frame being started (the engine's frame count). The screen size at
// construction is the first event. `input` must outlive the recorder.
class InputRecorder {
public:
    InputRecorder(Input& input, std::function<std::uint64_t()> currentFrame);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The events so far, lasting up to the current frame.
    InputRecording recording() const;

private:
    Input& input_;
    std::function<std::uint64_t()> currentFrame_;
    InputRecording recording_;
};

// Plays a recording back: as the engine's input pump, it pushes each frame's events before the
// frame applies them.
class InputReplay {
public:
    explicit InputReplay(InputRecording recording);

    // Pushes the events of `frame`, and those of earlier frames not yet pushed.
    void pump(Input& input, std::uint64_t frame);
    // The recorded run had ended by `frame`.
    bool finished(std::uint64_t frame) const { return frame >= recording_.frames; }
    std::uint64_t frames() const { return recording_.frames; }

private:
    InputRecording recording_;
    std::size_t next_ = 0;
};

}  // namespace kiln
