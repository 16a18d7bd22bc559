// FinishLine: the end of the track, where the glass ball breaks open and sets its coloured balls
// free, or loses the level when it carries none.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"

class FinishLine : public kiln::Component {
public:
    // The glass ball arrived with coloured balls (raised right after the ball breaks open).
    static inline kiln::Event<> onReachedFinishLine;
    // The glass ball arrived without coloured balls: the level is lost.
    static inline kiln::Event<> onReachedFinishLineEmpty;
};
