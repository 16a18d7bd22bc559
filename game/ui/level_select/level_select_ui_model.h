// LevelSelectUIModel: the level-select screen's template root; the level buttons go under its
// list's content node.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"

class LevelSelectUIModel : public Vantorel::MVCUIModel {
public:
    static void describe(kiln::TypeBuilder<LevelSelectUIModel>& type);

    kiln::Ref<kiln::SceneNode> parentLevelButtons;
};
