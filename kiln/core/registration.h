// What a component header needs to declare its registration: the builder that its
// `static void describe(kiln::TypeBuilder<C>&)` receives. The builder itself, with the field
// codecs and the JSON machinery behind them, is included only by the `.cpp` that describes the
// fields (kiln/core/type_registry.h), so headers stay cheap to include.
#pragma once

namespace kiln {
template <class C>
class TypeBuilder;
}  // namespace kiln
