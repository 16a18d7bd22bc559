// GumballMachine: the machine at the end of a level that takes in the released coloured balls.
// Each ball that reaches its trigger volume is drawn to the mouth, then to a place of its own
// inside, shrunk and parked; a second after the latest arrival the machine announces that it is
// done, which wins the level. It announces it once: a ball that comes later is parked the same
// way, but the level has had its result.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class ColorfulBall;

class GumballMachine : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<GumballMachine>& type);

    // Raised once a second has passed since the last coloured ball entered the machine: the
    // level is won. Raised once per machine.
    static inline kiln::Event<> onDone;
    // Raised as each coloured ball comes to rest inside (the plop).
    static inline kiln::Event<> onBallParked;
    // The parked balls become its children.
    kiln::Ref<kiln::SceneNode> ballsParent;
    // The machine's mouth, the first point of each ball's way in.
    kiln::Ref<kiln::SceneNode> trEntry;
    // The centre of the space inside, around which the balls are parked.
    kiln::Ref<kiln::SceneNode> trInside;
    // Every ball taken in, in order of arrival; a ball is taken in once.
    std::vector<kiln::Ref<ColorfulBall>> allBallsToSuck;

    void OnTriggerEnter(kiln::Collider& other) override;
    void Update() override;

private:
    void Park(ColorfulBall& p_ball);

    bool m_startSucking = false;
    bool m_isDone = false;
    // Seconds since the latest arrival.
    float p_timer = 0.0f;
};
