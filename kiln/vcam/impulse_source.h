// ImpulseSource: shakes every camera brain's view for a moment. Each impulse moves the view
// about its place by up to `amplitude` metres, decaying to nothing over `duration` seconds.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

namespace kiln {

class ImpulseSource : public Component {
public:
    static void describe(TypeBuilder<ImpulseSource>& type);

    float amplitude = 0.3f;   // metres
    float frequency = 25.0f;  // shakes per second
    float duration = 0.4f;    // seconds

    // One impulse with the designer's settings, `force` times as strong.
    void generateImpulse(float force = 1.0f);
    void generateImpulseDefault() { generateImpulse(1.0f); }
};

}  // namespace kiln
