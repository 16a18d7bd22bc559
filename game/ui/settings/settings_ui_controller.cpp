/*
 * Builds the settings view from its template on start, links this controller to the view's click
 * events and leaves the screen hidden. The view arrives through a callback, which stores the
 * reference that OnDisable later uses to unlink.
 */
#include "game/ui/settings/settings_ui_controller.h"

#include "kiln/core/type_registry.h"

namespace Vantorel {

void SettingsUIController::describe(kiln::TypeBuilder<SettingsUIController>& type) {
    type.inherits<MVCUIController>().field("m_settingsUIModel",
                                           &SettingsUIController::m_settingsUIModel);
}

void SettingsUIController::Start() {
    InstantiateUI();
}

void SettingsUIController::InstantiateUI() {
    SettingsUIView::Create(_canvas, *m_settingsUIModel, [this](SettingsUIView& p_view) {
        m_settingsUIView = kiln::Ref<SettingsUIView>(&p_view);
        InitUI(p_view.UIModel(), p_view);
        p_view.Subscribe(*this);
        HideUI();
    });
}

void SettingsUIController::OnDisable() {
    // A screen that was never created has no one to unsubscribe from.
    if (m_settingsUIView) m_settingsUIView->Unsubscribe(*this);
}

// Empty, but needed: IListener declares these handlers pure virtual, so the class could not be
// instantiated without them.
void SettingsUIController::OnClickHaptic() {}

void SettingsUIController::OnClickSound() {}

void SettingsUIController::OnClickMusic() {}

void SettingsUIController::OnClickClose() {
    HideUI();
}

}  // namespace Vantorel
