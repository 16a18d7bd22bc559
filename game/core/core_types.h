// Registers the components of game/core with kiln::TypeRegistry.
#pragma once

void registerGameCoreTypes();
