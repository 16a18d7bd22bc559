// Registers the components of game/ball with kiln::TypeRegistry.
#pragma once

void registerGameBallTypes();
