/*
 * Adds SoundDirector to the global type registry under its class name.
 */
#include "game/audio/audio_types.h"

#include "game/audio/sound_director.h"
#include "kiln/core/type_registry.h"

void registerGameAudioTypes() {
    kiln::TypeRegistry::global().add<SoundDirector>("SoundDirector");
}
