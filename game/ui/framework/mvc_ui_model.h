// MVCUIModel: the root component of a screen's object template. It holds the screen's widgets as
// designer-set references and turns button clicks into plain callbacks; a screen's view owns the
// one live copy. The root object carries a canvas group as well.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/task.h"
#include "kiln/ui/canvas_group.h"

namespace Vantorel {

class MVCUIModel : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<MVCUIModel>& type);

protected:
    // The canvas group on the model's own object, fetched when the component is created.
    kiln::Ref<kiln::ui::CanvasGroup> _canvasGroup;

public:
    // Its object is switched on to show the screen and off to hide it.
    kiln::Ref<kiln::SceneNode> parentDisplay;
    // What the hide-UI mode hides: buttons turn nearly transparent (and still take clicks),
    // other objects are switched off.
    std::vector<kiln::Ref<kiln::SceneObject>> hideableUIs;
    // The screen's tutorial hint; may be left empty.
    kiln::Ref<kiln::SceneObject> goTutorial;

    // The next ShowTimedTutorial shows the hint again.
    void ResetTutorial();
    // Switches the hideable objects without a button back on; hidden buttons stay transparent.
    void ShowHideableUIs();
    void HideHideableUIs();
    // Shows the hint for `p_timer` seconds of game time, the first time only (until reset).
    void ShowTimedTutorial(float p_timer);

    void Awake() override;
    void Start() override;

protected:
    MVCUIModel() = default;

    void SetInteractable(bool interactable);

private:
    kiln::Task ShowTutorial(float p_timer);

    bool m_isTutorialShown = false;
};

}  // namespace Vantorel
