// Autopilot: plays Orbel through the same input a person uses, reading only what a person sees.
// On the main menu it taps open ground to start; while the ball rolls it looks at the road ahead
// (RoadView), plans a line across it (planRoute) and steers along it with one finger; on the
// post-game screen it taps CONTINUE, after a win as after a loss. Install it as the engine's
// input pump:
//
//     Autopilot pilot(engine);
//     engine.setInputPump([&](kiln::Input& input, std::uint64_t frame) { pilot.pump(input, frame);
//     });
//
// It keeps no clock of its own, so under the engine's deterministic mode a run is the same every
// time. Main thread only, like the engine.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "app/autopilot/finger.h"
#include "app/autopilot/gate_choice.h"
#include "app/autopilot/road_view.h"
#include "kiln/core/ref.h"

class OrbelController;

namespace Vantorel {
class IngameUIController;
class MainMenuUIController;
class PostGameUIController;
}  // namespace Vantorel

namespace kiln {
class Engine;
class Input;
}  // namespace kiln

class Autopilot {
public:
    // `gateStrategy` picks the gate of each row: the best one, as a good player does, unless a
    // run sets out to show what a wrong choice costs.
    explicit Autopilot(kiln::Engine& engine,
                       autopilot::GateStrategy gateStrategy = autopilot::GateStrategy::Best);

    // Looks at the screen as the last frame left it and pushes this frame's input. Looking
    // changes nothing in the game: a run it recorded replays to the same end.
    void pump(kiln::Input& input, std::uint64_t frame);

private:
    enum class Screen { Other, MainMenu, Rolling, Result };

    void play(kiln::Input& input);
    Screen whatIsShowing(glm::vec2& continueAt);
    // The post-game screen's CONTINUE button, where a tap reaches it.
    std::optional<glm::vec2> continueButton() const;
    // A point on the screen with no UI over it, to tap or to put the finger down on: at
    // `preferred` (shares of the screen's width and height) if that is open.
    std::optional<glm::vec2> openGround(glm::vec2 preferred) const;
    void steer(kiln::Input& input, OrbelController& ball);
    // The pointer movement, in the swipe's reference pixels, whose swipe step changes the ball's
    // velocity by `change` (world, horizontal), seen through the active camera.
    std::optional<glm::vec2> dragFor(glm::vec3 change) const;
    // How the game measures a swipe: its least step in reference pixels, and screen pixels per
    // reference pixel (none while the game's swipe input is not found).
    struct Swipes {
        float threshold = 0.0f;
        std::optional<float> scale;
    };
    Swipes swipeUnits() const;

    kiln::Engine& engine_;
    // The screens of the main scene, and the ball of the level in play, found when first seen.
    kiln::Ref<Vantorel::MainMenuUIController> menu_;
    kiln::Ref<Vantorel::IngameUIController> hud_;
    kiln::Ref<Vantorel::PostGameUIController> result_;
    kiln::Ref<OrbelController> ball_;
    autopilot::Finger finger_;
    autopilot::RoadView road_;
    std::vector<int> route_;
    Screen screen_ = Screen::Other;
    int framesOnScreen_ = 0;     // frames since the screen last changed
    int framesSinceTap_ = 1000;  // frames since the last tap went down
    int starts_ = 0;             // start taps so far
    std::uint64_t lastPlanFrame_ = 0;
    bool planned_ = false;
    bool reportedFault_ = false;
};
