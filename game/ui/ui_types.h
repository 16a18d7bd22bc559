// Registers the components of game/ui and its screen folders with kiln::TypeRegistry.
#pragma once

void registerGameUITypes();
