// FieldCodec<T>: how a designer-set field of type T is read from JSON, copied into an
// instantiated copy (remapping references inside the copied tree), and searched for the address
// of a failing Ref. Engine modules add codecs for their own asset types by specialising it.
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "kiln/core/enum_names.h"
#include "kiln/core/load_context.h"
#include "kiln/core/ref.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/template_ref.h"
#include "kiln/core/type_name.h"
#include "kiln/math/rotation.h"

namespace kiln {

using Json = nlohmann::json;

template <class T, class Enable = void>
struct FieldCodec;

// Plain values copy as they are and hold no references.
template <class T>
struct ValueCodec {
    static void copy(const T& from, T& to, const CopyContext&) { to = from; }
    static bool locate(const T&, const void*, std::string&) { return false; }
};

template <>
struct FieldCodec<bool> : ValueCodec<bool> {
    static void load(bool& out, const Json& json, LoadContext& context) {
        if (!json.is_boolean()) return context.error("expected true or false");
        out = json.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : ValueCodec<T> {
    static void load(T& out, const Json& json, LoadContext& context) {
        if (!json.is_number_integer()) return context.error("expected a whole number");
        out = json.get<T>();
    }
};

namespace detail {
// Reads an enumeration written as one of `names` (index = value) or as a number in range.
void loadEnumByName(int& out, const Json& json, LoadContext& context, const char* const* names,
                    int count);
}  // namespace detail

// Enumerations are written by the names declared in EnumNames<E>, or as their number.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : ValueCodec<T> {
    static void load(T& out, const Json& json, LoadContext& context) {
        static_assert(
            requires { EnumNames<T>::names; },
            "an enum field needs its names: declare kiln::EnumNames<E> beside it");
        constexpr auto& names = EnumNames<T>::names;
        int value = static_cast<int>(out);
        detail::loadEnumByName(value, json, context, std::data(names),
                               static_cast<int>(std::size(names)));
        out = static_cast<T>(value);
    }
};

namespace detail {
// Reads a number that stays finite as a T (1e39 does not, as a float): a position, a speed or a
// gravity at infinity leaves a level that never ends. The problem, or nullptr.
template <class T>
const char* readFinite(const Json& json, T& out) {
    if (!json.is_number()) return "expected a number";
    const T value = json.get<T>();
    if (!std::isfinite(value)) return "expected a finite number";
    out = value;
    return nullptr;
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : ValueCodec<T> {
    static void load(T& out, const Json& json, LoadContext& context) {
        if (const char* problem = detail::readFinite(json, out)) context.error(problem);
    }
};

template <>
struct FieldCodec<std::string> : ValueCodec<std::string> {
    static void load(std::string& out, const Json& json, LoadContext& context) {
        if (!json.is_string()) return context.error("expected a string");
        out = json.get<std::string>();
    }
};

namespace detail {
// Reads an array of exactly N numbers, each finite as a float.
template <int N>
bool readNumbers(const Json& json, LoadContext& context, float (&values)[N]) {
    if (!json.is_array() || json.size() != N) {
        context.error("expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (const char* problem = readFinite(json[i], values[i])) {
            auto scope = context.at(static_cast<std::size_t>(i));
            context.error(problem);
            return false;
        }
    }
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<glm::vec2> : ValueCodec<glm::vec2> {
    static void load(glm::vec2& out, const Json& json, LoadContext& context) {
        float v[2];
        if (detail::readNumbers<2>(json, context, v)) out = {v[0], v[1]};
    }
};

template <>
struct FieldCodec<glm::vec3> : ValueCodec<glm::vec3> {
    static void load(glm::vec3& out, const Json& json, LoadContext& context) {
        float v[3];
        if (detail::readNumbers<3>(json, context, v)) out = {v[0], v[1], v[2]};
    }
};

// Colours are [r, g, b] or [r, g, b, a], each 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<glm::vec4> : ValueCodec<glm::vec4> {
    static void load(glm::vec4& out, const Json& json, LoadContext& context);
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> : ValueCodec<glm::quat> {
    static void load(glm::quat& out, const Json& json, LoadContext& context) {
        float v[3];
        if (detail::readNumbers<3>(json, context, v)) out = quatFromEuler({v[0], v[1], v[2]});
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void load(std::vector<T>& out, const Json& json, LoadContext& context) {
        if (!json.is_array()) return context.error("expected an array");
        out.clear();
        out.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto scope = context.at(i);
            FieldCodec<T>::load(out[i], json[i], context);
        }
    }
    static void copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& remap) {
        to.clear();
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::copy(from[i], to[i], remap);
    }
    static bool locate(const std::vector<T>& list, const void* address, std::string& where) {
        if (address == &list) return true;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (FieldCodec<T>::locate(list[i], address, where)) {
                where = "[" + std::to_string(i) + "]" + where;
                return true;
            }
        }
        return false;
    }
};

// References name an object by its path within the same file ("Ball/Shell"), or null.
// A Ref to a component type binds the first component of that type on the object.
template <class T>
struct FieldCodec<Ref<T>> {
    static void load(Ref<T>& out, const Json& json, LoadContext& context) {
        out.reset();
        if (json.is_null()) return;
        if (!json.is_string()) return context.error("expected an object path or null");
        context.deferReference(json.get<std::string>(), [&out](SceneObject& target) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = Ref<T>(&target);
            } else if constexpr (std::is_same_v<T, SceneNode>) {
                out = Ref<T>(&target.node());
            } else {
                T* component = target.getComponent<T>();
                if (!component) return "object '" + target.path() + "' has no such component";
                out = Ref<T>(component);
            }
            return std::string();
        });
    }
    static void copy(const Ref<T>& from, Ref<T>& to, const CopyContext& remap) {
        if constexpr (std::is_same_v<T, SceneNode>) {
            SceneNode* node = from.get();
            Object* copied = node ? remap.find(&node->object()) : nullptr;
            to = copied ? Ref<T>(&static_cast<SceneObject*>(copied)->node()) : from;
        } else {
            to = Ref<T>(remap.remap(from.get()));
        }
    }
    static bool locate(const Ref<T>& ref, const void* address, std::string&) {
        return address == &ref;
    }
};

namespace detail {
// The root of the template named by `json` (an asset path), read once and kept by the engine;
// nullptr for null, and for a path that cannot be loaded (reported to `context`).
const SceneObject* loadTemplateRoot(const Json& json, LoadContext& context);
}  // namespace detail

template <class T>
struct FieldCodec<TemplateRef<T>> {
    static void load(TemplateRef<T>& out, const Json& json, LoadContext& context) {
        out = TemplateRef<T>();
        const SceneObject* stored = detail::loadTemplateRoot(json, context);
        if (!stored) return;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = TemplateRef<T>(const_cast<SceneObject&>(*stored));
        } else {
            T* root = stored->template getComponent<T>();
            if (!root) return context.error("the template's root has no " + fullTypeName<T>());
            out = TemplateRef<T>(*root);
        }
    }
    // Templates are shared assets: a copy names the same one.
    static void copy(const TemplateRef<T>& from, TemplateRef<T>& to, const CopyContext&) {
        to = from;
    }
    static bool locate(const TemplateRef<T>& ref, const void* address, std::string&) {
        return address == &ref;
    }
};

}  // namespace kiln
