// MVCUIView: the run-time half of a screen. It sits on an empty scene object of its own, owns
// the one live copy of the screen's model and offers the screen's display operations. Each
// screen's view adds a Create that builds it (CreateView below), its typed UIModel, and, for
// screens with buttons, Subscribe and Unsubscribe for its listener interface.
#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/base/errors.h"
#include "kiln/core/component.h"
#include "kiln/core/engine.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/type_name.h"
#include "kiln/ui/canvas.h"

namespace Vantorel {

class MVCUIView : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<MVCUIView>& type);

protected:
    // Takes `assets` as its model and puts it under the canvas, keeping the model's local
    // placement.
    virtual void Init(const kiln::Ref<kiln::ui::Canvas>& canvas, kiln::Ref<MVCUIModel> assets);

public:
    // Destroys the view's object, then the model's (at the end of the frame).
    virtual void Destroy();
    // Switch the object of the model's parentDisplay off and on.
    virtual void HideUI();
    virtual void ShowUI();
    // Draws the model above its siblings.
    void MakeLastSibling();

protected:
    // The live copy of the model that this view owns.
    kiln::Ref<MVCUIModel> _baseAssetModel;

public:
    bool hasBeenInitialized = false;

protected:
    MVCUIView() = default;

    // The steps every screen's Create takes: a new empty object named `p_name` carrying a View,
    // a copy of the model template `p_assets`, Init with the canvas and the copy, then
    // `p_onCreate` (when given) with the new view.
    template <class View, class Model>
    static void CreateView(const char* p_name, const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                           const Model& p_assets, const std::function<void(View&)>& p_onCreate) {
        kiln::Engine& engine = p_assets.engine();
        View& view = engine.createObject(p_name).template addComponent<View>();
        kiln::SceneObject& copy = engine.instantiate(p_assets.gameObject());
        static_cast<MVCUIView&>(view).Init(p_canvas,
                                           kiln::Ref<MVCUIModel>(copy.getComponent<Model>()));
        if (p_onCreate) p_onCreate(view);
    }

    // The bound model as the screen's own model class; an engine error when it is not one.
    template <class Model>
    Model& BoundModel() const {
        Model* model = dynamic_cast<Model*>(_baseAssetModel.get());
        if (!model) {
            throw kiln::CallbackError("the view holds no " + kiln::fullTypeName<Model>());
        }
        return *model;
    }
};

}  // namespace Vantorel
