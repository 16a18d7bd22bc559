// The input state the game reads during a frame. A backend (SDL, a script, a test) pushes events
// as they arrive; beginFrame, step 1 of the engine's frame, applies them in order, so that the
// state stays the same for the whole frame. Positions are screen pixels, origin bottom-left.
// Not thread-safe: push and read on the engine's thread.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "kiln/input/input_event.h"
#include "kiln/input/key.h"

namespace kiln {

struct Touch {
    int fingerId;
    glm::vec2 position;
    glm::vec2 deltaPosition;  // movement since the last frame; zero in the Began frame
    TouchPhase phase;
};

class Input {
public:
    static constexpr int kMouseButtonCount = 5;  // 0 left, 1 right, 2 middle, 3 and 4 the side ones

    // Backend side: queued until the next beginFrame.
    // Buttons outside 0..kMouseButtonCount-1 are ignored. Also moves the pointer to `position`.
    void pushMouseButton(int button, bool down, glm::vec2 position);
    void pushMouseMove(glm::vec2 position);
    void pushWheel(glm::vec2 delta);
    void pushKey(Key key, bool down);
    // `phase` is Began, Moved, Ended or Canceled (Stationary is ignored). Moved, Ended and
    // Canceled of a finger that is not down are ignored.
    void pushTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    // Takes effect at once.
    void setScreenSize(glm::ivec2 pixels);
    // Focus lost: at the next beginFrame, after the events queued before it, every held button
    // and key goes up and every touch ends (phase Ended).
    void releaseAll();
    // Any of the above as one event (a recorded input played back).
    void push(const InputEvent& event);
    // Step 1 of the frame: clears the last frame's edges and applies the queued events in order.
    void beginFrame();
    // Hears every event as it takes effect: the queued ones as beginFrame applies them, a screen
    // size at once. What it hears, pushed again at the same frames, gives the same input state (an
    // input recording). One listener; an empty function removes it.
    void setEventListener(std::function<void(const InputEvent&)> listener) {
        listener_ = std::move(listener);
    }

    // Game side. A press and a release within one frame give both Down and Up in that frame.
    bool getMouseButtonDown(int button) const;  // went down this frame
    bool getMouseButton(int button) const;      // held (also in the Down frame)
    bool getMouseButtonUp(int button) const;    // went up this frame
    // Persists between frames. The first touch moves it too.
    glm::vec2 mousePosition() const;
    glm::vec2 mouseScrollDelta() const;  // summed over the frame's events

    // Touches of this frame, in the order they began. A touch is Began in its first frame,
    // then Moved (with its delta) or Stationary; it is listed once more with Ended or Canceled,
    // then gone. A touch that begins and ends between two frames is listed as Began, and as
    // Ended in the frame after, so that every touch is seen beginning. The first touch (one
    // that begins while no other is down) is also the primary pointer: mouse button 0 and the
    // mouse position follow it until it ends; later fingers do not.
    int touchCount() const;
    // Throws kiln::IndexOutOfRange when `index` is outside 0..touchCount()-1.
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const;

    bool getKeyDown(Key key) const;
    bool getKey(Key key) const;
    bool getKeyUp(Key key) const;
    // Some keyboard key went down this frame (mouse buttons do not count).
    bool anyKeyDown() const;

    glm::ivec2 screenSize() const;

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct PendingEnd {
        TouchPhase phase;
        glm::vec2 position;
    };
    struct TouchRecord {
        Touch touch;
        // An end that arrived in the touch's Began frame, shown in the frame after.
        std::optional<PendingEnd> pendingEnd;
    };

    void apply(const MouseButtonEvent& event);
    void apply(const MouseMoveEvent& event);
    void apply(const WheelEvent& event);
    void apply(const KeyEvent& event);
    void apply(const TouchEvent& event);
    void apply(const ReleaseAllEvent& event);
    void apply(const ScreenSizeEvent& event);
    void setButton(ButtonState& state, bool down);
    ButtonState mouseButtonState(int button) const;
    ButtonState keyState(Key key) const;
    TouchRecord* activeTouch(int fingerId);
    void endTouch(TouchRecord& record, TouchPhase phase, glm::vec2 position);
    void syncTouchList();

    std::vector<InputEvent> queue_;
    std::function<void(const InputEvent&)> listener_;
    std::array<ButtonState, kMouseButtonCount> mouseButtons_{};
    std::array<ButtonState, kKeyCount> keys_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 scrollDelta_{0.0f};
    glm::ivec2 screenSize_{0};
    std::vector<TouchRecord> touchRecords_;
    std::vector<Touch> touches_;  // the game's view of touchRecords_
    std::optional<int> primaryFinger_;
};

}  // namespace kiln
