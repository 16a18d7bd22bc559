// SampleGetPool: a hands-on check of a pool. A primary click while it holds nothing takes an
// object from `bulletPool` and hangs it under this node; a right click gives it back.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class ObjectPoolManager;

namespace kiln {
class SceneObject;
}  // namespace kiln

class SampleGetPool : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<SampleGetPool>& type);

    kiln::Ref<ObjectPoolManager> bulletPool;
    kiln::Ref<kiln::SceneObject> test;

    void Update() override;
};
