// What the orbel executable adds to the renderer's demo scene: a UI overlay (a title, a button,
// a filling progress bar) and two virtual cameras the main camera blends between.
#pragma once

namespace kiln {
class Engine;
}

// Call after kiln::buildDemoScene. The camera changes on its own every few seconds and whenever
// the button is clicked.
void addDemoOverlay(kiln::Engine& engine);
