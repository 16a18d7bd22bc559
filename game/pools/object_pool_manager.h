// ObjectPoolManager: a self-contained pool of one template. When the scene starts it makes
// `initialCountOnScene` inactive instances under its own node; GiveGameObject hands out an idle
// one (or, with `canGrow`, a new one when none is idle) and ReturnObject takes it back.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/template_ref.h"

namespace kiln {
class SceneNode;
class SceneObject;
}  // namespace kiln

class ObjectPoolManager : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ObjectPoolManager>& type);

    std::vector<kiln::Ref<kiln::SceneObject>> obstaclePool;
    kiln::Ref<kiln::SceneNode> objectPoolParent;
    kiln::TemplateRef<kiln::SceneObject> objectToPool;
    int initialCountOnScene = 0;
    bool canGrow = false;

    void Start() override;

    // An active instance, or nullptr when none is idle and the pool may not grow.
    kiln::SceneObject* GiveGameObject();
    void ReturnObject(kiln::SceneObject& p_object);

private:
    kiln::SceneObject& MakeInstance();
};
