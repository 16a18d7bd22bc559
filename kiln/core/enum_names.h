// EnumNames<E>: the names scene and template files write an enumeration's values with, declared
// once beside the enumeration. The name at index i stands for the value i, so the values must
// run 0, 1, 2, ... in the order listed:
//
//   enum class Weather { Sun, Rain };
//   template <>
//   struct kiln::EnumNames<Weather> {
//       static constexpr const char* names[] = {"Sun", "Rain"};
//   };
//
// A field of that type then reads "weather": "Rain"; the number 1 is still accepted. An enum
// field without declared names does not compile.
#pragma once

namespace kiln {

template <class E>
struct EnumNames;

}  // namespace kiln
