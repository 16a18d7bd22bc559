/*
 * Carries the skins screen's close event to its listener and writes cards, coins and messages into
 * the bound model's widgets. The setters reach the widgets through the bound model at each call,
 * so a model must be bound before they are used.
 */
#include "game/ui/skins/skins_ui_view.h"

#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace {
// The listener's handlers on the model's buttons.
const kiln::SourceLinks<SkinsUIModel, SkinsUIView::IListener> kSkinsListenerLinks{
    {&SkinsUIModel::onCloseClicked, &SkinsUIView::IListener::OnClickClose},
};
}  // namespace

void SkinsUIView::describe(kiln::TypeBuilder<SkinsUIView>& type) {
    type.inherits<Vantorel::MVCUIView>();
}

void SkinsUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const SkinsUIModel& p_assets,
                         const std::function<void(SkinsUIView&)>& p_onCreate) {
    CreateView<SkinsUIView, SkinsUIModel>("SkinsUIView", p_canvas, p_assets, p_onCreate);
}

SkinsUIModel* SkinsUIView::UIModel() const {
    // The cast also gives nullptr when no model is held, so callers that need the model use
    // BoundModel instead.
    return dynamic_cast<SkinsUIModel*>(_baseAssetModel.get());
}

void SkinsUIView::Subscribe(IListener& p_listener) {
    kSkinsListenerLinks.link(BoundModel<SkinsUIModel>(), p_listener);
}

void SkinsUIView::Unsubscribe(IListener& p_listener) {
    kSkinsListenerLinks.unlink(BoundModel<SkinsUIModel>(), p_listener);
}

void SkinsUIView::AddCard(SkinCard& p_card) {
    // The list node is dereferenced to get its address, so parentCards must be set in the template
    // before a card is added.
    p_card.node().setParent(&*BoundModel<SkinsUIModel>().parentCards, true);
}

void SkinsUIView::SetMoneyText(int p_money) {
    BoundModel<SkinsUIModel>().txtMoney->setText(std::to_string(p_money));
}

void SkinsUIView::SetMessage(const std::string& p_message) {
    BoundModel<SkinsUIModel>().txtMessage->setText(p_message);
}
