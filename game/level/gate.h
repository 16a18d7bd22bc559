// Gate: a gate across the track that adds to, subtracts from, multiplies or divides the coloured
// balls inside the glass ball that passes through it.
#pragma once

#include <cstdint>

#include "kiln/core/component.h"
#include "kiln/core/enum_names.h"
#include "kiln/core/event.h"

class Gate : public kiln::Component {
public:
    // What a gate does to the coloured balls; scene files name it ("ADD"), or give its number.
    enum class GATE_OPERATION : std::int32_t {
        NONE = 0,
        ADD = 1,
        SUB = 2,
        MULTIPLY = 3,
        DIVIDE = 4,
    };

    // Raised when the ball enters a gate that is not yet done, with the gate's operation and
    // factor; the gate itself is not passed on.
    static inline kiln::Event<GATE_OPERATION, float> onEnterGates;
};

template <>
struct kiln::EnumNames<Gate::GATE_OPERATION> {
    static constexpr const char* names[] = {"NONE", "ADD", "SUB", "MULTIPLY", "DIVIDE"};
};
