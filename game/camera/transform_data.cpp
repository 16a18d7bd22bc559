/*
 * Reads a node's world and local pose at one moment and later writes part of it back; the member
 * function forwards to the free one, so both restore alike.
 */
#include "game/camera/transform_data.h"

#include "kiln/core/scene_node.h"

TransformData::TransformData(const kiln::SceneNode& p_node)
    : worldPosition(p_node.position()),
      worldRotaion(p_node.rotation()),
      worldScale(p_node.lossyScale()),
      localPosition(p_node.localPosition()),
      localRotation(p_node.localRotation()),
      localScale(p_node.localScale()) {}

void TransformData::ApplyTransfromData(kiln::SceneNode& p_transform) const {
    Util::ApplyTransformData(p_transform, *this);
}

namespace Util {
void ApplyTransformData(kiln::SceneNode& p_transform, const TransformData& p_transformData) {
    p_transform.setPosition(p_transformData.worldPosition);
    p_transform.setRotation(p_transformData.worldRotaion);
    // The recorded world scale is not written, so the size in the world still depends on the
    // node's parent at this moment.
    p_transform.setLocalScale(p_transformData.localScale);
}
}  // namespace Util
