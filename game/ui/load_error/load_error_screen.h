// LoadErrorScreen: what the player sees when a level scene cannot be loaded, instead of the black
// screen the fade left: a panel over everything that says so, names the level, and offers to go
// back to the main menu. Built in code, so that it works even when the files that describe the
// game's other screens are what is damaged.
#pragma once

#include <string>

#include "kiln/core/component.h"

class LoadErrorScreen : public kiln::Component {
public:
    // The text of the panel's button.
    static constexpr const char* kBackText = "Back to the main menu";

    // Shows the panel over `engine`'s screen for `sceneName` (one at a time: a second failure
    // replaces the first panel's text).
    static LoadErrorScreen& Show(kiln::Engine& engine, const std::string& sceneName);

    // The button: closes the panel and starts the first level again, where the main menu waits
    // for the first tap. The saved progress stays as it was.
    void OnClickBack();

    const std::string& message() const { return m_message; }

private:
    void SetMessage(const std::string& sceneName);

    std::string m_message;
};
