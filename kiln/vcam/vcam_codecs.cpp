/*
 * Reads lenses and blends from scene JSON. Both loaders first pass the object through
 * onlyKnownKeys, and a non-object or a stray key stops them before anything is written. After
 * that, a key that is present overwrites its member and an absent one leaves it as it was.
 */
#include "kiln/vcam/vcam_codecs.h"

#include <array>
#include <utility>

namespace kiln {

namespace {
template <class Members>
bool onlyKnownKeys(const Json& json, const Members& known, LoadContext& context) {
    if (!json.is_object()) {
        context.error("expected an object");
        return false;
    }
    bool ok = true;
    // The loop goes on after a stray key, so one load reports them all: {"fov": 50, "near": 1}
    // gives two errors and the lens keeps its values.
    for (const auto& [key, value] : json.items()) {
        bool found = false;
        for (const char* name : known) found = found || key == name;
        if (!found) {
            auto scope = context.at(key);
            context.error("unknown key '" + key + "'");
            ok = false;
        }
    }
    return ok;
}
}  // namespace

void FieldCodec<Lens>::load(Lens& out, const Json& json, LoadContext& context) {
    const std::array<const char*, 3> keys{"fieldOfView", "nearClip", "farClip"};
    if (!onlyKnownKeys(json, keys, context)) return;
    std::pair<const char*, float*> members[] = {
        {"fieldOfView", &out.fieldOfView}, {"nearClip", &out.nearClip}, {"farClip", &out.farClip}};
    for (auto [name, target] : members) {
        if (!json.contains(name)) continue;
        auto scope = context.at(name);
        FieldCodec<float>::load(*target, json[name], context);
    }
}

void FieldCodec<CameraBlend>::load(CameraBlend& out, const Json& json, LoadContext& context) {
    const std::array<const char*, 2> keys{"style", "time"};
    if (!onlyKnownKeys(json, keys, context)) return;
    if (json.contains("style")) {
        auto scope = context.at("style");
        // Names match exactly, case included, so "cut" or a number ends in the error below. The
        // style then stays as it was, and "time" is still read.
        const std::pair<const char*, BlendStyle> styles[] = {{"Cut", BlendStyle::Cut},
                                                             {"EaseInOut", BlendStyle::EaseInOut},
                                                             {"EaseIn", BlendStyle::EaseIn},
                                                             {"Linear", BlendStyle::Linear}};
        bool found = false;
        for (auto [name, style] : styles) {
            if (json["style"] == name) {
                out.style = style;
                found = true;
            }
        }
        if (!found) context.error("expected Cut, EaseInOut, EaseIn or Linear");
    }
    if (json.contains("time")) {
        auto scope = context.at("time");
        FieldCodec<float>::load(out.time, json["time"], context);
    }
}

}  // namespace kiln
