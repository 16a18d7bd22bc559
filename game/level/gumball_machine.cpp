#include "game/level/gumball_machine.h"

#include <algorithm>

#include "game/ball/colorful_ball.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/tween/tween.h"

namespace {
// How far, along each axis, a parked ball may lie from the centre inside.
constexpr float kParkingSpread = 2.0f;
// Each of the two moves of a ball on its way in.
constexpr float kMoveSeconds = 0.5f;
// The scale of a parked ball under the machine's ball parent.
constexpr float kParkedScale = 0.35f;
// The quiet time after the latest arrival at which the machine is done.
constexpr float kDoneAfterSeconds = 1.0f;
}  // namespace

void GumballMachine::describe(kiln::TypeBuilder<GumballMachine>& type) {
    type.field("ballsParent", &GumballMachine::ballsParent)
        .field("trEntry", &GumballMachine::trEntry)
        .field("trInside", &GumballMachine::trInside);
}

void GumballMachine::OnTriggerEnter(kiln::Collider& other) {
    ColorfulBall* ball = other.gameObject().getComponent<ColorfulBall>();
    if (!ball) return;
    const bool known =
        std::any_of(allBallsToSuck.begin(), allBallsToSuck.end(),
                    [ball](const kiln::Ref<ColorfulBall>& taken) { return taken.get() == ball; });
    if (known) return;
    m_startSucking = !m_isDone;
    p_timer = 0.0f;
    ball->DisablePhysics();
    allBallsToSuck.emplace_back(ball);
    Park(*ball);
}

void GumballMachine::Park(ColorfulBall& p_ball) {
    kiln::Random& random = engine().random();
    // Drawn in the order x, y, z, each with both ends included.
    const float x = random.range(-kParkingSpread, kParkingSpread);
    const float y = random.range(-kParkingSpread, kParkingSpread);
    const float z = random.range(-kParkingSpread, kParkingSpread);
    const glm::vec3 parking = trInside->position() + glm::vec3(x, y, z);
    const glm::vec3 mouth = trEntry->position();
    const kiln::Ref<ColorfulBall> ball(&p_ball);
    const kiln::Ref<kiln::SceneNode> parent = ballsParent;
    kiln::tween::move(p_ball.node(), mouth, kMoveSeconds).setOnComplete([ball, parent, parking] {
        ColorfulBall* moving = ball.get();
        if (!moving) return;
        kiln::tween::move(moving->node(), parking, kMoveSeconds).setOnComplete([ball, parent] {
            ColorfulBall* arrived = ball.get();
            if (!arrived) return;
            arrived->node().setParent(&*parent, true);
            arrived->node().setLocalScale(glm::vec3(kParkedScale));
            arrived->StayInsideGumballMachine();
            arrived->StopRolling();
            onBallParked.raise();
        });
    });
}

void GumballMachine::Update() {
    if (!m_startSucking) return;
    if (p_timer >= kDoneAfterSeconds) {
        m_startSucking = false;
        m_isDone = true;
        onDone.raise();
    }
    p_timer += engine().time().deltaTime;
}
