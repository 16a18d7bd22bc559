// FinishLine: the end of the track, where the glass ball breaks open and sets its coloured balls
// free, or loses the level when it carries none. Its trigger volume lies across the track; it is
// live from the first level-loaded event after it was enabled.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

class FinishLine : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<FinishLine>& type);
    FinishLine();

    // The glass ball arrived with coloured balls (raised right after the ball breaks open).
    static inline kiln::Event<> onReachedFinishLine;
    // The glass ball arrived without coloured balls: the level is lost.
    static inline kiln::Event<> onReachedFinishLineEmpty;
    // Where the coloured balls are let out when the glass ball breaks for the win.
    kiln::Ref<kiln::SceneNode> trBallTargetInitPos;

    void OnTriggerEnter(kiln::Collider& other) override;

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);

    bool m_gameHasStarted = false;
    kiln::Subscriptions m_subscriptions;
};
