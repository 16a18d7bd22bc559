// ReleasedBallsTarget: what the end section's cameras follow, the coloured balls let out at the
// finish. From the moment the glass ball breaks open, this node eases towards the balls still
// rolling (of those the gumball machine has not taken yet, the one 80 % of the way along their
// spread towards the machine), never backing up the way, so that the focus cameras framing it go
// with the balls into each glass panel and on into the machine; once every ball is in, or none is
// left rolling, it settles on the machine's inside. A level start sends it back to waiting.
//
// Scene set-up: on an empty node of the level; the level's focus cameras follow it, each with a
// FramingBody choosing its distance and angle.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"

class GumballMachine;
class InsideBallHandler;

class ReleasedBallsTarget : public kiln::Component {
public:
    ReleasedBallsTarget();

    static void describe(kiln::TypeBuilder<ReleasedBallsTarget>& type);

    // Where the released balls are going.
    kiln::Ref<GumballMachine> machine;
    // The share of the way to the balls' middle covered in a second.
    float followRate = 3.0f;

    bool IsFollowing() const { return m_following; }

    // After every update, before the camera brain places the cameras.
    void LateUpdate() override;

private:
    void OnBreakBall(glm::vec3 p_ballsInitPos);
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    // Where the camera should look now: the lead of the balls still rolling, or the machine.
    glm::vec3 Aim() const;
    // How far `p_point` lies along the way from the break to the machine.
    float Along(glm::vec3 p_point) const;

    kiln::Ref<InsideBallHandler> m_balls;
    // Where the balls left the glass ball, and the level way from there to the machine.
    glm::vec3 m_start{0.0f};
    glm::vec3 m_way{0.0f, 0.0f, 1.0f};
    bool m_following = false;

    kiln::Subscriptions m_subscriptions;
};
