// PostGameUIController: the win and lose screen at the end of a level.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"

namespace Vantorel {

class PostGameUIController : public kiln::Component {
public:
    // Raised when the player continues from the screen; true when the level was won.
    static inline kiln::Event<bool> onClickedContinue;
};

}  // namespace Vantorel
