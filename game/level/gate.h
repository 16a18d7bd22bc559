// Gate: a gate across the track that adds to, subtracts from, multiplies or divides the coloured
// balls inside the glass ball that passes through it. Its own object holds the trigger volume;
// its label and its green or red plane say what it does. A used gate shrinks away and never
// acts again, and retires the other gates of its group at once, so that a ball touching two
// gates of a group side by side gets only the first; the group's GateIgnoreChecker also retires
// them once the ball has passed, whichever way it went.
#pragma once

#include <cstdint>
#include <string>

#include "kiln/core/component.h"
#include "kiln/core/enum_names.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class SceneObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace kiln

class OrbelController;

class Gate : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Gate>& type);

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
    // Raised just before onEnterGates, with the gate and the ball that takes it: for what shows
    // the gain or the loss.
    static inline kiln::Event<Gate&, OrbelController&> onGateTaken;

    GATE_OPERATION gateOperation = GATE_OPERATION::NONE;
    kiln::Ref<kiln::ui::Text> txtGate;
    // Sent as it is; the receiver uses its whole-number part, the label shows its decimals.
    float operationFactor = 0.0f;
    // Shown on gates that gain balls (ADD, MULTIPLY) and on those that lose them (SUB, DIVIDE).
    kiln::Ref<kiln::SceneObject> goPlaneGreen;
    kiln::Ref<kiln::SceneObject> goPlaneRed;

    // Used by the ball or retired by its group's checker.
    bool IsTouched() const { return m_isDone; }
    // Marks the gate done and shrinks it to nothing over 0.35 s; it raises no event.
    void DisableGate();

    // The label text for an operation and factor: "+3", "-5", "x1.5", "1/2"; empty for NONE and
    // for values outside the operations, whose label keeps the designer's text.
    static std::string LabelFor(GATE_OPERATION p_operation, float p_factor);
    // The coloured balls that `p_count` becomes through the operation, as the glass ball's
    // keeper applies it: the factor's whole part, no fewer than none, a division by 0 leaving
    // none.
    static int CountAfter(GATE_OPERATION p_operation, float p_factor, int p_count);
    // ADD and MULTIPLY gain balls (green); SUB and DIVIDE lose them (red).
    static bool GainsBalls(GATE_OPERATION p_operation);

    void Start() override;
    void OnTriggerEnter(kiln::Collider& other) override;

private:
    // Retires the other gates of every group that lists this one.
    void RetireGroup();

    bool m_isDone = false;
};

template <>
struct kiln::EnumNames<Gate::GATE_OPERATION> {
    static constexpr const char* names[] = {"NONE", "ADD", "SUB", "MULTIPLY", "DIVIDE"};
};
