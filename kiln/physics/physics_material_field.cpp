/*
 * Reads a material from a JSON object as all or nothing: values go into a working copy, and the
 * target changes only when every member present was good.
 */
#include "kiln/physics/physics_material_field.h"

#include <string>

namespace kiln {

void FieldCodec<PhysicsMaterial>::load(PhysicsMaterial& out, const Json& json,
                                       LoadContext& context) {
    if (!json.is_object()) {
        return context.error(
            "expected an object with staticFriction, dynamicFriction and bounciness");
    }
    // Starts from the target's present values, so a member the object leaves out stays as it was.
    PhysicsMaterial read = out;
    struct Member {
        const char* name;
        float* value;
    };
    const Member members[] = {{"staticFriction", &read.staticFriction},
                              {"dynamicFriction", &read.dynamicFriction},
                              {"bounciness", &read.bounciness}};
    // A bad member only clears this flag and the loop goes on, so one load reports all of them.
    bool good = true;
    for (auto item = json.begin(); item != json.end(); ++item) {
        auto scope = context.at(item.key());
        const Member* member = nullptr;
        for (const Member& candidate : members) {
            if (item.key() == candidate.name) member = &candidate;
        }
        if (!member) {
            context.error("unknown member; expected staticFriction, dynamicFriction or bounciness");
            good = false;
        } else if (!item->is_number() || item->get<float>() < 0.0f) {
            context.error("expected a number of zero or more");
            good = false;
        } else {
            *member->value = item->get<float>();
        }
    }
    if (good) out = read;
}

}  // namespace kiln
