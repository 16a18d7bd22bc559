/*
 * Scrolls a content rectangle within a viewport by drag, fling and wheel. Each Update samples at
 * most one pointer, which may catch, drag or release the list; while one is tracked, the wheel and
 * the fling wait. Movement goes through scrollBy, which clamps the offset and stops the fling at
 * an end. The offset has no field of its own: it is the content's anchored y, so a move of that
 * node from outside counts as scrolling.
 */
#include "kiln/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/input/input.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/ui_system.h"

namespace kiln::ui {
namespace {

// Below this speed (units per second) a fling has stopped.
constexpr float kRestingSpeed = 1.0f;

}  // namespace

void ScrollRect::describe(TypeBuilder<ScrollRect>& type) {
    type.field("content", &ScrollRect::content_)
        .field("decelerationRate", &ScrollRect::decelerationRate_)
        .field("wheelStep", &ScrollRect::wheelStep_)
        .field("dragThreshold", &ScrollRect::dragThreshold_);
}

float ScrollRect::scrollOffset() const {
    const RectNode* list = content_.get();
    return list ? list->anchoredPosition().y : 0.0f;
}

float ScrollRect::maxScrollOffset() const {
    const RectNode* viewport = gameObject().getComponent<RectNode>();
    const RectNode* list = content_.get();
    if (!viewport || !list) return 0.0f;
    // Content of 900 units in a viewport of 600 can scroll by 300. The floor of 0 also keeps the
    // bounds in order for std::clamp in scrollBy.
    return std::max(0.0f, list->size().y - viewport->size().y);
}

void ScrollRect::setScrollOffset(float offset) {
    // Needed here because scrollBy stops the fling only when it has to clamp.
    velocity_ = 0.0f;
    scrollBy(offset - scrollOffset());
}

void ScrollRect::scrollBy(float units) {
    RectNode* list = content_.get();
    if (!list) return;
    const float wanted = scrollOffset() + units;
    const float clamped = std::clamp(wanted, 0.0f, maxScrollOffset());
    // An end stops the fling there.
    if (clamped != wanted) velocity_ = 0.0f;
    list->setAnchoredPosition({list->anchoredPosition().x, clamped});
}

float ScrollRect::pixelsPerUnit() const {
    const RectNode* viewport = gameObject().getComponent<RectNode>();
    if (!viewport || viewport->size().y <= 0.0f) return 1.0f;
    // A viewport 600 units high that covers 1200 pixels gives 2. The fallbacks to 1 keep the
    // division in followPointer valid before the first layout.
    const float pixels = viewport->screenRect().w / viewport->size().y;
    return pixels > 0.0f ? pixels : 1.0f;
}

bool ScrollRect::isOverViewport(glm::vec2 screenPoint) const {
    const RectNode* viewport = gameObject().getComponent<RectNode>();
    if (!viewport || !rectContains(viewport->screenRect(), screenPoint)) return false;
    // Whatever is drawn over the list (a dialog, a close button) keeps the press for itself.
    const std::vector<Graphic*> hits = UiSystem::of(gameObject().engine()).raycast(screenPoint);
    if (hits.empty()) return false;
    // Only the front hit counts. It may be the viewport's own graphic or one at any depth below
    // it, hence the walk up the parents.
    for (const SceneNode* at = &hits.front()->node(); at; at = at->parent()) {
        if (at == &node()) return true;
    }
    return false;
}

std::optional<ScrollRect::PointerSample> ScrollRect::samplePointer() const {
    const Input& input = gameObject().engine().input();
    if (!input.touches().empty()) {
        for (const Touch& touch : input.touches()) {
            const bool began = touch.phase == TouchPhase::Began;
            // With a finger tracked, other fingers are ignored; with none, only one that began
            // this frame is taken, so a finger already down elsewhere cannot slide in and grab the
            // list.
            if (pointer_ ? touch.fingerId != *pointer_ : !began) continue;
            const bool ended =
                touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            return PointerSample{touch.fingerId, touch.position, began, ended};
        }
        return std::nullopt;
    }
    const bool began = input.getMouseButtonDown(0);
    // A button that is not held also counts as ended, so a drag finishes even if the frame of the
    // release was missed.
    const bool ended = input.getMouseButtonUp(0) || !input.getMouseButton(0);
    if (!pointer_ && !began) return std::nullopt;
    if (pointer_ && *pointer_ != UiSystem::kMousePointer) {
        // The tracked finger is gone without an end: the drag ends where it was.
        return PointerSample{*pointer_, lastPosition_, false, true};
    }
    return PointerSample{UiSystem::kMousePointer, input.mousePosition(), began, ended};
}

void ScrollRect::followPointer(const PointerSample& pointer, float deltaTime) {
    if (!pointer_) {
        if (!pointer.began || !isOverViewport(pointer.position)) return;
        pointer_ = pointer.id;
        pressPosition_ = pointer.position;
        lastPosition_ = pointer.position;
        dragging_ = false;
        velocity_ = 0.0f;  // a touch catches a flying list
        // Press and release can fall in one frame; the pointer must not stay tracked after that.
        if (pointer.ended) pointer_.reset();
        return;
    }
    UiSystem& ui = UiSystem::of(gameObject().engine());
    // Measured from the press, not from the last frame, so a slow drag gets there too. At a
    // threshold of 12, a move of exactly 12 pixels is still a press.
    if (!dragging_ && std::abs(pointer.position.y - pressPosition_.y) > dragThreshold_) {
        dragging_ = true;
        ui.cancelPress(pointer.id);
    }
    if (dragging_) {
        // From the press on, so that the list stays under the finger. Screen y grows upwards
        // and the list's offset downwards: dragging up scrolls down.
        const float units = (pointer.position.y - lastPosition_.y) / pixelsPerUnit();
        scrollBy(units);
        // Averages with the earlier speed to smooth out jitter. From rest, 10 units in 0.02 s (500
        // per second) gives 250, and the same again 375. A frame without movement halves the
        // speed, so holding still before letting go weakens the fling.
        if (deltaTime > 0.0f) velocity_ = 0.5f * velocity_ + 0.5f * units / deltaTime;
        lastPosition_ = pointer.position;
    }
    if (pointer.ended) {
        // A drag keeps its speed on release, and Update starts the fling in the same frame because
        // the pointer is cleared by then.
        if (dragging_)
            ui.cancelPress(pointer.id);
        else
            velocity_ = 0.0f;
        pointer_.reset();
        dragging_ = false;
    }
}

void ScrollRect::Update() {
    // Unscaled time, so slowing or pausing the game's time does not slow the list.
    const float deltaTime = gameObject().engine().time().unscaledDeltaTime;
    if (std::optional<PointerSample> pointer = samplePointer()) followPointer(*pointer, deltaTime);
    if (pointer_) return;

    const Input& input = gameObject().engine().input();
    const float wheel = input.mouseScrollDelta().y;
    if (wheel != 0.0f && isOverViewport(input.mousePosition())) {
        // A notch away from the user (positive) moves up the list.
        velocity_ = 0.0f;
        scrollBy(-wheel * wheelStep_);
    }
    if (std::abs(velocity_) < kRestingSpeed) {
        velocity_ = 0.0f;
        return;
    }
    scrollBy(velocity_ * deltaTime);
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
    // 1000 units per second falls to 135. A rate of 1 never slows the list.
    velocity_ *= std::pow(std::clamp(decelerationRate_, 0.0f, 1.0f), deltaTime);
}

// Forgets the pointer and the fling so that neither resumes when the component is enabled again;
// the list stays where it was.
void ScrollRect::OnDisable() {
    pointer_.reset();
    dragging_ = false;
    velocity_ = 0.0f;
}

}  // namespace kiln::ui
