// BallGrounder: tells the ball controller whether a ramp lies below the glass ball. Its node moves
// with the ball; every frame it casts a ray from there straight down against the layer "Ramp".
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class BallGrounder : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<BallGrounder>& type);

    // How far below the node a ramp still counts, in world units.
    float lengthRaycast = 1.0f;

    // Whether the latest ray met a ramp. The controller reads it every physics step, so it sees
    // the value of the latest frame.
    bool IsRampBelow() const { return m_isRampBelow; }

    void Update() override;

private:
    bool m_isRampBelow = false;
};
