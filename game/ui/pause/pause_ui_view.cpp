/*
 * Creates the pause screen's view and connects a listener to its model's resume and restart
 * events. One link table serves both Subscribe and Unsubscribe, so what one connects the other
 * takes off. Both reach the model through BoundModel, so the view must be bound first.
 */
#include "game/ui/pause/pause_ui_view.h"

#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace {
// The listener's handlers on the model's callbacks, linked in this order.
const kiln::SourceLinks<PauseUIModel, PauseUIView::IListener> kPauseListenerLinks{
    {&PauseUIModel::onClickResume, &PauseUIView::IListener::OnClickResume},
    {&PauseUIModel::onClickRestart, &PauseUIView::IListener::OnClickRestart},
};
}  // namespace

void PauseUIView::describe(kiln::TypeBuilder<PauseUIView>& type) {
    type.inherits<Vantorel::MVCUIView>();
}

void PauseUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const PauseUIModel& p_assets,
                         const std::function<void(PauseUIView&)>& p_onCreate) {
    CreateView<PauseUIView>("PauseUIView", p_canvas, p_assets, p_onCreate);
}

kiln::Ref<PauseUIModel> PauseUIView::UIModel() const {
    return kiln::refCast<PauseUIModel>(_baseAssetModel);
}

void PauseUIView::Subscribe(IListener& p_listener) {
    kPauseListenerLinks.link(BoundModel<PauseUIModel>(), p_listener);
}

// Needs the same listener object that was given to Subscribe.
void PauseUIView::Unsubscribe(IListener& p_listener) {
    kPauseListenerLinks.unlink(BoundModel<PauseUIModel>(), p_listener);
}
