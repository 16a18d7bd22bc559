#include "game/level/spawner.h"

#include <algorithm>

#include "game/level/level.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

void Spawner::describe(kiln::TypeBuilder<Spawner>& type) {
    type.field("spawnTemplate", &Spawner::spawnTemplate)
        .field("randomRange", &Spawner::randomRange)
        .field("timeToSpawn", &Spawner::timeToSpawn)
        .field("timer", &Spawner::timer)
        .field("maxCopies", &Spawner::maxCopies)
        .field("yLimit", &Spawner::yLimit);
}

Spawner::Spawner()
    : m_subscriptions(this,
                      {{Vantorel::MainMenuUIController::onGameStarted, &Spawner::OnGameStarted}}) {}

void Spawner::Start() {
    kiln::Engine& engine = gameObject().engine();
    const auto* menu = engine.findObjectOfType<Vantorel::MainMenuUIController>();
    // The menu's word holds only once this level has loaded: until then it speaks of the last.
    const Level* level = gameObject().getComponentInParent<Level>();
    const bool started = menu && level && level->HasLoaded() && menu->HasStarted();
    if (!menu || started) m_isRunning = true;
}

void Spawner::OnGameStarted() {
    m_isRunning = true;
}

void Spawner::Update() {
    if (!m_isRunning) return;
    TakeBackFallenCopies();
    timer += engine().time().deltaTime;
    if (timer < timeToSpawn) return;
    timer = 0.0f;
    MakeCopy();
}

void Spawner::TakeBackFallenCopies() {
    for (const kiln::Ref<kiln::SceneObject>& listed : m_copies) {
        kiln::SceneObject* copy = listed.get();
        if (copy && copy->activeSelf() && copy->node().position().y < yLimit) {
            copy->setActive(false);
        }
    }
}

void Spawner::MakeCopy() {
    std::erase_if(m_copies, [](const kiln::Ref<kiln::SceneObject>& copy) { return !copy; });
    const auto fallen =
        std::find_if(m_copies.begin(), m_copies.end(),
                     [](const kiln::Ref<kiln::SceneObject>& copy) { return !copy->activeSelf(); });
    if (fallen == m_copies.end() && static_cast<int>(m_copies.size()) >= maxCopies) return;

    kiln::Engine& engine = gameObject().engine();
    const glm::vec3 at = node().position() + engine.random().insideUnitSphere() * randomRange;
    if (fallen != m_copies.end()) {
        // Put back where a new copy would appear; switched on again, its body starts at rest.
        kiln::SceneObject& copy = **fallen;
        copy.node().setPositionAndRotation(at, node().rotation());
        copy.setActive(true);
        return;
    }
    // Beside the spawner, in its level's scene: a copy left at the scene root would land in the
    // active scene (the main one), outlive the level and wait there, collectable, in the next.
    kiln::SceneNode* home = node().parent() ? node().parent() : &node();
    kiln::SceneObject& copy =
        engine.instantiate(spawnTemplate->object(), at, node().rotation(), home);
    copy.setActive(true);
    m_copies.emplace_back(&copy);
}
