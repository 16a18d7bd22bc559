// BackKeyButton: marks the button that the phone's back key (Escape on a desktop) presses while
// its screen shows — a screen's close button, the pause screen's resume. The key goes to the
// marked button drawn on top, as a tap would, so backing out of a screen does exactly what its
// button does (sound, camera, listeners).
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class BackKeyButton : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<BackKeyButton>& type);

    // Clicks the button of the topmost marked object that is active in `p_engine`'s loaded scenes.
    // Returns
    // whether some screen took the key (also when its button is not interactable just then, so
    // that the key does not fall through to the screen below); false when none shows.
    static bool PressTopmost(kiln::Engine& p_engine);
};
