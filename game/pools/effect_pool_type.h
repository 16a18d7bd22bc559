// The effect pools of ObjectPoolLibraryCommon by their place in its list, in a header of their
// own so that the track's components can name the effect they show without pulling in the pools.
#pragma once

#include "kiln/core/enum_names.h"

namespace Vantorel {

// Written by name in scene files; NONE is written "NULL". The track's effects follow the trail.
enum class EffectPoolType { NONE = 0, TRAIL = 1, HIT_SPARK, COIN_BURST, SPLASH, GLASS_SHARDS };

}  // namespace Vantorel

template <>
struct kiln::EnumNames<Vantorel::EffectPoolType> {
    static constexpr const char* names[] = {"NULL",       "TRAIL",  "HIT_SPARK",
                                            "COIN_BURST", "SPLASH", "GLASS_SHARDS"};
};
