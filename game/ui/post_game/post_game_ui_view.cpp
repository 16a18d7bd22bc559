/*
 * Applies the post-game controller's choices to the widgets of the bound model and passes the
 * model's play event on to a listener. The methods keep no state of their own: what is shown lives
 * in the widgets, which stay as last set. They all go through BoundModel, so the view must be
 * bound before they are called.
 */
#include "game/ui/post_game/post_game_ui_view.h"

#include <string>

#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace {
// The listener's handlers on the model's buttons.
const kiln::SourceLinks<PostGameUIModel, PostGameUIView::IListener> kPostGameListenerLinks{
    {&PostGameUIModel::onClickPlay, &PostGameUIView::IListener::OnClickPlay},
};
}  // namespace

void PostGameUIView::describe(kiln::TypeBuilder<PostGameUIView>& type) {
    type.inherits<Vantorel::MVCUIView>()
        .method("DisableTap", &PostGameUIView::DisableTap)
        .method("EnableTap", &PostGameUIView::EnableTap)
        .method("ShowWinUI", &PostGameUIView::ShowWinUI)
        .method("ShowLoseUI", &PostGameUIView::ShowLoseUI)
        .method("DisplayCurrentLevel", &PostGameUIView::DisplayCurrentLevel);
}

void PostGameUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                            const PostGameUIModel& p_assets,
                            const std::function<void(PostGameUIView&)>& p_onCreate) {
    CreateView<PostGameUIView>("PostGameUIView", p_canvas, p_assets, p_onCreate);
}

kiln::Ref<PostGameUIModel> PostGameUIView::UIModel() const {
    return kiln::refCast<PostGameUIModel>(_baseAssetModel);
}

void PostGameUIView::Subscribe(IListener& p_listener) {
    kPostGameListenerLinks.link(BoundModel<PostGameUIModel>(), p_listener);
}

// Uses the same table as Subscribe, so the listener's link is removed exactly as it was made.
void PostGameUIView::Unsubscribe(IListener& p_listener) {
    kPostGameListenerLinks.unlink(BoundModel<PostGameUIModel>(), p_listener);
}

void PostGameUIView::DisableTap() {
    // Affects the button component only; the object that carries it is not switched off.
    BoundModel<PostGameUIModel>().btnTap->setEnabled(false);
}

void PostGameUIView::EnableTap() {
    BoundModel<PostGameUIModel>().btnTap->setEnabled(true);
}

void PostGameUIView::ShowWinUI() {
    // Sets both panels, not just the winning one, because the lose panel may still be active from
    // an earlier result. ShowLoseUI mirrors this, so after either call one panel is on and the
    // other off.
    PostGameUIModel& model = BoundModel<PostGameUIModel>();
    model.goLose->setActive(false);
    model.goWin->setActive(true);
}

void PostGameUIView::ShowLoseUI() {
    PostGameUIModel& model = BoundModel<PostGameUIModel>();
    model.goLose->setActive(true);
    model.goWin->setActive(false);
}

// Adds no offset: 3 gives "Level 3", so a caller counting from 0 has to add the 1 itself.
void PostGameUIView::DisplayCurrentLevel(int p_level) {
    BoundModel<PostGameUIModel>().txtLevel->setText("Level " + std::to_string(p_level));
}

// The first amount belongs to the level just played, the second is the total; 1500 appears as
// "1500".
void PostGameUIView::DisplayMoneyDetails(int p_currentCollected, int p_currentMoney) {
    PostGameUIModel& model = BoundModel<PostGameUIModel>();
    model.txtMoneyCollectedOnCurrentLevel->setText(std::to_string(p_currentCollected));
    model.txtCurrentMoney->setText(std::to_string(p_currentMoney));
}
