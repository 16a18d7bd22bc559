// MVCUIController: the part of a screen that the designer places in the main scene. Before its
// first frame it creates the screen (its view and the view's copy of the model template, under
// `_canvas`) and binds it; afterwards it shows and hides the screen and reacts to its buttons
// and to game events. Each screen's controller overrides InstantiateUI with its binding step.
#pragma once

#include <cstdint>

#include "game/ui/framework/mvc_ui_model.h"
#include "game/ui/framework/mvc_ui_view.h"
#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/ui/canvas.h"

namespace Vantorel {

class MVCUIController : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<MVCUIController>& type);

    // Raised once the screen has been created and bound.
    kiln::Event<> onUIINstantiated;

protected:
    kiln::Ref<MVCUIView> m_mvcUIView;
    kiln::Ref<MVCUIModel> m_mvcUIModel;
    // The canvas the screen's model copy is placed under.
    kiln::Ref<kiln::ui::Canvas> _canvas;
    // The screen's place among the canvas's children when shown; -1 puts it last, on top.
    std::int32_t siblingIndex = -1;

public:
    bool isInitialized = false;

    // Creates the screen; nothing in the base.
    virtual void InstantiateUI() {}
    // Shows the screen, then places it among its siblings by siblingIndex.
    virtual void ShowUI();
    virtual void HideUI();
    // Puts the parent of the display node under `p_newParent`, keeping its local placement.
    virtual void SetParent(kiln::SceneNode& p_newParent);

    // Stores the pair, keeps the view under the main camera, raises onUIINstantiated and marks
    // the screen bound. A scene without a main camera stops it with an engine error.
    void InitUI(kiln::Ref<MVCUIModel> p_newModel, kiln::Ref<MVCUIView> p_newView);
    // The display object's own flag, whatever its parents are.
    bool IsShowing() const;

    // Shows the controller's tutorial hint for `p_timer` seconds, once until it is reset.
    static void PlayTutorial(MVCUIController& p_controller, float p_timer);

protected:
    MVCUIController() = default;

private:
    void ShowTutorial(float p_timer);
};

}  // namespace Vantorel
