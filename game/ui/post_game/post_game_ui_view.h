// PostGameUIView: the post-game screen's view: which panel shows, whether the tap button
// continues, and the level and money texts.
#pragma once

#include <functional>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/post_game/post_game_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

class PostGameUIView : public Vantorel::MVCUIView {
public:
    class IListener {
    public:
        virtual void OnClickPlay() = 0;

    protected:
        ~IListener() = default;
    };

    static void describe(kiln::TypeBuilder<PostGameUIView>& type);

    // A view on a new object "PostGameUIView" owning a copy of `p_assets` under `p_canvas`;
    // `p_onCreate`, when given, receives it.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const PostGameUIModel& p_assets,
                       const std::function<void(PostGameUIView&)>& p_onCreate);

    // The bound model, or empty when it is not a PostGameUIModel.
    kiln::Ref<PostGameUIModel> UIModel() const;

    void Subscribe(IListener& p_listener);
    void Unsubscribe(IListener& p_listener);

    // Switch the tap button's button component off (it takes no clicks) and on.
    void DisableTap();
    void EnableTap();
    void ShowWinUI();
    void ShowLoseUI();
    // "Level " and `p_level` as given.
    void DisplayCurrentLevel(int p_level);
    // Both plain decimal: no grouping, no currency sign.
    void DisplayMoneyDetails(int p_currentCollected, int p_currentMoney);
};
