// GateIgnoreChecker: closes a group of gates set side by side as alternatives, so that the group
// counts once on every way through it. A gate of the group that the ball uses retires the rest
// at once; placed behind the group, the checker's own trigger volume meets the ball after it has
// passed, by a gate or beside them, and retires every gate still ready. It keeps no state: a
// later entry finds nothing left to retire.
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

    // Retires every gate of the group still ready; the one used keeps its own shrink.
    void RetireUnusedGates();

    void OnTriggerEnter(kiln::Collider& other) override;
};
