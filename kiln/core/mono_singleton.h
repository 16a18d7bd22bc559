// MonoSingleton<T>: the base of the scene components that exist once (the game's managers).
// `instance(engine)` finds the live T in the engine's loaded scenes, or makes a temporary one
// there when there is none; a second T destroys itself; Init runs once per T for the life of the
// program. The three values are static, as the game's design has them; a game resets them with
// resetStaticState() when an engine is made (see static_reset.h), so that each engine starts as
// a program does.
#pragma once

#include <string>

#include "kiln/base/log.h"
#include "kiln/core/component.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_name.h"

namespace kiln {

template <class T>
class MonoSingleton : public Component {
public:
    // The live instance, found in (or created in) `engine` on first use; empty only if creation
    // failed. The caller's engine comes from its own object (Component::engine()).
    static Ref<T> instance(Engine& engine) {
        if (m_Instance) return m_Instance;
        m_Instance = Ref<T>(engine.findObjectOfType<T>());
        if (!m_Instance) {
            const std::string name = fullTypeName<T>();
            log::warning("No instance of " + name + ", a temporary one is created.");
            isTemporaryInstance_ = true;
            SceneObject& holder = engine.createObject("Temp Instance of " + name);
            T& created = holder.addComponent<T>();
            if (created.alive()) m_Instance = Ref<T>(&created);
            if (!m_Instance) log::error("Problem during the creation of " + name);
        }
        if (!_isInitialized && m_Instance) {
            _isInitialized = true;
            m_Instance->Init();
        }
        return m_Instance;
    }
    static bool isTemporaryInstance() { return isTemporaryInstance_; }
    // Back to the program's start: no instance, not temporary, Init not yet called.
    static void resetStaticState() {
        m_Instance.reset();
        isTemporaryInstance_ = false;
        _isInitialized = false;
    }

    // Called once per T, when the first instance is taken up.
    virtual void Init() {}

    // The creation step. A subclass that has its own Awake calls this one first.
    void Awake() override {
        if (!m_Instance) {
            m_Instance = Ref<T>(static_cast<T*>(this));
        } else if (m_Instance.get() != this) {
            log::error("Another instance of " + fullTypeName<T>() +
                       " is already exist! Destroying self...");
            engine().DestroyImmediate(*this);
            return;
        }
        if (_isInitialized) return;
        gameObject().keepAcrossSceneLoads();
        _isInitialized = true;
        m_Instance->Init();
    }

    void OnApplicationQuit() override { m_Instance.reset(); }

protected:
    MonoSingleton() = default;

private:
    static inline Ref<T> m_Instance;
    static inline bool isTemporaryInstance_ = false;
    static inline bool _isInitialized = false;
};

}  // namespace kiln
