// SettingsUIView: the settings screen's view; it shows each switch as its ON or its OFF image.
#pragma once

#include <functional>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/settings/settings_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

class SettingsUIView : public Vantorel::MVCUIView {
public:
    class IListener {
    public:
        virtual void OnClickHaptic() = 0;
        virtual void OnClickSound() = 0;
        virtual void OnClickMusic() = 0;
        virtual void OnClickClose() = 0;

    protected:
        ~IListener() = default;
    };

    static void describe(kiln::TypeBuilder<SettingsUIView>& type);

    // A view on a new object "SettingsUIView" owning a copy of `p_assets` under `p_canvas`;
    // `p_onCreate`, when given, receives it.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const SettingsUIModel& p_assets,
                       const std::function<void(SettingsUIView&)>& p_onCreate);

    // The bound model, or empty when it is not a SettingsUIModel.
    kiln::Ref<SettingsUIModel> UIModel() const;

    void Subscribe(IListener& p_listener);
    void Unsubscribe(IListener& p_listener);

    // Exactly one of the switch's two images shows: ON for true, OFF for false.
    void ToggleToptic(bool p_state);
    void ToggleSFX(bool p_state);
    void ToggleMusic(bool p_state);
};
