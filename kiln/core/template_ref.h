// TemplateRef<T>: a designer-set reference to an object template file whose root carries a T,
// for components that make copies of it at run time (a screen's model, a pop-up). Scene files
// write it as the template's asset path, "templates/ui/main_menu.json", or null. Loading reads
// the template once (the engine keeps it) and refuses a file that cannot be read or whose root
// has no T, so a loaded reference is either empty or names a usable template. A
// TemplateRef<SceneObject> takes any template and names its root object. Its codec is in
// kiln/core/field_codec.h.
#pragma once

#include "kiln/base/errors.h"
#include "kiln/core/ref.h"

namespace kiln {

template <class T>
class TemplateRef {
public:
    TemplateRef() = default;
    // The template whose root carries `root` (never a live object: copy it with Instantiate).
    explicit TemplateRef(T& root) : root_(&root) {}

    // The T on the template's root, or nullptr when none is set.
    T* get() const { return root_.get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Checked access: an empty reference raises the engine error that names this field.
    T& operator*() const {
        T* root = get();
        if (!root) throw MissingReference(this, "no template is set");
        return *root;
    }

private:
    Ref<T> root_;
};

}  // namespace kiln
