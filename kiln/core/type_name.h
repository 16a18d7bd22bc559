// Readable class names for log lines: the namespace-qualified name with "." between the parts
// ("Orbel.GameManager").
#pragma once

#include <string>
#include <typeinfo>

namespace kiln {

std::string readableTypeName(const std::type_info& type);

template <class T>
std::string fullTypeName() {
    return readableTypeName(typeid(T));
}

}  // namespace kiln
