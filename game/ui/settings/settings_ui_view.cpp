/*
 * Connects the settings screen's model to whoever listens to it and shows switch states on its
 * images. Subscribe and Unsubscribe apply one shared link table to the bound model, so the pairs
 * made are the pairs removed. The toggles go the other way: they fetch the bound model and pass
 * its ON and OFF images to one helper.
 */
#include "game/ui/settings/settings_ui_view.h"

#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace {

// The listener's handlers on the model's buttons, linked in this order.
const kiln::SourceLinks<SettingsUIModel, SettingsUIView::IListener> kSettingsListenerLinks{
    {&SettingsUIModel::onTapticClicked, &SettingsUIView::IListener::OnClickHaptic},
    {&SettingsUIModel::onSoundSornced, &SettingsUIView::IListener::OnClickSound},
    {&SettingsUIModel::onMusicClicked, &SettingsUIView::IListener::OnClickMusic},
    {&SettingsUIModel::onCloseClicked, &SettingsUIView::IListener::OnClickClose},
};

// Both references are dereferenced whichever state is asked for, so a switch needs both its images
// set. The OFF image is changed first in either branch; on the way to off the two are briefly
// active together, and one is left when this returns.
void showSwitch(bool p_state, const kiln::Ref<kiln::ui::Image>& p_on,
                const kiln::Ref<kiln::ui::Image>& p_off) {
    if (p_state) {
        p_off->gameObject().setActive(false);
        p_on->gameObject().setActive(true);
    } else {
        p_off->gameObject().setActive(true);
        p_on->gameObject().setActive(false);
    }
}

}  // namespace

void SettingsUIView::describe(kiln::TypeBuilder<SettingsUIView>& type) {
    type.inherits<Vantorel::MVCUIView>();
}

void SettingsUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                            const SettingsUIModel& p_assets,
                            const std::function<void(SettingsUIView&)>& p_onCreate) {
    CreateView<SettingsUIView>("SettingsUIView", p_canvas, p_assets, p_onCreate);
}

kiln::Ref<SettingsUIModel> SettingsUIView::UIModel() const {
    // SettingsSwitches compares this result with its own model to find its view, so the cast has
    // to keep pointing at the same object.
    return kiln::refCast<SettingsUIModel>(_baseAssetModel);
}

void SettingsUIView::Subscribe(IListener& p_listener) {
    // The links are made on the view's bound model, not on the template passed to Create.
    kSettingsListenerLinks.link(BoundModel<SettingsUIModel>(), p_listener);
}

void SettingsUIView::Unsubscribe(IListener& p_listener) {
    kSettingsListenerLinks.unlink(BoundModel<SettingsUIModel>(), p_listener);
}

// Shows the state it is given rather than inverting the current one, so repeating a call with the
// same value changes nothing.
void SettingsUIView::ToggleToptic(bool p_state) {
    SettingsUIModel& model = BoundModel<SettingsUIModel>();
    showSwitch(p_state, model.imgTapticON, model.imgTapticOFF);
}

void SettingsUIView::ToggleSFX(bool p_state) {
    SettingsUIModel& model = BoundModel<SettingsUIModel>();
    showSwitch(p_state, model.imgSFXON, model.imgSFXOFF);
}

void SettingsUIView::ToggleMusic(bool p_state) {
    SettingsUIModel& model = BoundModel<SettingsUIModel>();
    showSwitch(p_state, model.imgMusicON, model.imgMusicOFF);
}
