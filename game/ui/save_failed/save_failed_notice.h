// SaveFailedNotice: a strip across the top of the screen, over everything, that tells the player
// their progress could not be saved (a full disk, a folder that cannot be written). The game goes
// on, with the progress kept in memory for the next save to try again; the strip goes by itself
// after a few seconds and lets every tap through. Built in code, like the load error screen.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/task.h"

class SaveFailedNotice : public kiln::Component {
public:
    // What the strip says.
    static constexpr const char* kTitle = "Your progress could not be saved";
    static constexpr const char* kDetail = "The game goes on; the next win tries again.";
    // Game seconds it shows for.
    static constexpr float kShownSeconds = 6.0f;

    // Shows the strip over `engine`'s screen, or shows it for longer when it is up already.
    static SaveFailedNotice& Show(kiln::Engine& engine);

private:
    kiln::Task HideLater();
};
