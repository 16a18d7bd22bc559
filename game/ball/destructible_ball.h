// DestructibleBall: sits on the glass ball's pre-broken copy and flashes the crack overlay for the
// first moment after the copy is shown, so that the shatter reads as a crack bursting.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class DestructibleBall : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<DestructibleBall>& type);

    // The crack overlay shown at the moment of shattering.
    kiln::Ref<kiln::SceneObject> goCrack;

    void OnEnable() override;
    void OnDisable() override;

private:
    void HideCrack();
};
