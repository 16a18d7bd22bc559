// SkinsUIView: the skins screen's view; it puts the skin cards into the list, shows the coins and
// the message line, and passes the close button's clicks on.
#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/skins/skin_card.h"
#include "game/ui/skins/skins_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

class SkinsUIView : public Vantorel::MVCUIView {
public:
    class IListener {
    public:
        virtual void OnClickClose() = 0;

    protected:
        ~IListener() = default;
    };

    static void describe(kiln::TypeBuilder<SkinsUIView>& type);

    // A new "SkinsUIView" object with this view, bound to a copy of `p_assets` under `p_canvas`;
    // then `p_onCreate` (when given) with the view.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const SkinsUIModel& p_assets,
                       const std::function<void(SkinsUIView&)>& p_onCreate);

    // The bound model, or nullptr when it is not a SkinsUIModel.
    SkinsUIModel* UIModel() const;

    void Subscribe(IListener& p_listener);
    void Unsubscribe(IListener& p_listener);

    // Moves the card to the end of the list, keeping its world placement.
    void AddCard(SkinCard& p_card);
    // The saved coins, in plain decimal.
    void SetMoneyText(int p_money);
    // What a tap could not do; empty clears the line.
    void SetMessage(const std::string& p_message);
};
