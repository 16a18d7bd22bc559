/*
 * Queues input events and turns them, once per beginFrame, into the button, pointer, wheel and
 * touch state that the getters read until the next call. beginFrame clears the old edges, advances
 * the touches, then hands each queued event to the listener and to the matching apply overload.
 * touchRecords_ holds the working state of the touches and touches_ is the copy for readers. The
 * first finger down also drives mouse button 0 through the same apply path.
 */
#include "kiln/input/input.h"

#include <algorithm>

#include "kiln/base/errors.h"

namespace kiln {
namespace {

bool isEnd(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void Input::pushMouseButton(int button, bool down, glm::vec2 position) {
    queue_.emplace_back(MouseButtonEvent{button, down, position});
}

void Input::pushMouseMove(glm::vec2 position) {
    queue_.emplace_back(MouseMoveEvent{position});
}

void Input::pushWheel(glm::vec2 delta) {
    queue_.emplace_back(WheelEvent{delta});
}

void Input::pushKey(Key key, bool down) {
    queue_.emplace_back(KeyEvent{key, down});
}

void Input::pushTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    queue_.emplace_back(TouchEvent{fingerId, phase, position});
}

void Input::setScreenSize(glm::ivec2 pixels) {
    screenSize_ = pixels;
    // This event skips the queue, so beginFrame will not report it and the listener has to hear it
    // here.
    if (listener_) listener_(ScreenSizeEvent{pixels});
}

void Input::releaseAll() {
    queue_.emplace_back(ReleaseAllEvent{});
}

void Input::push(const InputEvent& event) {
    if (const auto* size = std::get_if<ScreenSizeEvent>(&event)) return setScreenSize(size->pixels);
    queue_.push_back(event);
}

void Input::beginFrame() {
    // Only the edges are cleared; held lasts until a release arrives.
    for (ButtonState& state : mouseButtons_) state.down = state.up = false;
    for (ButtonState& state : keys_) state.down = state.up = false;
    scrollDelta_ = glm::vec2(0.0f);

    // Touches that ended were listed for one frame and go now. This must come before the loop
    // below, which turns pending ends into Ended or Canceled: those still have to be seen for a
    // frame.
    std::erase_if(touchRecords_, [](const TouchRecord& r) { return isEnd(r.touch.phase); });
    for (TouchRecord& record : touchRecords_) {
        Touch& touch = record.touch;
        touch.deltaPosition = glm::vec2(0.0f);
        // A touch that began at (10, 10) and ended at (14, 10) within the last frame is now listed
        // as ended, with a delta of (4, 0).
        if (record.pendingEnd) {
            touch.phase = record.pendingEnd->phase;
            touch.deltaPosition = record.pendingEnd->position - touch.position;
            touch.position = record.pendingEnd->position;
            record.pendingEnd.reset();
        } else {
            touch.phase = TouchPhase::Stationary;
        }
    }

    for (const InputEvent& event : queue_) {
        // The listener hears an event before it is applied, so the getters still show the state
        // from before it.
        if (listener_) listener_(event);
        std::visit([this](const auto& e) { apply(e); }, event);
    }
    queue_.clear();
    syncTouchList();
}

void Input::setButton(ButtonState& state, bool down) {
    // A repeated press or release makes no new edge. A press and release in one frame leave held
    // false with both down and up set.
    if (down == state.held) return;
    state.held = down;
    (down ? state.down : state.up) = true;
}

void Input::apply(const MouseButtonEvent& event) {
    // The pointer moves even when the button number is out of range and ignored below.
    mousePosition_ = event.position;
    if (event.button < 0 || event.button >= kMouseButtonCount) return;
    setButton(mouseButtons_[static_cast<std::size_t>(event.button)], event.down);
}

void Input::apply(const MouseMoveEvent& event) {
    mousePosition_ = event.position;
}

void Input::apply(const WheelEvent& event) {
    scrollDelta_ += event.delta;
}

void Input::apply(const KeyEvent& event) {
    auto index = static_cast<std::size_t>(event.key);
    if (index >= kKeyCount) return;
    setButton(keys_[index], event.down);
}

Input::TouchRecord* Input::activeTouch(int fingerId) {
    for (TouchRecord& record : touchRecords_) {
        // Ended and ending records are passed over, so a finger id that taps twice between two
        // frames gets a second record instead of reviving the first.
        if (record.touch.fingerId == fingerId && !isEnd(record.touch.phase) && !record.pendingEnd) {
            return &record;
        }
    }
    return nullptr;
}

void Input::apply(const TouchEvent& event) {
    TouchRecord* record = activeTouch(event.fingerId);
    if (event.phase == TouchPhase::Began && record == nullptr) {
        // Has to be worked out before the push_back, or the new touch would count itself as
        // already down.
        bool first = std::none_of(touchRecords_.begin(), touchRecords_.end(), [](const auto& r) {
            return !isEnd(r.touch.phase) && !r.pendingEnd;
        });
        touchRecords_.push_back(
            {Touch{event.fingerId, event.position, glm::vec2(0.0f), TouchPhase::Began}, {}});
        if (first) {
            primaryFinger_ = event.fingerId;
            // Applied directly, past the queue and the listener: a recording holds just the touch,
            // and playing it back derives the button press again instead of doubling it.
            apply(MouseButtonEvent{0, true, event.position});
        }
        return;
    }
    if (record == nullptr) return;
    if (isEnd(event.phase)) {
        endTouch(*record, event.phase, event.position);
        return;
    }
    if (event.phase == TouchPhase::Stationary) return;
    // Moved, or a repeated Began of a finger that is down: it moved.
    Touch& touch = record->touch;
    // In its first frame a touch keeps phase Began and a zero delta, and only its position
    // follows. Later moves add up: x going from 10 to 12 to 15 in one frame gives a delta of 5.
    if (touch.phase != TouchPhase::Began) {
        touch.deltaPosition += event.position - touch.position;
        touch.phase = TouchPhase::Moved;
    }
    touch.position = event.position;
    if (primaryFinger_ == event.fingerId) mousePosition_ = event.position;
}

void Input::endTouch(TouchRecord& record, TouchPhase phase, glm::vec2 position) {
    Touch& touch = record.touch;
    // Ending the touch at once would overwrite Began before the game sees it, so the end waits for
    // the next beginFrame. The mouse release below does not wait: button 0 shows down and up in
    // the same frame.
    if (touch.phase == TouchPhase::Began) {
        record.pendingEnd = PendingEnd{phase, position};
    } else {
        touch.deltaPosition += position - touch.position;
        touch.position = position;
        touch.phase = phase;
    }
    if (primaryFinger_ == touch.fingerId) {
        primaryFinger_.reset();
        apply(MouseButtonEvent{0, false, position});
    }
}

void Input::apply(const ReleaseAllEvent&) {
    for (TouchRecord& record : touchRecords_) {
        if (!isEnd(record.touch.phase) && !record.pendingEnd) {
            // If this is the primary touch, it also releases button 0, and the setButton loop
            // below then finds that button up and does nothing.
            endTouch(record, TouchPhase::Ended, record.touch.position);
        }
    }
    for (ButtonState& state : mouseButtons_) setButton(state, false);
    for (ButtonState& state : keys_) setButton(state, false);
}

// push and setScreenSize keep this event out of the queue, but std::visit needs an overload for
// each alternative of InputEvent.
void Input::apply(const ScreenSizeEvent& event) {
    screenSize_ = event.pixels;
}

void Input::syncTouchList() {
    // Rebuilt only at the end of beginFrame, so a reference from getTouch should not be kept past
    // the next one.
    touches_.clear();
    for (const TouchRecord& record : touchRecords_) touches_.push_back(record.touch);
}

Input::ButtonState Input::mouseButtonState(int button) const {
    // An unknown button reads as neither held nor changed.
    if (button < 0 || button >= kMouseButtonCount) return {};
    return mouseButtons_[static_cast<std::size_t>(button)];
}

bool Input::getMouseButtonDown(int button) const {
    return mouseButtonState(button).down;
}
bool Input::getMouseButton(int button) const {
    return mouseButtonState(button).held;
}
bool Input::getMouseButtonUp(int button) const {
    return mouseButtonState(button).up;
}

glm::vec2 Input::mousePosition() const {
    return mousePosition_;
}

glm::vec2 Input::mouseScrollDelta() const {
    return scrollDelta_;
}

int Input::touchCount() const {
    return static_cast<int>(touches_.size());
}

const Touch& Input::getTouch(int index) const {
    return kiln::at(touches_, index);
}

const std::vector<Touch>& Input::touches() const {
    return touches_;
}

Input::ButtonState Input::keyState(Key key) const {
    auto index = static_cast<std::size_t>(key);
    return index < kKeyCount ? keys_[index] : ButtonState{};
}

bool Input::getKeyDown(Key key) const {
    return keyState(key).down;
}
bool Input::getKey(Key key) const {
    return keyState(key).held;
}
bool Input::getKeyUp(Key key) const {
    return keyState(key).up;
}

bool Input::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& s) { return s.down; });
}

glm::ivec2 Input::screenSize() const {
    return screenSize_;
}

}  // namespace kiln
