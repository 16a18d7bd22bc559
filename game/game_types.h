// Registers every component of the game with kiln::TypeRegistry, so that scene and template
// files can name them, and the reset of the game's static state (static_state.h) with
// kiln::addStaticReset, so that every engine made afterwards starts a new game. Call once at
// start-up, before the first engine is made.
#pragma once

void registerGameTypes();
