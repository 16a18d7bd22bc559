// Registers every component of the game with kiln::TypeRegistry, so that scene and template
// files can name them. Call once at start-up, before the first scene is loaded.
#pragma once

void registerGameTypes();
