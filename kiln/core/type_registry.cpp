/*
 * Looks up registered component types and, within one type, its fields and methods by name, and
 * calls a method with a fitted argument. Callers ask takes first and then call, which dereferences
 * the lookup results untested. The registry owns each TypeInfo through types_, while both maps
 * hold plain pointers to the same objects, which stay at one address as more types are added.
 */
#include "kiln/core/type_registry.h"

#include <algorithm>
#include <optional>

namespace kiln {

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    // The first match wins: where a name is listed twice, as can happen after inherits, the
    // earlier entry hides the later one.
    auto found = std::find_if(fields.begin(), fields.end(),
                              [&](const FieldInfo& field) { return field.name == fieldName; });
    return found == fields.end() ? nullptr : &*found;
}

const std::function<void(Component&)>* TypeInfo::findMethod(std::string_view methodName) const {
    auto found = std::find_if(methods.begin(), methods.end(),
                              [&](const auto& method) { return method.first == methodName; });
    return found == methods.end() ? nullptr : &found->second;
}

const ArgumentMethod* TypeInfo::findArgumentMethod(std::string_view methodName) const {
    auto found =
        std::find_if(argumentMethods.begin(), argumentMethods.end(),
                     [&](const ArgumentMethod& method) { return method.name == methodName; });
    return found == argumentMethods.end() ? nullptr : &*found;
}

namespace {
// `given` as the argument kind `wanted` (an index of MethodArgument), when it fits.
std::optional<MethodArgument> fitArgument(const MethodArgument& given, std::size_t wanted) {
    if (given.index() == wanted) return given;
    // An int 3 reaches a float method as 3.0f; the reverse, 2.5f for an int method, gives nullopt.
    if (std::holds_alternative<int>(given) && wanted == MethodArgument(0.0f).index()) {
        return MethodArgument(static_cast<float>(std::get<int>(given)));
    }
    return std::nullopt;
}
}  // namespace

bool TypeInfo::takes(std::string_view methodName, const MethodArgument& argument) const {
    // Methods with and without an argument are searched in separate lists, so one name may stand
    // in both and the argument decides which is meant.
    if (std::holds_alternative<std::monostate>(argument)) return findMethod(methodName);
    const ArgumentMethod* method = findArgumentMethod(methodName);
    return method && fitArgument(argument, method->argument);
}

void TypeInfo::call(Component& component, std::string_view methodName,
                    const MethodArgument& argument) const {
    if (std::holds_alternative<std::monostate>(argument)) {
        (*findMethod(methodName))(component);
        return;
    }
    const ArgumentMethod& method = *findArgumentMethod(methodName);
    method.call(component, *fitArgument(argument, method.argument));
}

std::string TypeInfo::fieldAt(const Component& component, const void* address) const {
    for (const FieldInfo& field : fields) {
        // Fresh for each field, so that no suffix carries over from a field that did not match.
        std::string where;
        if (field.locate(component, address, where)) return field.name + where;
    }
    return {};
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Taken before the move below empties info; moving the unique_ptr leaves the object itself in
    // place.
    TypeInfo& added = *info;
    types_.push_back(std::move(info));
    byName_.emplace(added.name, &added);  // a name already taken keeps naming the first type
    byType_[added.type] = &added;
    return added;
}

}  // namespace kiln
