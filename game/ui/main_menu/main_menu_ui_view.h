// MainMenuUIView: the main menu's view: it shows the number of the level that waits; its
// listener hears the settings button.
#pragma once

#include <functional>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/main_menu/main_menu_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

class MainMenuUIView : public Vantorel::MVCUIView {
public:
    class IListener {
    public:
        virtual void OnClickSettings() = 0;

    protected:
        ~IListener() = default;
    };

    static void describe(kiln::TypeBuilder<MainMenuUIView>& type);

    // A view on a new object "MainMenuUIView" owning a copy of `p_assets` under `p_canvas`;
    // `p_onCreate`, when given, receives it.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const MainMenuUIModel& p_assets,
                       const std::function<void(MainMenuUIView&)>& p_onCreate);

    // The bound model, or empty when it is not a MainMenuUIModel.
    kiln::Ref<MainMenuUIModel> UIModel() const;

    void Subscribe(IListener& p_listener);
    void Unsubscribe(IListener& p_listener);

    // "LEVEL " and the level counted from 1; `p_level` counts from 0.
    void SetLevelText(int p_level);
};
