#include "game/ball/destructible_ball.h"

#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace {
constexpr float kCrackShownSeconds = 0.15f;
}  // namespace

void DestructibleBall::describe(kiln::TypeBuilder<DestructibleBall>& type) {
    type.field("goCrack", &DestructibleBall::goCrack)
        .method("HideCrack", &DestructibleBall::HideCrack);
}

void DestructibleBall::OnEnable() {
    invoke("HideCrack", kCrackShownSeconds);
}

// Shown again while the copy is hidden, ready for the next shatter.
void DestructibleBall::OnDisable() {
    goCrack->setActive(true);
}

void DestructibleBall::HideCrack() {
    goCrack->setActive(false);
}
