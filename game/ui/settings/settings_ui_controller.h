// SettingsUIController: the settings screen. It starts hidden; its close button hides it again.
// The three switches keep their state on their own (SettingsSwitches in the template).
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/settings/settings_ui_model.h"
#include "game/ui/settings/settings_ui_view.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/template_ref.h"

namespace Vantorel {

class SettingsUIController : public MVCUIController, public SettingsUIView::IListener {
public:
    static void describe(kiln::TypeBuilder<SettingsUIController>& type);

    void InstantiateUI() override;
    // The switches' notices; the switches act through their own component.
    void OnClickHaptic() override;
    void OnClickSound() override;
    void OnClickMusic() override;
    void OnClickClose() override;

    void Start() override;
    void OnDisable() override;

private:
    kiln::TemplateRef<SettingsUIModel> m_settingsUIModel;
    kiln::Ref<SettingsUIView> m_settingsUIView;
};

}  // namespace Vantorel
