// BreakableGlass: a glass panel hung on chains across the path of the released coloured balls;
// enough balls break it, too few within its time end the level.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"

class BreakableGlass : public kiln::Component {
public:
    // Too few coloured balls gathered on the panel in time: the level is lost.
    static inline kiln::Event<> onGameOver;
    // Enough coloured balls gathered: the chains broke and the balls roll on.
    static inline kiln::Event<> onBreakChain;
};
