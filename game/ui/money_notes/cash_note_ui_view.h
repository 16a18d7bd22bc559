// CashNoteUIView: the money-notes screen's view. Showing an amount pops one of the notes, picked
// at random: it grows by 0.25 on each axis over 0.25 s, holds 0.5 s, shrinks back over 0.25 s
// and switches off. The growth is added to the scale the note has when the pop starts, so a note
// popped again while still popping ends larger than it was at rest.
#pragma once

#include <functional>

#include "game/ui/framework/mvc_ui_view.h"
#include "game/ui/money_notes/cash_note_ui_model.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/canvas.h"

class CashNoteUIView : public Vantorel::MVCUIView {
public:
    static void describe(kiln::TypeBuilder<CashNoteUIView>& type);

    // A new "CashNoteUIView" object with this view, bound to a copy of `p_assets` under
    // `p_canvas`; then `p_onCreate` (when given) with the view.
    static void Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas, const CashNoteUIModel& p_assets,
                       const std::function<void(CashNoteUIView&)>& p_onCreate);

    // The bound model, or nullptr when it is not a CashNoteUIModel.
    CashNoteUIModel* UIModel() const;

    // Pops a note showing "+" and the amount (up to 7 significant digits, no trailing zeros).
    // An empty note list shows nothing and ends with the engine's index error; a note without
    // its "TextMoneyEarned" text is left switched on, not popping, with an engine error.
    void ShowMoneyEarned(float p_moneyEarned);
};
