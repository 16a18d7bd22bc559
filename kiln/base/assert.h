// Two tiers for what goes wrong. Bad data (a file, a designer's wiring) gets one log line and the
// game goes on. A programmer error, the engine used against its contract, is asserted:
// KILN_ASSERT(condition, message) stops a debug or sanitizer build at once with the message, so
// the fault is fixed where it is made; a release build logs it as one error line and the caller
// goes on softly. The macro yields whether the condition held, and builds the message only when
// it did not:
//
//   if (!KILN_ASSERT(base, "register " + fullTypeName<Base>() + " first")) return *this;
#pragma once

#include <string_view>

namespace kiln {

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAssertsAreFatal = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
inline constexpr bool kAssertsAreFatal = true;
#else
inline constexpr bool kAssertsAreFatal = false;
#endif
#else
inline constexpr bool kAssertsAreFatal = false;
#endif

namespace detail {
// Logs "assertion failed: <message> (<condition> at <file>:<line>)"; aborts when asserts are
// fatal, otherwise returns false.
bool assertionFailed(const char* condition, std::string_view message, const char* file, int line,
                     bool fatal);
}  // namespace detail

}  // namespace kiln

#define KILN_ASSERT(condition, message)                                         \
    (static_cast<bool>(condition) ||                                            \
     ::kiln::detail::assertionFailed(#condition, (message), __FILE__, __LINE__, \
                                     ::kiln::kAssertsAreFatal))
