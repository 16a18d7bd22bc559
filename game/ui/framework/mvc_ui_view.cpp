/*
 * Puts a screen's model copy under the canvas and shows, hides, reorders or destroys it. Init has
 * to run before the display operations, since they reach the model through the reference it
 * stores.
 */
#include "game/ui/framework/mvc_ui_view.h"

#include "kiln/core/type_registry.h"

namespace Vantorel {

void MVCUIView::describe(kiln::TypeBuilder<MVCUIView>& type) {
    type.method("Destroy", &MVCUIView::Destroy)
        .method("HideUI", &MVCUIView::HideUI)
        .method("ShowUI", &MVCUIView::ShowUI)
        .method("MakeLastSibling", &MVCUIView::MakeLastSibling);
}

void MVCUIView::Init(const kiln::Ref<kiln::ui::Canvas>& canvas, kiln::Ref<MVCUIModel> assets) {
    _baseAssetModel = assets;
    assets->node().setParent(&canvas->node(), false);
    hasBeenInitialized = true;
}

void MVCUIView::ShowUI() {
    _baseAssetModel->parentDisplay->object().setActive(true);
}

void MVCUIView::HideUI() {
    _baseAssetModel->parentDisplay->object().setActive(false);
}

void MVCUIView::MakeLastSibling() {
    _baseAssetModel->node().setAsLastSibling();
}

void MVCUIView::Destroy() {
    engine().Destroy(gameObject());
    // The model hangs under the canvas rather than under the view's object, so it needs a destroy
    // call of its own.
    if (_baseAssetModel) {
        engine().Destroy(_baseAssetModel->gameObject());
        _baseAssetModel.reset();
    }
}

}  // namespace Vantorel
