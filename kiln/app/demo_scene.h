// The renderer's demo scene: a lit floor with a few shapes casting shadows, a cracked glass
// sphere holding coloured balls, and a looping particle burst. play.sh shows it while the game
// has no scene of its own to show.
#pragma once

namespace kiln {

class Engine;

// Builds the scene in the engine's active scene. Needs the engine's assets folder for the crack
// texture and the gem mesh; without them those two are left out (with an error line each).
void buildDemoScene(Engine& engine);

}  // namespace kiln
