// Registers the components of game/level with kiln::TypeRegistry.
#pragma once

void registerGameLevelTypes();
