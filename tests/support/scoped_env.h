// An environment variable set (or unset) for as long as the object lives, then put back as it
// was: the environment belongs to the whole process, and one process may run many tests.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

namespace kiln::test {

class ScopedEnv {
public:
    // A null `value` unsets the variable.
    ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* before = getenv(name_.c_str())) before_ = before;
        set(value);
    }
    ~ScopedEnv() { set(before_ ? before_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Another value while the object lives; null unsets it.
    void set(const char* value) const {
        if (value) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace kiln::test
