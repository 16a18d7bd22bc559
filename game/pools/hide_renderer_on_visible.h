// HideRendererOnVisible: switches its object's mesh renderer off the first time a camera would
// draw it, for helpers that must stay in the scene (a collider's shape, a marker) but never show.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class HideRendererOnVisible : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<HideRendererOnVisible>& type);

    void OnBecameVisible() override;
};
