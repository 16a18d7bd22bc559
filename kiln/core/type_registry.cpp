#include "kiln/core/type_registry.h"

#include <algorithm>

namespace kiln {

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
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
    auto found = std::find_if(argumentMethods.begin(), argumentMethods.end(),
                              [&](const ArgumentMethod& method) { return method.name == methodName; });
    return found == argumentMethods.end() ? nullptr : &*found;
}

std::string TypeInfo::fieldAt(const Component& component, const void* address) const {
    for (const FieldInfo& field : fields) {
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
    TypeInfo& added = *info;
    types_.push_back(std::move(info));
    byName_[added.name] = &added;
    byType_[added.type] = &added;
    return added;
}

}  // namespace kiln
