/*
 * Disables the mesh renderer on its own object, if there is one; nothing here enables it again.
 */
#include "game/pools/hide_renderer_on_visible.h"

#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/mesh_renderer.h"

void HideRendererOnVisible::describe(kiln::TypeBuilder<HideRendererOnVisible>&) {}

void HideRendererOnVisible::OnBecameVisible() {
    if (kiln::MeshRenderer* mesh = gameObject().getComponent<kiln::MeshRenderer>()) {
        mesh->setEnabled(false);
    }
}
