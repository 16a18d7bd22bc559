// CashNoteUIModel: the money-notes screen's template root. It holds the note pop-ups; each note
// has a child named "TextMoneyEarned" carrying the text that shows the amount, and rests
// switched off until it pops.
#pragma once

#include <vector>

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"

class CashNoteUIModel : public Vantorel::MVCUIModel {
public:
    // The child of each note that shows the amount.
    static constexpr const char* kMoneyTextName = "TextMoneyEarned";

    static void describe(kiln::TypeBuilder<CashNoteUIModel>& type);

    std::vector<kiln::Ref<kiln::SceneNode>> goCashNotePopUps;
};
