// The base of the scene managers that the game reaches through a static Instance (the game manager, the sound
// manager, the run controller...). The persistent kind keeps the first instance across scene loads and discards
// later copies; the plain kind hands Instance to the newest one.
//
//     class SoundManager : public Singleton<SoundManager> { ... };
//     root.Add<SoundManager>().IsPersistence = true; // in the template that builds it
#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace marlow {

template <class T>
class Singleton : public engine::Component {
public:
    // Chooses the persistent kind. Set by the template, before the component wakes.
    bool IsPersistence = false;

    // The current instance, or null: there is no lazy creation and no scene search.
    static T* Instance() { return m_Instance.Get(); }
    static void SetInstance(T* instance) { m_Instance = engine::Ref<T>(instance); }

protected:
    // Derived managers that extend these run the base step as part of theirs.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!IsPersistence) {
            m_Instance = engine::Ref<T>(self); // the older instance is neither destroyed nor told
            return;
        }
        if (!m_Instance) {
            m_Instance = engine::Ref<T>(self);
            GetWorld().DontDestroyOnLoad(GetNode());
        } else if (m_Instance.Get() != self) {
            GetNode().Destroy(); // a copy from a later scene: the first instance stays
        }
    }
    void OnDestroy() override {
        if (m_Instance.Get() == static_cast<T*>(this)) m_Instance.Reset();
    }

    inline static engine::Ref<T> m_Instance;
};

} // namespace marlow
