// Button: takes clicks on its object's graphics and those of its children. A click is a press
// and a release of one pointer over the same button, delivered on the release to the topmost
// button under the pointer; it reaches the button only while the button component is enabled on
// an active object and the button is interactable (its own flag and every canvas group above).
// A click runs the designer-bound calls of "onClick" in the scene file, then the onClick event.
// The target graphic shows the state through its tint: normal, pressed, or not interactable.
// Game buttons may derive from it.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/method_call.h"

namespace kiln::ui {

class Button : public Component {
public:
    static void describe(TypeBuilder<Button>& type);

    // Raised on every click, after the designer-bound calls.
    Event<> onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Its own flag, and no canvas group above (or on) its object says otherwise.
    bool isInteractable() const;

    // The graphic that shows the button's state; by default the graphic on its own object.
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void setTargetGraphic(Graphic* graphic) { targetGraphic_ = Ref<Graphic>(graphic); }
    // Tints of the target graphic in each state.
    glm::vec4 normalColor() const { return normalColor_; }
    glm::vec4 pressedColor() const { return pressedColor_; }
    glm::vec4 disabledColor() const { return disabledColor_; }
    void setColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled);

    const std::vector<MethodCall>& boundCalls() const { return calls_; }
    std::vector<MethodCall>& boundCalls() { return calls_; }

    // A click now, as if the pointer had pressed and released over the button: ignored unless
    // the button is active, enabled and interactable. Returns whether it was delivered.
    bool click();
    // Whether a pointer holds the button down.
    bool pressed() const { return pressCount_ > 0; }

    void Awake() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    void pointerDown() { ++pressCount_; }
    void pointerUp() {
        if (pressCount_ > 0) --pressCount_;
    }
    // Shows the state on the target graphic; the layout calls it for every enabled button.
    void refreshTint();

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    glm::vec4 normalColor_{1.0f};
    glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<MethodCall> calls_;
    int pressCount_ = 0;
};

}  // namespace kiln::ui
