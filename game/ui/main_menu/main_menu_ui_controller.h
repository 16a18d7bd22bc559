// MainMenuUIController: the main menu screen, shown at every level start until the player's
// first tap starts the level.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"

namespace Vantorel {

class MainMenuUIController : public kiln::Component {
public:
    // Raised when the player starts the level: the first press after a level load that is not
    // over a UI element.
    static inline kiln::Event<> onGameStarted;
};

}  // namespace Vantorel
