/*
 * Creates the level-select view and joins its model to the outside: the model's close event
 * reaches a listener through one link table, and level buttons are moved under the model's content
 * node. Subscribe and Unsubscribe use the same table, so a handler added there is covered by both.
 */
#include "game/ui/level_select/level_select_ui_view.h"

#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace {
// The listener's handlers on the model's buttons.
const kiln::SourceLinks<LevelSelectUIModel, LevelSelectUIView::IListener> kLevelSelectListenerLinks{
    {&LevelSelectUIModel::onCloseClicked, &LevelSelectUIView::IListener::OnClickClose},
};
}  // namespace

void LevelSelectUIView::describe(kiln::TypeBuilder<LevelSelectUIView>& type) {
    type.inherits<Vantorel::MVCUIView>();
}

void LevelSelectUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                               const LevelSelectUIModel& p_assets,
                               const std::function<void(LevelSelectUIView&)>& p_onCreate) {
    CreateView<LevelSelectUIView, LevelSelectUIModel>("LevelSelectUIView", p_canvas, p_assets,
                                                      p_onCreate);
}

LevelSelectUIModel* LevelSelectUIView::UIModel() const {
    // The pointer form of dynamic_cast gives null for a model of another type instead of throwing.
    return dynamic_cast<LevelSelectUIModel*>(_baseAssetModel.get());
}

void LevelSelectUIView::Subscribe(IListener& p_listener) {
    kLevelSelectListenerLinks.link(BoundModel<LevelSelectUIModel>(), p_listener);
}

void LevelSelectUIView::Unsubscribe(IListener& p_listener) {
    kLevelSelectListenerLinks.unlink(BoundModel<LevelSelectUIModel>(), p_listener);
}

void LevelSelectUIView::ParentLevelButtonToScrollRect(LevelButton& p_button) {
    // The screen's template must have parentLevelButtons set, since it is dereferenced here.
    kiln::SceneNode& content = *BoundModel<LevelSelectUIModel>().parentLevelButtons;
    p_button.node().setParent(&content, true);
}
