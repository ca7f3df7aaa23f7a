// The SDK's process-wide instances: KSSingleton<T>, a plain class made on first use (once, whichever thread asks
// first), and KSMonoAutoSingleton<T>, a component that makes itself under the persistent root object "DDOL".
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace KestrelSDK::Utils {

namespace detail {
std::string ShortTypeName(const std::type_info& type);
}

template <class T>
class KSSingleton {
public:
    KSSingleton() = delete;

    static T& sharedInstance() {
        // The instance is published before the flag (release), so the unlocked test never sees a half-made one.
        if (isInitialized.load(std::memory_order_acquire)) return *instance;
        std::lock_guard lock(lockObject);
        if (!isInitialized.load(std::memory_order_relaxed)) {
            instance = std::make_unique<T>();
            isInitialized.store(true, std::memory_order_release);
        }
        return *instance;
    }
    // For tests: the next request makes a new instance. Nothing may hold the old one.
    static void ResetInstance() {
        std::lock_guard lock(lockObject);
        isInitialized.store(false);
        instance.reset();
    }

private:
    inline static std::unique_ptr<T> instance;
    inline static std::atomic<bool> isInitialized{false};
    inline static std::mutex lockObject;
};

// Derive as `class KSInternetChecker : public KSMonoAutoSingleton<KSInternetChecker>`. Main thread only.
template <class T>
class KSMonoAutoSingleton : public engine::Component {
public:
    static constexpr const char* DDOL = "DDOL";

    // The live instance; made, as a child of the "DDOL" root named after T, when there is none.
    static T* Instance() {
        if (_instance) return _instance.Get();
        engine::Node* root = GetOrCreateRoot();
        if (!root) return nullptr;
        const std::string name = detail::ShortTypeName(typeid(T));
        engine::Node* holder = nullptr;
        for (size_t i = 0; i < root->ChildCount(); ++i)
            if (root->Child(i).Name() == name && !root->Child(i).IsDestroying()) holder = &root->Child(i);
        if (!holder) holder = &root->AddChild(name);
        T* found = holder->Get<T>();
        if (!found) found = &holder->Add<T>();
        _instance = engine::Ref<T>(found);
        return _instance.Get();
    }
    static T* Live() { return _instance.Get(); }

protected:
    // The creation handler: the first instance is the one; a later one removes its scene object. A derived class
    // that extends it runs this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_instance)
            _instance = engine::Ref<T>(self);
        else if (_instance.Get() != self)
            GetNode().Destroy();
    }
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
    }

    inline static engine::Ref<T> _instance;

private:
    // An active object named "DDOL" anywhere in the loaded scenes, else a new one that outlives scene loads.
    static engine::Node* GetOrCreateRoot() {
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        for (engine::Scene* scene : {&world->PersistentScene(), &world->ActiveScene()})
            for (size_t i = 0; i < scene->RootCount(); ++i)
                if (engine::Node* found = FindActive(scene->RootAt(i), DDOL)) return found;
        return &world->PersistentScene().CreateNode(DDOL);
    }
    static engine::Node* FindActive(engine::Node& node, std::string_view name) {
        if (!node.ActiveInHierarchy() || node.IsDestroying()) return nullptr;
        if (node.Name() == name) return &node;
        for (size_t i = 0; i < node.ChildCount(); ++i)
            if (engine::Node* found = FindActive(node.Child(i), name)) return found;
        return nullptr;
    }
};

// A data asset holding one value.
template <class T>
struct KSSerializedWrapper {
    T value{};
    void SetValue(T newValue) { value = std::move(newValue); }
};

} // namespace KestrelSDK::Utils
