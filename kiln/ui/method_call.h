// MethodCall: a designer-bound call of a method by name on a component of some object, as a
// button's click list in a scene file holds them:
//   "onClick": [ { "target": "Menu/Settings", "method": "ShowUI" },
//                { "target": "Audio", "component": "SoundPlayer", "method": "PlayClick" },
//                { "target": "Notes", "method": "DisplayCashNote", "argument": 2.5 } ]
// Without "component" the call goes to the first component on the target whose registration
// declares the method. An "argument" (a number or a string) goes to a method registered with one
// argument of that kind (a whole number also to a float). Loading checks that the target exists
// and has such a method (the codec is in kiln/ui/ui_fields.h).
#pragma once

#include <string>

#include "kiln/core/method_argument.h"
#include "kiln/core/ref.h"

namespace kiln {

class Component;
class SceneObject;

namespace ui {

struct MethodCall {
    Ref<SceneObject> target;
    std::string component;  // registered type name, or empty for any
    std::string method;
    MethodArgument argument;  // std::monostate: the method takes none

    // The component that would be called now, or nullptr.
    Component* receiver() const;
    // Calls it inside the engine's dispatcher. A gone target or a missing method logs one error
    // line naming `owner` and `what` (e.g. "onClick[0]"); returns whether the call completed.
    bool invoke(const Component& owner, const std::string& what) const;
};

}  // namespace ui
}  // namespace kiln
