// OpenScreenButton: lets a button inside one screen's template show another screen. A template
// cannot name the main scene's objects, so the button calls ShowScreen by name and this finds
// the screen's controller by its registered type ("Vantorel.SettingsUIController") among the
// loaded scenes.
#pragma once

#include <string>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class OpenScreenButton : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<OpenScreenButton>& type);

    // The registered type name of the controller to show.
    std::string screen;

    // Shows the first active controller of that type; an error line when there is none.
    void ShowScreen();
};
