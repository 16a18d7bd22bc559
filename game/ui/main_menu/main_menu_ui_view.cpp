/*
 * Creates the main menu's view, links a listener to the model's settings event and writes the
 * level number. Subscribe and Unsubscribe work from the same link table, so both cover the same
 * handlers. The text and the links go through the bound model, so they need a view that Create has
 * bound.
 */
#include "game/ui/main_menu/main_menu_ui_view.h"

#include <cstdint>
#include <string>

#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace {
// The listener's handlers on the model's buttons.
const kiln::SourceLinks<MainMenuUIModel, MainMenuUIView::IListener> kMainMenuListenerLinks{
    {&MainMenuUIModel::onClickSettings, &MainMenuUIView::IListener::OnClickSettings},
};
}  // namespace

void MainMenuUIView::describe(kiln::TypeBuilder<MainMenuUIView>& type) {
    type.inherits<Vantorel::MVCUIView>().method("SetLevelText", &MainMenuUIView::SetLevelText);
}

void MainMenuUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                            const MainMenuUIModel& p_assets,
                            const std::function<void(MainMenuUIView&)>& p_onCreate) {
    CreateView<MainMenuUIView>("MainMenuUIView", p_canvas, p_assets, p_onCreate);
}

kiln::Ref<MainMenuUIModel> MainMenuUIView::UIModel() const {
    return kiln::refCast<MainMenuUIModel>(_baseAssetModel);
}

void MainMenuUIView::Subscribe(IListener& p_listener) {
    kMainMenuListenerLinks.link(BoundModel<MainMenuUIModel>(), p_listener);
}

void MainMenuUIView::Unsubscribe(IListener& p_listener) {
    kMainMenuListenerLinks.unlink(BoundModel<MainMenuUIModel>(), p_listener);
}

void MainMenuUIView::SetLevelText(int p_level) {
    // Index 0 reads "LEVEL 1". The value is widened to 64 bits before 1 is added, so even the
    // largest int, 2147483647, gives 2147483648 and does not overflow.
    BoundModel<MainMenuUIModel>().txtLevel->setText("LEVEL " +
                                                    std::to_string(std::int64_t{p_level} + 1));
}
