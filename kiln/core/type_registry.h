// The one registration of each component type: its name in scene files, its designer-set fields
// and its methods callable by name (timed calls, animation events, button actions). Loading,
// template copying and timed calls all go through it.
//
//   class Spinner : public kiln::Component {
//   public:
//       static void describe(kiln::TypeBuilder<Spinner>& type) {
//           type.field("speed", &Spinner::speed).method("Reverse", &Spinner::Reverse);
//       }
//       ...
//   };
//   kiln::TypeRegistry::global().add<Spinner>("Spinner");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "kiln/base/assert.h"
#include "kiln/core/component.h"
#include "kiln/core/field_codec.h"
#include "kiln/core/method_argument.h"
#include "kiln/core/type_name.h"

namespace kiln {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> load;
    std::function<void(const Component&, Component&, const CopyContext&)> copy;
    // True when `address` is this field (or an element of it); `where` gets an index suffix.
    std::function<bool(const Component&, const void* address, std::string& where)> locate;
};

// A method callable by name with one argument of the kind given by `argument` (the index in
// MethodArgument: 1 int, 2 float, 3 string).
struct ArgumentMethod {
    std::string name;
    std::size_t argument;
    std::function<void(Component&, const MethodArgument&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<std::pair<std::string, std::function<void(Component&)>>> methods;
    std::vector<ArgumentMethod> argumentMethods;

    const FieldInfo* findField(std::string_view fieldName) const;
    const std::function<void(Component&)>* findMethod(std::string_view methodName) const;
    const ArgumentMethod* findArgumentMethod(std::string_view methodName) const;
    // Whether `methodName` can be called with `argument` (std::monostate: with none). A whole
    // number also goes to a method that takes a float.
    bool takes(std::string_view methodName, const MethodArgument& argument) const;
    // Calls it; `takes` must be true.
    void call(Component& component, std::string_view methodName,
              const MethodArgument& argument) const;
    // The registered name of the field at `address` in `component`, or an empty string.
    std::string fieldAt(const Component& component, const void* address) const;
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A designer-set field. `member` may belong to a base class of C.
    template <class F, class Owner>
    TypeBuilder& field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        info_.fields.push_back(FieldInfo{
            std::move(name),
            [member](Component& component, const Json& json, LoadContext& context) {
                FieldCodec<F>::load(static_cast<C&>(component).*member, json, context);
            },
            [member](const Component& from, Component& to, const CopyContext& remap) {
                FieldCodec<F>::copy(static_cast<const C&>(from).*member,
                                    static_cast<C&>(to).*member, remap);
            },
            [member](const Component& component, const void* address, std::string& where) {
                return FieldCodec<F>::locate(static_cast<const C&>(component).*member, address,
                                             where);
            }});
        return *this;
    }

    // The field added last must be a number above zero in files (a mass, a radius): anything
    // else is a load error at its place instead of a broken body at play time.
    TypeBuilder& positive() {
        FieldInfo& last = info_.fields.back();
        last.load = [load = std::move(last.load)](Component& component, const Json& json,
                                                  LoadContext& context) {
            if (json.is_number() && !(json.get<double>() > 0.0)) {
                return context.error("expected a number above zero");
            }
            load(component, json, context);
        };
        return *this;
    }

    // A method callable by name. `method` may belong to a base class of C.
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, C>);
        info_.methods.emplace_back(std::move(name), [method](Component& component) {
            (static_cast<C&>(component).*method)();
        });
        return *this;
    }

    // A method callable by name with one int, float or string argument.
    template <class Owner, class Argument>
    TypeBuilder& method(std::string name, void (Owner::*method)(Argument)) {
        static_assert(std::is_base_of_v<Owner, C>);
        using Plain = std::remove_cvref_t<Argument>;
        static_assert(std::is_same_v<Plain, int> || std::is_same_v<Plain, float> ||
                      std::is_same_v<Plain, std::string>);
        info_.argumentMethods.push_back(
            ArgumentMethod{std::move(name), MethodArgument(Plain{}).index(),
                           [method](Component& component, const MethodArgument& argument) {
                               (static_cast<C&>(component).*method)(std::get<Plain>(argument));
                           }});
        return *this;
    }

    // Takes over the fields and methods of an already registered base class; an unregistered
    // base is a programmer error (KILN_ASSERT).
    template <class Base>
    TypeBuilder& inherits();

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // The process-wide registry: filled at start-up (and by tests with types of their own), never
    // changed after. Registering a type a second time changes nothing; a name another type holds
    // is a programmer error (KILN_ASSERT), and the name keeps naming the first.
    static TypeRegistry& global();

    template <class C>
    const TypeInfo& add(std::string name) {
        static_assert(std::is_base_of_v<Component, C>);
        if (const TypeInfo* existing = find(typeid(C))) return *existing;
        KILN_ASSERT(!find(std::string_view(name)),
                    "the type name '" + name + "' is another type's already; " + fullTypeName<C>() +
                        " needs a name of its own");
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(C);
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
            info->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        }
        TypeBuilder<C> builder(*info);
        if constexpr (requires { C::describe(builder); }) C::describe(builder);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class C>
template <class Base>
TypeBuilder<C>& TypeBuilder<C>::inherits() {
    static_assert(std::is_base_of_v<Base, C>);
    const TypeInfo* base = TypeRegistry::global().find(typeid(Base));
    if (!KILN_ASSERT(base, info_.name + " inherits from " + fullTypeName<Base>() +
                               ", which is not registered yet: register the base first")) {
        return *this;
    }
    info_.fields.insert(info_.fields.end(), base->fields.begin(), base->fields.end());
    info_.methods.insert(info_.methods.end(), base->methods.begin(), base->methods.end());
    info_.argumentMethods.insert(info_.argumentMethods.end(), base->argumentMethods.begin(),
                                 base->argumentMethods.end());
    return *this;
}

}  // namespace kiln
