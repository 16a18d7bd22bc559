// Registers the components of game/audio with kiln::TypeRegistry.
#pragma once

void registerGameAudioTypes();
