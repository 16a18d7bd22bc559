// GateIgnoreChecker: closes a group of gates set side by side as alternatives. Placed behind the
// group, its own trigger volume meets the ball after it has passed one of the gates; it then
// retires every gate of the group still ready, so that the group counts once. It keeps no state:
// a later entry finds nothing left to retire.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class Gate;

class GateIgnoreChecker : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<GateIgnoreChecker>& type);

    // The gates of the group.
    std::vector<kiln::Ref<Gate>> gates;

    void OnTriggerEnter(kiln::Collider& other) override;
};
