/*
 * Finds a screen's controller by type name at the moment of the call, so the button holds no
 * reference to it.
 */
#include "game/ui/framework/open_screen_button.h"

#include "game/ui/framework/mvc_ui_controller.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

void OpenScreenButton::describe(kiln::TypeBuilder<OpenScreenButton>& type) {
    type.field("screen", &OpenScreenButton::screen)
        .method("ShowScreen", &OpenScreenButton::ShowScreen);
}

void OpenScreenButton::ShowScreen() {
    for (Vantorel::MVCUIController* controller :
         engine().findObjectsOfType<Vantorel::MVCUIController>()) {
        // The match is exact, namespace included; the first match ends the search.
        if (controller->typeName() == screen) {
            controller->ShowUI();
            return;
        }
    }
    throw kiln::CallbackError("no screen controller '" + screen + "' in the loaded scenes");
}
