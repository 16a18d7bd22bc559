// The game's static state — the static events of every subsystem, the singletons, the player's
// progress and the few static flags and references — as its design has it: it lives as long as
// the program. An engine is a new game, though, so registerGameTypes() registers this one reset
// with kiln::addStaticReset, and every engine made starts it from where the program started.
#pragma once

namespace kiln {
class Engine;
}

// Empties every static event, forgets every singleton instance and static reference, and starts
// PlayerData afresh on `made`'s preferences.
void resetStaticState(kiln::Engine& made);
