// PauseUIView: the pause screen's view; it passes the resume and restart clicks on.
#pragma once

#include <functional>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/pause/pause_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

class PauseUIView : public Vantorel::MVCUIView {
public:
    class IListener {
    public:
        virtual void OnClickResume() = 0;
        virtual void OnClickRestart() = 0;

    protected:
        ~IListener() = default;
    };

    static void describe(kiln::TypeBuilder<PauseUIView>& type);

    // A view on a new object "PauseUIView" owning a copy of `p_assets` under `p_canvas`;
    // `p_onCreate`, when given, receives it.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const PauseUIModel& p_assets,
                       const std::function<void(PauseUIView&)>& p_onCreate);

    // The bound model, or empty when it is not a PauseUIModel.
    kiln::Ref<PauseUIModel> UIModel() const;

    void Subscribe(IListener& p_listener);
    void Unsubscribe(IListener& p_listener);
};
