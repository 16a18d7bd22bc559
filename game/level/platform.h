// Platform: puts its own object on the physics layer "Ground", so the ball rolls on it as on the
// track (what the layer meets is the project's collision matrix).
#pragma once

#include "kiln/core/component.h"

class Platform : public kiln::Component {
public:
    void Start() override;
};
