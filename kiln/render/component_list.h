// Private to the render components: the enabled components of one kind, kept by OnEnable and
// OnDisable (the engine calls OnDisable before any component dies, also at teardown), so the
// render system never searches the scene for them.
#pragma once

#include <algorithm>
#include <vector>

namespace kiln::detail {

template <class T>
class ComponentList {
public:
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace kiln::detail
