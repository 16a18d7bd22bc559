#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "app/autopilot/route_planner.h"
#include "game/ball/gesture_controller.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/ui/ingame/ingame_ui_controller.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "kiln/base/errors.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/input/input.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"
#include "kiln/ui/ui_system.h"
#include "kiln/vcam/virtual_camera.h"

namespace {

// A person takes in a new screen before tapping: the main menu once the fade has gone, the
// result once its panel has settled; and a tap that did nothing is tried again after a while.
// Nobody starts two tries at the same instant: each start waits a few frames more or less than
// the one before, so that a retried level does not roll the same run again to the frame.
constexpr int kMenuPause = 45;
constexpr int kStartHesitation = 12;  // frames, at most
constexpr int kResultPause = 40;
constexpr int kTapAgainAfter = 90;

constexpr int kPlanEvery = 8;  // frames
constexpr int kMaxShift = 1;   // columns from one row to the next
constexpr float kShiftCost = 0.3f;
// The ball's speed along the road, and how far ahead it aims for that.
constexpr float kCruise = 13.0f;   // m/s
constexpr float kAimTime = 0.45f;  // seconds ahead
constexpr float kNearestAim = 3.0f;
constexpr float kFarthestAim = 8.0f;
// The aim comes nearer where the route turns before it: the ball keeps within this many columns
// of the route on its way to the aim, and so goes through the gate the route goes through.
constexpr int kAimSlack = 1;
// Velocity errors below this are left alone; a single swipe step corrects at most kMostChange.
constexpr float kDeadband = 0.4f;  // m/s
constexpr float kMostChange = 1.5f;
// How far from the screen's middle, as a share of the screen, a swipe's finger goes down.
constexpr float kFingerReach = 0.38f;
// A finger that has not moved for this long is lifted.
constexpr int kLiftAfter = 30;

glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

bool readsContinue(const kiln::ui::Button& button) {
    for (const kiln::ui::Text* text :
         button.gameObject().getComponentsInChildren<kiln::ui::Text>()) {
        std::string upper = text->text();
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (upper == "CONTINUE") return true;
    }
    return false;
}

// Whether a screen shows; a screen not made yet (its display still missing) does not.
bool showing(const Vantorel::MVCUIController* screen) {
    try {
        return screen && screen->IsShowing();
    } catch (const kiln::MissingReference&) {
        return false;
    }
}

// The component of type T in the loaded scenes, looked for again while there is none.
template <class T>
T* seen(kiln::Engine& engine, kiln::Ref<T>& ref) {
    if (!ref.get()) ref = kiln::Ref<T>(engine.findObjectOfType<T>());
    return ref.get();
}

}  // namespace

using autopilot::planRoute;
using autopilot::RoadView;

Autopilot::Autopilot(kiln::Engine& engine, autopilot::GateStrategy gateStrategy)
    : engine_(engine), road_(gateStrategy) {}

void Autopilot::pump(kiln::Input& input, std::uint64_t frame) {
    (void)frame;  // the autopilot reacts to what it sees, not to a timetable
    // A scene wired wrongly must not stop the game: the autopilot says so once and sits this
    // frame out.
    try {
        play(input);
    } catch (const std::exception& error) {
        if (!reportedFault_) kiln::log::error(std::string("Autopilot: ") + error.what());
        reportedFault_ = true;
    }
}

void Autopilot::play(kiln::Input& input) {
    ++framesSinceTap_;
    glm::vec2 continueAt(0.0f);
    const Screen now = whatIsShowing(continueAt);
    OrbelController* ball = ball_.get();
    if (now != screen_) {
        screen_ = now;
        framesOnScreen_ = 0;
        planned_ = false;
    } else {
        ++framesOnScreen_;
    }
    // A tap is down for one frame.
    if (finger_.down() && framesSinceTap_ == 1) {
        finger_.lift(input);
        return;
    }
    switch (now) {
        case Screen::Result:
            finger_.lift(input);
            if (framesOnScreen_ >= kResultPause && framesSinceTap_ > kTapAgainAfter) {
                kiln::log::info("Autopilot: CONTINUE");
                finger_.tap(input, continueAt);
                framesSinceTap_ = 0;
            }
            break;
        case Screen::MainMenu:
            finger_.lift(input);
            // The ball waits at the start facing down the track.
            if (const kiln::SceneNode* rig = ball->node().parent())
                road_.setHeading(rig->forward());
            if (framesOnScreen_ >= kMenuPause + (starts_ * 7) % kStartHesitation &&
                framesSinceTap_ > kTapAgainAfter) {
                if (const std::optional<glm::vec2> ground = openGround({0.5f, 0.35f})) {
                    kiln::log::info("Autopilot: tap to play");
                    finger_.tap(input, *ground);
                    framesSinceTap_ = 0;
                    ++starts_;
                }
            }
            break;
        case Screen::Rolling:
            steer(input, *ball);
            break;
        case Screen::Other:
            finger_.lift(input);
            break;
    }
}

Autopilot::Screen Autopilot::whatIsShowing(glm::vec2& continueAt) {
    const auto* result = seen(engine_, result_);
    if (showing(result)) {
        const std::optional<glm::vec2> button = continueButton();
        if (!button) return Screen::Other;
        continueAt = *button;
        return Screen::Result;
    }
    if (!seen(engine_, ball_)) return Screen::Other;
    const auto* menu = seen(engine_, menu_);
    if (showing(menu)) return Screen::MainMenu;
    const auto* hud = seen(engine_, hud_);
    if (showing(hud)) return Screen::Rolling;
    return Screen::Other;
}

std::optional<glm::vec2> Autopilot::continueButton() const {
    const kiln::ui::UiSystem* ui = engine_.system<kiln::ui::UiSystem>();
    if (!ui) return std::nullopt;
    for (kiln::ui::Button* button : engine_.findObjectsOfType<kiln::ui::Button>()) {
        if (!button->gameObject().activeInHierarchy() || !button->isInteractable() ||
            !readsContinue(*button)) {
            continue;
        }
        const auto* rect = button->gameObject().getComponent<kiln::ui::RectNode>();
        if (!rect) continue;
        const glm::vec4 area = rect->screenRect();
        const glm::vec2 middle(area.x + area.z * 0.5f, area.y + area.w * 0.5f);
        // Only a button that is on top where it is drawn can be tapped.
        if (area.z > 0.0f && area.w > 0.0f && ui->buttonShownAt(middle) == button) return middle;
    }
    return std::nullopt;
}

std::optional<glm::vec2> Autopilot::openGround(glm::vec2 preferred) const {
    const kiln::ui::UiSystem* ui = engine_.system<kiln::ui::UiSystem>();
    if (!ui) return std::nullopt;
    const glm::vec2 screen = ui->screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;
    // Where asked first, then the lower middle of the screen, where a thumb rests.
    for (const glm::vec2 share :
         {preferred, glm::vec2(0.5f, 0.35f), glm::vec2(0.5f, 0.5f), glm::vec2(0.3f, 0.35f),
          glm::vec2(0.7f, 0.35f), glm::vec2(0.5f, 0.2f), glm::vec2(0.5f, 0.65f)}) {
        const glm::vec2 point = screen * share;
        if (ui->graphicsShownAt(point).empty()) return point;
    }
    return std::nullopt;
}

void Autopilot::steer(kiln::Input& input, OrbelController& ball) {
    const std::uint64_t frame = engine_.time().frameCount;
    if (!planned_ || frame >= lastPlanFrame_ + kPlanEvery) {
        road_.look(engine_, ball);
        route_ = planRoute(road_.grid(), RoadView::kMiddleCol, kMaxShift, kShiftCost);
        lastPlanFrame_ = frame;
        planned_ = true;
    }
    const glm::vec3 at = ball.node().position();
    const glm::vec3 velocity = flat(ball.RigidBody().velocity());
    const float aimAhead = std::clamp(glm::length(velocity) * kAimTime, kNearestAim, kFarthestAim);
    const int aimRow = autopilot::straightAimRow(
        route_,
        std::clamp(static_cast<int>(std::lround(aimAhead / RoadView::kRowStep)), 1,
                   RoadView::kRows - 1),
        kAimSlack);
    const glm::vec3 aim = road_.cellPoint(aimRow, route_[static_cast<std::size_t>(aimRow)]);
    glm::vec3 toAim = flat(aim - at);
    toAim = glm::length(toAim) > 1e-3f ? glm::normalize(toAim) : road_.heading();

    glm::vec3 change = toAim * kCruise - velocity;
    const float size = glm::length(change);
    const Swipes swipes = swipeUnits();
    std::optional<glm::vec2> drag =
        size < kDeadband ? std::nullopt : dragFor(change * std::min(1.0f, kMostChange / size));
    const float longest = drag ? std::max(std::abs(drag->x), std::abs(drag->y)) : 0.0f;
    if (!drag || longest <= 0.0f || !swipes.scale) {
        finger_.rest();
        if (finger_.stillFrames() > kLiftAfter) finger_.lift(input);
        return;
    }
    // Too short a move makes no step. Its sideways part is what lines the ball up, so it stays
    // as it is, and the move is drawn out along the screen's height instead: a little more speed
    // on (or off) the way the ball already wants, which the velocity limit and the next steps
    // take back, rather than a coarser sideways nudge.
    if (longest < swipes.threshold) drag->y = (drag->y > 0.0f ? 1.0f : -1.0f) * swipes.threshold;
    // A finger put down for a swipe goes down on the far side of the screen from where the swipe
    // heads, so that the swipe has the screen's room.
    const glm::vec2 heading = glm::normalize(*drag);
    const std::optional<glm::vec2> home =
        openGround(glm::clamp(glm::vec2(0.5f) - heading * kFingerReach, 0.12f, 0.88f));
    const kiln::ui::UiSystem* ui = engine_.system<kiln::ui::UiSystem>();
    if (!home || !ui) return;
    finger_.drag(input, *drag * *swipes.scale, *home, ui->screenSize());
}

Autopilot::Swipes Autopilot::swipeUnits() const {
    const Orbel::GestureController* gestures = engine_.findObjectOfType<Orbel::GestureController>();
    const kiln::ui::UiSystem* ui = engine_.system<kiln::ui::UiSystem>();
    if (!gestures || !ui) return {};
    const kiln::ui::CanvasScaler* scaler = gestures->referenceScaler.get();
    return {gestures->threshold, scaler ? scaler->scaleFactorFor(ui->screenSize()) : 1.0f};
}

std::optional<glm::vec2> Autopilot::dragFor(glm::vec3 change) const {
    const CameraManager* cameras = CameraManager::Instance.get();
    const kiln::VirtualCamera* camera = cameras ? cameras->ActiveCam() : nullptr;
    if (!camera) return std::nullopt;
    const kiln::SceneNode& view = camera->node();
    const glm::vec3 right = view.right();
    const glm::vec3 forward = view.forward();
    const glm::vec3 up = view.up();
    const float dt = engine_.time().fixedDeltaTime;
    // A pointer move of (px, py) reference pixels makes the swipe step dt·px along the camera's
    // right, dt·py along its forward, and -1 along its up; the horizontal part is what moves the
    // ball.
    const float det = right.x * forward.z - forward.x * right.z;
    if (std::abs(det) < 1e-3f || dt <= 0.0f) return std::nullopt;
    const glm::vec3 wanted = change + flat(up);
    const float alongRight = (wanted.x * forward.z - forward.x * wanted.z) / det;
    const float alongForward = (right.x * wanted.z - wanted.x * right.z) / det;
    return glm::vec2(alongRight, alongForward) / dt;
}
