// Vantorel::ObjectPoolManager: a group of templates handed out through the recycler. Each
// hand-out picks one of `objectToPool` at random (variants of one effect); with `maxCount` set it
// hands out nothing while that many instances of the pick lie idle.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/template_ref.h"

namespace kiln {
class SceneObject;
}  // namespace kiln

namespace Vantorel {

class ObjectPoolManager : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ObjectPoolManager>& type);

    std::vector<kiln::TemplateRef<kiln::SceneObject>> objectToPool;
    // 0 or less: no cap. The cap counts idle instances of the picked template, not those in use.
    int maxCount = 0;

    // An active instance, or nullptr when the cap holds (callers then show nothing).
    kiln::SceneObject* GiveGameObject();
    void ReturnObject(kiln::SceneObject& p_object);
};

}  // namespace Vantorel
