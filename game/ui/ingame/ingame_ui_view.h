// IngameUIView: the HUD's view and its display operations. Its money, ball and progress
// operations follow game events for as long as the HUD exists; the view takes itself off those
// events when it is destroyed, so a dropped screen is never called.
#pragma once

#include <functional>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/ingame/ingame_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/canvas.h"

class IngameUIView : public Vantorel::MVCUIView {
public:
    class IListener {
    public:
        virtual void OnClickRestart() = 0;

    protected:
        ~IListener() = default;
    };

    static void describe(kiln::TypeBuilder<IngameUIView>& type);

    // A view on a new object "IngameUIView" owning a copy of `p_assets` under `p_canvas`;
    // `p_onCreate`, when given, receives it.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const IngameUIModel& p_assets,
                       const std::function<void(IngameUIView&)>& p_onCreate);

    // The bound model, or empty when it is not an IngameUIModel.
    kiln::Ref<IngameUIModel> UIModel() const;

    void Subscribe(IListener& p_listener);
    void Unsubscribe(IListener& p_listener);

    // "Lv. " and the level counted from 1; `p_currentLevel` counts from 0.
    void SetLevelText(int p_currentLevel);
    // The count, and beside it the first glass panel's target when there is one ("18 / 28"),
    // green once the count meets it. A change of count bumps the counter.
    void SetBallText(int p_currentBallCount);
    // The balls the first glass panel needs; 0 shows the count alone.
    void SetBallsTarget(int p_required);
    // Plain decimal: no grouping, no currency sign.
    void SetMoneyText(int p_currentMoney);
    // The bar's fill, clamped to 0..1 by the image.
    void UpdateLevelProgress(float p_val);

    // The display operations on the game's money, ball and progress events, linked by the
    // controller; the view unlinks them itself when it is destroyed first.
    static const kiln::ListenerLinks<IngameUIView>& GameEventLinks();

    void OnDestroy() override;

private:
    int m_ballsTarget = 0;
    // The count last shown; -1 before the first.
    int m_shownBalls = -1;
};
