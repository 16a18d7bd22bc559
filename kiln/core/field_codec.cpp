/*
 * Turns JSON values into enumeration numbers, four-component vectors and template roots while
 * objects are loaded. Input of the wrong form is reported through the LoadContext instead of being
 * thrown, and the enum and vector loaders then leave the output as it was.
 */
#include "kiln/core/field_codec.h"

#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"

namespace kiln {

namespace detail {
void loadEnumByName(int& out, const Json& json, LoadContext& context, const char* const* names,
                    int count) {
    // Built up front because both error messages use it; names Sun and Rain give "Sun", "Rain".
    std::string expected;
    for (int i = 0; i < count; ++i) expected += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    if (json.is_string()) {
        const std::string name = json.get<std::string>();
        for (int i = 0; i < count; ++i) {
            if (name == names[i]) {
                out = i;
                return;
            }
        }
        return context.error("unknown value \"" + name + "\" (expected one of " + expected + ")");
    }
    // An integer works as an index into names: with two names 0 and 1 are accepted, while 2 and -1
    // fall through to the error.
    if (json.is_number_integer()) {
        const auto value = json.get<long long>();
        if (value >= 0 && value < count) {
            out = static_cast<int>(value);
            return;
        }
    }
    context.error("expected one of " + expected);
}
}  // namespace detail

void FieldCodec<glm::vec4>::load(glm::vec4& out, const Json& json, LoadContext& context) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        // Checked before std::stoi, which would throw on a pair without digits and accept a sign
        // or space. "#ff8000" becomes 1.0, 0.502, 0.0 with alpha 1.0.
        const bool shaped =
            (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) return context.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    // Three numbers are taken as given, without dividing by 255, and alpha becomes 1.
    if (json.is_array() && json.size() == 3) {
        float v[3];
        if (detail::readNumbers<3>(json, context, v)) out = {v[0], v[1], v[2], 1.0f};
        return;
    }
    float v[4];
    if (detail::readNumbers<4>(json, context, v)) out = {v[0], v[1], v[2], v[3]};
}

// Null is returned both for a JSON null, which is valid, and for a failure, which also records an
// error.
const SceneObject* detail::loadTemplateRoot(const Json& json, LoadContext& context) {
    if (json.is_null()) return nullptr;
    if (!json.is_string()) {
        context.error("expected a template path or null");
        return nullptr;
    }
    const ObjectTemplate* stored = context.engine().loadTemplate(json.get<std::string>());
    if (!stored) {
        context.error("the template cannot be loaded");
        return nullptr;
    }
    return &stored->root();
}

}  // namespace kiln
