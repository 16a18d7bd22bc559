/*
 * Registers the model with the type registry so that its note list is reachable by field name.
 */
#include "game/ui/money_notes/cash_note_ui_model.h"

#include "kiln/core/type_registry.h"

void CashNoteUIModel::describe(kiln::TypeBuilder<CashNoteUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>().field("goCashNotePopUps",
                                                &CashNoteUIModel::goCashNotePopUps);
}
