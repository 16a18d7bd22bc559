/*
 * Resolves a method named in data to a component and calls it, and loads, copies and locates such
 * calls. Loading reads the method, component and argument first and defers the target, because the
 * check on the target needs the other three. That check and every later invoke use the same
 * search. No component is stored in the call, so each invoke searches the target's components as
 * they are at that moment.
 */
#include "kiln/ui/method_call.h"

#include <variant>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/ui_fields.h"

namespace kiln {
namespace {

// The first component of `object` that can take the call.
Component* findReceiver(const SceneObject& object, const ui::MethodCall& call) {
    for (Component* candidate : object.components()) {
        const TypeInfo* type = candidate->typeInfo();
        if (!type || (!call.component.empty() && type->name != call.component)) continue;
        // The argument takes part in the match: a component that has the method but cannot take
        // this argument is passed over, and the search goes on.
        if (type->takes(call.method, call.argument)) return candidate;
    }
    return nullptr;
}

std::string describeCall(const ui::MethodCall& call) {
    return (call.component.empty() ? std::string() : call.component + ".") + call.method;
}

}  // namespace

namespace ui {

Component* MethodCall::receiver() const {
    const SceneObject* object = target.get();
    return object ? findReceiver(*object, *this) : nullptr;
}

bool MethodCall::invoke(const Component& owner, const std::string& what) const {
    const std::string who = detail::describe(owner) + ": " + what + ": ";
    // Checked before receiver(), which gives nullptr for a gone target and for a missing method
    // alike. The two get different messages, and the second one reads the target's path.
    if (!target) {
        log::error(who + "the target of " + describeCall(*this) +
                   " is not set or its object was destroyed");
        return false;
    }
    Component* called = receiver();
    if (!called) {
        log::error(who + "'" + target->path() + "' has no component with the method " +
                   describeCall(*this));
        return false;
    }
    return called->gameObject().engine().dispatch(
        *called, method.c_str(), [&] { called->typeInfo()->call(*called, method, argument); });
}

}  // namespace ui

void FieldCodec<ui::MethodCall>::load(ui::MethodCall& out, const Json& json, LoadContext& context) {
    if (!json.is_object())
        return context.error("expected an object with \"target\" and \"method\"");
    for (const auto& [key, value] : json.items()) {
        if (key != "target" && key != "component" && key != "method" && key != "argument") {
            auto scope = context.at(key);
            context.error(
                "unknown key (expected \"target\", \"component\", \"method\" or \"argument\")");
        }
    }
    {
        auto scope = context.at("method");
        if (!json.contains("method")) {
            context.error("missing");
        } else {
            FieldCodec<std::string>::load(out.method, json["method"], context);
        }
    }
    if (json.contains("component")) {
        auto scope = context.at("component");
        FieldCodec<std::string>::load(out.component, json["component"], context);
    }
    // Clears what `out` held before, so that a missing "argument" means a call without one.
    out.argument = std::monostate{};
    if (json.contains("argument")) {
        auto scope = context.at("argument");
        const Json& argument = json["argument"];
        // Whole numbers are tested first because is_number() accepts them too: 2 becomes an int,
        // 2.5 a float and "2" a string. A bool, null, array or object is an error.
        if (argument.is_number_integer()) {
            out.argument = argument.get<int>();
        } else if (argument.is_number()) {
            out.argument = argument.get<float>();
        } else if (argument.is_string()) {
            out.argument = argument.get<std::string>();
        } else {
            context.error("expected a number or a string");
        }
    }
    auto scope = context.at("target");
    out.target.reset();
    if (!json.contains("target") || !json["target"].is_string()) {
        return context.error("expected an object path");
    }
    // The callback holds `out` by reference, so `out` must stay at its address until the reference
    // is resolved. It returns the error text, or an empty string on success, and the target stays
    // unset unless a component takes the call.
    context.deferReference(json["target"].get<std::string>(), [&out](SceneObject& object) {
        if (!findReceiver(object, out)) {
            return "object '" + object.path() + "' has no component with the method " +
                   describeCall(out);
        }
        out.target = Ref<SceneObject>(&object);
        return std::string();
    });
}

void FieldCodec<ui::MethodCall>::copy(const ui::MethodCall& from, ui::MethodCall& to,
                                      const CopyContext& remap) {
    // Only the target needs `remap`, as it refers to an object; the other three are plain values.
    FieldCodec<Ref<SceneObject>>::copy(from.target, to.target, remap);
    to.component = from.component;
    to.method = from.method;
    to.argument = from.argument;
}

// Recognises only the address of the target. On a match it extends `where`, so "onClick[0]"
// becomes "onClick[0].target"; otherwise `where` is unchanged.
bool FieldCodec<ui::MethodCall>::locate(const ui::MethodCall& call, const void* address,
                                        std::string& where) {
    if (address != &call.target) return false;
    where += ".target";
    return true;
}

}  // namespace kiln
