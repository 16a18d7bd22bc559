// LevelSelectUIView: the level-select screen's view; it puts level buttons into the list.
#pragma once

#include <functional>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/level_select/level_button.h"
#include "game/ui/level_select/level_select_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

class LevelSelectUIView : public Vantorel::MVCUIView {
public:
    static void describe(kiln::TypeBuilder<LevelSelectUIView>& type);

    // A new "LevelSelectUIView" object with this view, bound to a copy of `p_assets` under
    // `p_canvas`; then `p_onCreate` (when given) with the view.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                       const LevelSelectUIModel& p_assets,
                       const std::function<void(LevelSelectUIView&)>& p_onCreate);

    // The bound model, or nullptr when it is not a LevelSelectUIModel.
    LevelSelectUIModel* UIModel() const;

    // Moves the button to the end of the list's content node, keeping its world placement.
    void ParentLevelButtonToScrollRect(LevelButton& p_button);
};
