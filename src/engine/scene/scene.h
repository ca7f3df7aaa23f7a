// Scenes own top-level nodes; the world runs them: the frame loop, scene loads, objects that outlive a load,
// the app's pause, focus and quit, and the systems (input, tweens, drawing) that hook into each frame.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/node.h"

namespace engine {

class Component;

class Scene final : public Object {
public:
    const std::string& Name() const { return name_; }
    // The hidden node above every top-level object of the scene.
    Node& Root() const { return *root_; }
    // A new active top-level object.
    Node& CreateNode(std::string name = "Node") { return root_->AddChild(std::move(name)); }
    size_t RootCount() const { return root_->ChildCount(); }
    Node& RootAt(size_t index) const { return root_->Child(index); }

private:
    friend class World;
    friend class Node;
    Scene(World& world, std::string name);
    World* world_;
    std::string name_;
    std::unique_ptr<Node> root_;
};

// Builds a scene's content; registered by name.
using SceneBuilder = std::function<void(Scene&)>;
// Builds a template's content under the new root node; registered by resource path.
using TemplateBuilder = std::function<void(Node& root)>;

// The progress of a scene that loads over several frames.
struct SceneLoad {
    std::string Name;
    float Progress = 0;
    bool Finished = false;
    bool Failed = false;
    bool Done() const { return Finished; }
};

enum class FramePhase {
    Input,     // before any update: pointer events
    Animate,   // after routines: tweens
    LateFrame, // after late update and destruction
    Draw,      // last; skipped on frames that are not drawn
};

enum class StartupHook { BeforeFirstScene, AfterFirstScene };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The running world (the most recently created one that is still alive).
    static World* Current();
    static World& Require();

    Clock& GetClock() { return clock_; }
    RoutineScheduler& Routines() { return routines_; }

    // ---- scenes
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Replaces the active scene now: the old one's objects are destroyed (persistent ones stay).
    bool LoadScene(const std::string& name);
    // Loads over the next frames, reporting progress; the new scene replaces the old when done.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Both throw once the world has shut down: its scenes are gone then.
    Scene& ActiveScene() { return Alive(active_); }
    // Objects moved here live across scene loads.
    Scene& PersistentScene() { return Alive(persistent_); }
    bool IsShutDown() const { return shutDown_; }
    void DontDestroyOnLoad(Node& node);
    // Runs the before-hooks, loads the first scene, then the after-hooks.
    bool StartFirstScene(const std::string& name);
    static void AddStartupHook(StartupHook when, std::function<void()> hook);

    // ---- templates
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    // The builder registered at the path, empty when there is none: what a stand-in put in its place gives back.
    static TemplateBuilder FindTemplate(const std::string& path);
    // Paths of the registered templates under a folder ("Prefab/Pool/"), in registration order.
    static std::vector<std::string> TemplatesUnder(const std::string& folder);
    // Builds a template under the parent (null: top level of the active scene). Create and enable hooks run once
    // the whole template is built. A missing path logs an error and returns null.
    Node* Instantiate(const std::string& path, Node* parent = nullptr);
    Node& Instantiate(const TemplateBuilder& builder, Node* parent = nullptr, std::string name = "Node");
    // Defers create and enable hooks of everything added inside, as Instantiate does.
    void BuildTogether(const std::function<void()>& build);

    // ---- search over the active and persistent scenes
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (Scene* scene : {active_.get(), persistent_.get()})
            if (T* found = scene->Root().GetInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    Node* FindNode(std::string_view path) const;

    // ---- the frame
    // One frame: queued main-thread work, input, starts, updates, routines, tweens, late updates, destruction,
    // then drawing when `draw` is set.
    void Frame(double realSeconds, bool draw = true);
    using SystemToken = uint64_t;
    SystemToken AddSystem(FramePhase phase, std::function<void()> system);
    void RemoveSystem(SystemToken token);

    // ---- the app
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    void SetFocused(bool focused);
    bool Focused() const { return focused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Ends the game: quit handlers (unless killed), then every object is destroyed.
    void Shutdown(bool runQuitHandlers = true);
    Event<bool> OnPause;
    Event<bool> OnFocus;
    Event<> OnQuit;

    // Counts, for tests and the bench.
    size_t UpdatingCount() const;

private:
    friend class Node;
    friend class Component;

    struct UpdateEntry {
        Component* Target;
        uint64_t Serial;
        int Order;
        // Copies of the component's flags, kept here so that the loop skips it without touching its memory.
        bool Updates = true;
        bool LateUpdates = true;
    };
    struct System {
        SystemToken Token;
        FramePhase Phase;
        std::function<void()> Run;
    };

    // Called by nodes and components.
    void Awaken(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void QueueDestroy(Node& node);
    void QueueDestroy(Component& component);
    bool Building() const { return buildDepth_ > 0; }
    void QueueHooks(Component& component);
    void RunPendingHooks();

    void MergeNewlyEnabled();
    void RunStarts();
    void RunUpdates(bool late);
    void FlushDestroyed();
    void DestroyNow(Node& node);
    void ReleaseComponent(Component& component);
    void RunSystems(FramePhase phase);
    void StepSceneLoads();
    void ReplaceActiveScene(const std::string& name);
    template <class F>
    void ForEachComponent(F&& f);
    static Scene& Alive(const std::unique_ptr<Scene>& scene) {
        if (!scene) throw std::logic_error("the world has shut down");
        return *scene;
    }

    Clock clock_;
    RoutineScheduler routines_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> newlyEnabled_;
    bool staleUpdates_ = false; // a component in updates_ was disabled since the list was last cleaned
    std::vector<std::weak_ptr<Object::Life>> startQueue_;
    std::vector<std::weak_ptr<Object::Life>> pendingHooks_;
    std::vector<Ref<Node>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<System> systems_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    SystemToken nextSystem_ = 0;
    uint64_t nextSerial_ = 0;
    int buildDepth_ = 0;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    World* previous_ = nullptr;
};

} // namespace engine
