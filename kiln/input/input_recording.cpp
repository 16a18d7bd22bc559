/*
 * Turns input recordings into text and back, stores them as files, and captures and replays them
 * against an Input. Parsing takes each line through a LineReader, then readEvent, then
 * ReplayLimits, and stops at the first problem with the file name and line number. Formatting uses
 * one describe overload per event type, and readEvent has to accept the same words in the same
 * order. The recorder appends events from the Input's listener, and the replay pushes them back
 * through a cursor that only moves forward.
 */
#include "kiln/input/input_recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace kiln {
namespace {

constexpr std::string_view kHeader = "kiln-input 1";

// Indexed by the numeric value of TouchPhase in both directions: describe looks the name up and
// LineReader::phase casts the index back, so the order must match the enum.
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended",
                                                         "canceled"};

// Nine significant digits bring every float back as itself.
std::string number(float value) {
    // The longest finite results, such as -1.17549435e-38, take 15 characters and the terminator,
    // so nothing is cut off.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string point(glm::vec2 p) {
    return number(p.x) + " " + number(p.y);
}

// std::visit needs an overload for every alternative, so a new event type fails to compile until
// it is added here; readEvent gives no such warning and needs its branch added by hand.
std::string describe(const InputEvent& event) {
    struct Describe {
        std::string operator()(const MouseButtonEvent& e) const {
            return "button " + std::to_string(e.button) + (e.down ? " down " : " up ") +
                   point(e.position);
        }
        std::string operator()(const MouseMoveEvent& e) const {
            return "move " + point(e.position);
        }
        std::string operator()(const WheelEvent& e) const { return "wheel " + point(e.delta); }
        std::string operator()(const KeyEvent& e) const {
            // The number is the position in the Key enum (39 is Escape), so inserting or
            // reordering keys changes what existing recordings mean.
            return "key " + std::to_string(static_cast<int>(e.key)) + (e.down ? " down" : " up");
        }
        std::string operator()(const TouchEvent& e) const {
            return "touch " + std::to_string(e.fingerId) + " " +
                   std::string(kPhaseNames[static_cast<std::size_t>(e.phase)]) + " " +
                   point(e.position);
        }
        std::string operator()(const ReleaseAllEvent&) const { return "release"; }
        std::string operator()(const ScreenSizeEvent& e) const {
            return "screen " + std::to_string(e.pixels.x) + " " + std::to_string(e.pixels.y);
        }
    };
    return std::visit(Describe{}, event);
}

// The words of one line, read left to right; each reader says what it expected on failure.
class LineReader {
public:
    // The words are views into the caller's text, which must outlive the reader. Counting '\r' as
    // a separator lets files with CRLF line ends parse.
    explicit LineReader(std::string_view line) {
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t start = line.find_first_not_of(" \t\r", at);
            if (start == std::string_view::npos) break;
            // For the last word the search finds no separator and returns npos, which min brings
            // back to the line's length.
            const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
            words_.push_back(line.substr(start, end - start));
            at = end;
        }
    }
    bool empty() const { return words_.empty(); }
    bool done() const { return next_ == words_.size(); }
    // Looks without consuming and without setting a problem, so the caller can choose how to read
    // the line.
    std::string_view peek() const { return next_ < words_.size() ? words_[next_] : ""; }

    // The readers below build on this one: nullopt means that problem_ has been set, and a word
    // once taken is not given back.
    std::optional<std::string_view> word(const char* what) {
        if (next_ < words_.size()) return words_[next_++];
        problem_ = std::string("missing ") + what;
        return std::nullopt;
    }
    // Both bounds are inclusive. Comparing `end` with the word's end refuses a partly read word
    // such as '12x', and a value too big for T comes back as a fault rather than wrapping.
    template <class T>
    std::optional<T> whole(const char* what, T least, T most) {
        const auto text = word(what);
        if (!text) return std::nullopt;
        T value{};
        const auto [end, fault] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (fault != std::errc() || end != text->data() + text->size() || value < least ||
            value > most) {
            problem_ = std::string(what) + " should be a whole number from " +
                       std::to_string(least) + " to " + std::to_string(most) + ", not '" +
                       std::string(*text) + "'";
            return std::nullopt;
        }
        return value;
    }
    std::optional<float> real(const char* what) {
        const auto text = word(what);
        if (!text) return std::nullopt;
        float value = 0.0f;
        const auto [end, fault] = std::from_chars(text->data(), text->data() + text->size(), value);
        // from_chars accepts 'inf' and 'nan' as floats, so the finite test is what keeps them out
        // of positions and wheel deltas.
        if (fault != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) {
            problem_ =
                std::string(what) + " should be a finite number, not '" + std::string(*text) + "'";
            return std::nullopt;
        }
        return value;
    }
    std::optional<glm::vec2> vec2(const char* x, const char* y) {
        const auto a = real(x);
        if (!a) return std::nullopt;
        const auto b = real(y);
        if (!b) return std::nullopt;
        return glm::vec2(*a, *b);
    }
    // "down" or "up".
    std::optional<bool> down() {
        const auto text = word("down or up");
        if (!text) return std::nullopt;
        // 'up' gives an optional that holds false, so callers must test the optional itself before
        // they read the value.
        if (*text == "down" || *text == "up") return *text == "down";
        problem_ = "expected down or up, not '" + std::string(*text) + "'";
        return std::nullopt;
    }
    std::optional<TouchPhase> phase() {
        const auto text = word("touch phase");
        if (!text) return std::nullopt;
        for (std::size_t i = 0; i < kPhaseNames.size(); ++i) {
            if (*text == kPhaseNames[i]) return static_cast<TouchPhase>(i);
        }
        problem_ = "'" + std::string(*text) +
                   "' is not a touch phase (began, moved, stationary, ended, canceled)";
        return std::nullopt;
    }

    const std::string& problem() const { return problem_; }
    // For problems found after a word was read successfully, when no reader has set one.
    void fail(std::string problem) { problem_ = std::move(problem); }

private:
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
    std::string problem_;
};

constexpr int kLargestInt = 1 << 30;
// The largest width or height accepted is 65536 pixels; zero is accepted too.
constexpr int kLargestScreen = 1 << 16;

// Takes the kind, then its fields in the order describe writes them. Words left over stay in the
// reader for the caller's done() check, and on nullopt the reason is in in.problem().
std::optional<InputEvent> readEvent(LineReader& in) {
    const auto kind = in.word("event");
    if (!kind) return std::nullopt;
    if (*kind == "button") {
        const auto button = in.whole<int>("button", -kLargestInt, kLargestInt);
        if (!button) return std::nullopt;
        const auto down = in.down();
        if (!down) return std::nullopt;
        const auto position = in.vec2("x", "y");
        if (!position) return std::nullopt;
        return MouseButtonEvent{*button, *down, *position};
    }
    if (*kind == "move") {
        const auto position = in.vec2("x", "y");
        if (!position) return std::nullopt;
        return MouseMoveEvent{*position};
    }
    if (*kind == "wheel") {
        const auto delta = in.vec2("x", "y");
        if (!delta) return std::nullopt;
        return WheelEvent{*delta};
    }
    if (*kind == "key") {
        // The upper bound leaves out Key::Count, so the cast below gives a named key; 0,
        // Key::Unknown, is let through.
        const auto key = in.whole<int>("key", 0, static_cast<int>(kKeyCount) - 1);
        if (!key) return std::nullopt;
        const auto down = in.down();
        if (!down) return std::nullopt;
        return KeyEvent{static_cast<Key>(*key), *down};
    }
    if (*kind == "touch") {
        const auto finger = in.whole<int>("finger", -kLargestInt, kLargestInt);
        if (!finger) return std::nullopt;
        const auto phase = in.phase();
        if (!phase) return std::nullopt;
        const auto position = in.vec2("x", "y");
        if (!position) return std::nullopt;
        return TouchEvent{*finger, *phase, *position};
    }
    if (*kind == "release") return ReleaseAllEvent{};
    if (*kind == "screen") {
        const auto width = in.whole<int>("width", 0, kLargestScreen);
        if (!width) return std::nullopt;
        const auto height = in.whole<int>("height", 0, kLargestScreen);
        if (!height) return std::nullopt;
        return ScreenSizeEvent{{*width, *height}};
    }
    // The kind itself was read without trouble, so the reader holds no problem yet and one has to
    // be set here.
    in.fail("'" + std::string(*kind) +
            "' is not an input event (button, move, wheel, key, touch, release, screen)");
    return std::nullopt;
}

// Keeps a recording within the limits a replay can bear: the events of one frame, and the
// fingers down at once (each new touch is looked up among those the input holds).
class ReplayLimits {
public:
    // What is wrong with `event` coming next on `frame`; empty when it may.
    std::string admit(std::uint64_t frame, const InputEvent& event) {
        // The tally covers one frame at a time. This works because the parser has already refused
        // frames that go down, so a frame cannot come back with a fresh count.
        if (frame != frame_) {
            frame_ = frame;
            events_ = 0;
        }
        // The event is counted before the test: the 10000th on a frame passes and the 10001st is
        // refused.
        if (++events_ > kMostEventsPerFrame) {
            return "more than " + std::to_string(kMostEventsPerFrame) + " events on frame " +
                   std::to_string(frame);
        }
        // A release lifts the fingers too, so touches that begin after it count from zero again.
        if (std::holds_alternative<ReleaseAllEvent>(event)) fingers_.clear();
        const auto* touch = std::get_if<TouchEvent>(&event);
        if (!touch) return {};
        const auto down = std::find(fingers_.begin(), fingers_.end(), touch->fingerId);
        // Only a new finger takes a place. A second Began for one already down is not counted
        // twice, and a Moved or Ended for an unknown finger passes without changing the list.
        if (touch->phase == TouchPhase::Began && down == fingers_.end()) {
            if (fingers_.size() == kMostFingersDown) {
                return "finger " + std::to_string(touch->fingerId) + " touches down while " +
                       std::to_string(kMostFingersDown) + " fingers are down already";
            }
            fingers_.push_back(touch->fingerId);
        } else if ((touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) &&
                   down != fingers_.end()) {
            fingers_.erase(down);
        }
        return {};
    }

private:
    std::uint64_t frame_ = 0;
    std::size_t events_ = 0;
    std::vector<int> fingers_;
};

}  // namespace

// Writes events in the order they are stored. The 'end' line is more than the frame count: its
// presence tells the parser that the text is complete.
std::string formatInputRecording(const InputRecording& recording) {
    std::string text(kHeader);
    text += '\n';
    for (const RecordedEvent& recorded : recording.events) {
        text += std::to_string(recorded.frame) + " " + describe(recorded.event) + "\n";
    }
    text += "end " + std::to_string(recording.frames) + "\n";
    return text;
}

std::optional<InputRecording> parseInputRecording(std::string_view text,
                                                  const std::string& fileName, std::string& error) {
    InputRecording recording;
    ReplayLimits limits;
    std::size_t lineNumber = 0;
    bool ended = false;
    // Captures lineNumber by reference, so a message carries the line reached at the time of the
    // call; returning nullopt lets callers write `return fail(...)`.
    auto fail = [&](const std::string& problem) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
        return std::nullopt;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without '\n' gives npos, clamped to the text's size; `at` then lands one
        // past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            // The header is compared as raw text, before LineReader could drop a '\r', so the CRLF
            // form has to be allowed explicitly.
            if (line != kHeader && line != std::string(kHeader) + "\r") {
                return fail("not an input recording: the first line should be '" +
                            std::string(kHeader) + "'");
            }
            continue;
        }
        LineReader in(line);
        // Blank lines are skipped anywhere after the header, even after 'end', but still count
        // towards the line number.
        if (in.empty()) continue;
        if (ended) return fail("nothing may follow the 'end' line");
        // With no events yet this is 0, so the first event may fall on any frame.
        const std::uint64_t last = recording.events.empty() ? 0 : recording.events.back().frame;
        if (in.peek() == "end") {
            // Takes the word that peek only looked at, so that the next read gets the count.
            in.word("end");
            const auto frames = in.whole<std::uint64_t>("the frame count", 0, kMostRecordedFrames);
            if (!frames) return fail(in.problem());
            // Equal is allowed: after a last event at frame 16, 'end 16' passes and 'end 15' does
            // not.
            if (*frames < last)
                return fail("the run ends before its last event, at frame " + std::to_string(last));
            recording.frames = *frames;
            ended = true;
        } else {
            const auto frame = in.whole<std::uint64_t>("the frame", 0, kMostRecordedFrames);
            if (!frame) return fail(in.problem());
            if (*frame < last) {
                return fail("frame " + std::to_string(*frame) + " follows frame " +
                            std::to_string(last) + ": frames never go down");
            }
            const auto event = readEvent(in);
            if (!event) return fail(in.problem());
            if (const std::string problem = limits.admit(*frame, *event); !problem.empty()) {
                return fail(problem);
            }
            recording.events.push_back({*frame, *event});
        }
        // Covers both branches, so extra words after the frame count are refused as well.
        if (!in.done()) return fail("more than one event on the line");
    }
    if (lineNumber == 0) {
        lineNumber = 1;
        return fail("the file is empty");
    }
    if (!ended) return fail("the recording stops before its 'end' line: it was cut short");
    return recording;
}

bool writeInputRecording(const InputRecording& recording, const std::filesystem::path& file,
                         std::string& error) {
    // Binary mode keeps '\n' as one byte on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << formatInputRecording(recording);
    // Buffered text may reach the disk only on closing, so the stream is tested afterwards; a
    // failed open shows up in the same test.
    out.close();
    if (out) return true;
    error = file.string() + ": the input recording could not be written";
    return false;
}

std::optional<InputRecording> readInputRecording(const std::filesystem::path& file,
                                                 std::string& error) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a missing file, a directory
    // and a failed lookup share one message.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such input recording";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying from an empty file sets the fail state of `text`, not of `in`, so an empty file gets
    // past this test and receives the parser's own message.
    if (!in) {
        error = file.string() + ": the input recording could not be read";
        return std::nullopt;
    }
    return parseInputRecording(text.str(), file.string(), error);
}

InputRecorder::InputRecorder(Input& input, std::function<std::uint64_t()> currentFrame)
    : input_(input), currentFrame_(std::move(currentFrame)) {
    // Stored directly, before the listener is attached, so that a replay sets the screen size
    // ahead of any pointer position.
    recording_.events.push_back({currentFrame_(), ScreenSizeEvent{input.screenSize()}});
    input_.setEventListener([this](const InputEvent& event) {
        recording_.events.push_back({currentFrame_(), event});
    });
}

// The listener holds `this`, so it has to be detached before the recorder goes away.
InputRecorder::~InputRecorder() {
    input_.setEventListener({});
}

// Stamps the frame count on a copy; recording_ keeps its own count at 0 and goes on collecting.
InputRecording InputRecorder::recording() const {
    InputRecording copy = recording_;
    copy.frames = currentFrame_();
    return copy;
}

InputReplay::InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

// With events at frames 12, 13, 13 and 16, pump(13) pushes the first three and leaves next_ at 3.
// Calling it again with the same or a lower frame pushes nothing.
void InputReplay::pump(Input& input, std::uint64_t frame) {
    while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame) {
        input.push(recording_.events[next_++].event);
    }
}

}  // namespace kiln
