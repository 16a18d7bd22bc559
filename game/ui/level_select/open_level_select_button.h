// OpenLevelSelectButton: lets a button of another screen (the main menu's levels button) open the
// level select with a fresh list. A template cannot name the main scene's objects, so the button
// calls OpenLevelSelect by name and this finds the level select's controller among the loaded
// scenes.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class OpenLevelSelectButton : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<OpenLevelSelectButton>& type);

    // Opens the first active level select; an error line when there is none.
    void OpenLevelSelect();
};
