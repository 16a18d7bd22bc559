// Collectible: a pick-up on the track that the glass ball collects by rolling through its trigger
// volume, once: a ball that comes back through it before it is gone collects nothing more. Coin
// and Ball derive from it; receivers of its event tell them apart by their class. A plain
// Collectible only announces the contact: it neither hides nor removes itself.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class Animator;
class SceneObject;
}  // namespace kiln

class Collectible : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Collectible>& type);

    // Raised when the ball's collider enters a pick-up, with the pick-up and its amount. The
    // pick-up is passed as a pointer because receivers must cope with an empty one.
    static inline kiln::Event<Collectible*, int> onCollideWithPlayer;

    // Money for a coin, coloured balls for a ball pick-up.
    int amount = 0;
    kiln::Ref<kiln::Animator> animator;
    // Switched off when the pick-up is collected.
    std::vector<kiln::Ref<kiln::SceneObject>> objectsToHide;

    void OnTriggerEnter(kiln::Collider& other) override;

protected:
    // Announces the pick-up when `other` belongs to the glass ball and it has not been
    // collected yet; false otherwise.
    bool CollectBy(kiln::Collider& other);
    // Destroys the pick-up's object; the target of the timed call "DestroyMe".
    void DestroyMe();
    void HideObjects();

private:
    bool m_isCollected = false;
};
