// How scene files write an AnimationEvents::AnimEvent: as its array of calls. Included by the
// .cpp of every component that describes such a field.
#pragma once

#include "game/ui/widgets/animation_events.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/ui_fields.h"

namespace kiln {

// An event list is stored as its array of calls.
template <>
struct FieldCodec<AnimationEvents::AnimEvent> {
    using Calls = FieldCodec<std::vector<ui::MethodCall>>;
    static void load(AnimationEvents::AnimEvent& out, const Json& json, LoadContext& context) {
        Calls::load(out.calls, json, context);
    }
    static void copy(const AnimationEvents::AnimEvent& from, AnimationEvents::AnimEvent& to,
                     const CopyContext& remap) {
        Calls::copy(from.calls, to.calls, remap);
    }
    static bool locate(const AnimationEvents::AnimEvent& event, const void* address,
                       std::string& where) {
        return Calls::locate(event.calls, address, where);
    }
};

}  // namespace kiln
