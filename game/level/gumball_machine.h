// GumballMachine: the machine at the end of a level that takes in the released coloured balls.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"

class GumballMachine : public kiln::Component {
public:
    // Raised once a second has passed since the last coloured ball entered the machine: the
    // level is won. Raised again if more balls enter later.
    static inline kiln::Event<> onDone;
};
