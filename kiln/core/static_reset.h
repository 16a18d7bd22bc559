// The static state a game's design keeps outside any engine (its static events, its singletons,
// the player's progress) lives as long as the program. Each Engine is a new game, though: as it is
// made it runs every reset registered here, so that the game's static state starts as it did when
// the program started. A game registers its one reset at start-up, beside its types; the list is
// then fixed, like the type registry. Engine state never goes here: it lives in the engine.
#pragma once

namespace kiln {

class Engine;

// Called at the end of the Engine constructor with the engine being made, complete but empty.
using StaticReset = void (*)(Engine& made);

// Registers `reset` to run for every engine made from now on; registering a function again
// changes nothing. Main thread, at start-up.
void addStaticReset(StaticReset reset);

namespace detail {
// Runs the registered resets in the order they were registered (the Engine constructor's part).
void runStaticResets(Engine& made);
}  // namespace detail

}  // namespace kiln
