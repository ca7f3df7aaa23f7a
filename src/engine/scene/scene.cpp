/*
 * Runs the world: it owns one active and one persistent scene, drives the components' hooks and
 * removes what was destroyed. Scene and template builders live in a process-wide registry, so they
 * outlast a world. Objects are built inside BuildTogether, which holds back Awake and OnEnable
 * until the outermost build is done. Frame merges newly enabled components into the sorted update
 * list, runs Start, Update, routines and LateUpdate, and then frees what was queued for
 * destruction. The update list holds plain pointers, so MergeNewlyEnabled must drop entries before
 * their components' memory goes.
 */
#include "engine/scene/scene.h"

#include <map>

#include "engine/core/main_queue.h"
#include "engine/scene/component.h"
#include "engine/scene/registrations.h"

namespace engine {
namespace {

World* current = nullptr;

// Templates keep their registration order in the vector, while TemplateIndex maps a path to its
// position there. Entries are not removed one by one, so a stored position stays right.
struct Registries {
    std::map<std::string, SceneBuilder> Scenes;
    std::vector<std::pair<std::string, TemplateBuilder>> Templates;
    std::map<std::string, size_t> TemplateIndex;
    std::vector<std::pair<StartupHook, std::function<void()>>> Hooks;
};

// A function-local static is built on first use, so static initializers in other source files can
// register things in any order.
Registries& Registry() {
    static Registries registries;
    return registries;
}

// An exception ends that one callback; the game goes on.
template <class F>
void Guard(const Object& who, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("[Scene] {}.{} failed: {}", who.TypeName(), hook, error.what());
    }
}

// Yields null once the object is gone or marked dead, which lets queues outlive the components
// they refer to.
Component* AsComponent(const std::weak_ptr<Object::Life>& weak) {
    auto life = weak.lock();
    if (!life || !life->Alive || !life->Target) return nullptr;
    return dynamic_cast<Component*>(life->Target);
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

Scene::Scene(World& world, std::string name)
    : world_(&world), name_(std::move(name)), root_(new Node(*this, nullptr, name_)) {}

// ---------------------------------------------------------------- world

World::World() : previous_(current) {
    // Set before the scenes are made and put back by the destructor, so worlds can be nested as
    // long as they end in reverse order.
    current = this;
    active_.reset(new Scene(*this, "Empty"));
    persistent_.reset(new Scene(*this, "DontDestroyOnLoad"));
}

World::~World() {
    Shutdown(false);
    current = previous_;
}

World* World::Current() { return current; }

World& World::Require() {
    if (!current) throw std::logic_error("no world is running");
    return *current;
}

Clock& Clock::Main() {
    static Clock fallback;
    return current ? current->GetClock() : fallback;
}

// ---- lifecycle hooks

void World::Awaken(Component& component) {
    if (component.awoken_ || component.destroyed_) return;
    // Set before the call, so a hook that leads back here cannot run Awake twice.
    component.awoken_ = true;
    Guard(component, "Awake", [&] { component.Awake(); });
}

void World::Enable(Component& component) {
    if (component.inUpdateList_ || component.destroyed_) return;
    Awaken(component);
    if (!component.enabled_ || !component.node_->ActiveInHierarchy()) return; // Awake turned it off
    // Set before OnEnable, so a component disabled from within that hook still gets its OnDisable.
    component.inUpdateList_ = true;
    // Each enabling gets a new serial. If a component is enabled as 5, disabled, and enabled again
    // as 6 before the next merge, both entries are queued but only 6 matches updateSerial_, so it
    // updates once a frame.
    component.updateSerial_ = ++nextSerial_;
    newlyEnabled_.push_back({&component, component.updateSerial_, component.ExecutionOrder(), component.hasUpdate_,
                             component.hasLateUpdate_});
    if (!component.started_) startQueue_.push_back(component.LifeHandle());
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
}

void World::Disable(Component& component) {
    if (!component.inUpdateList_) return;
    component.inUpdateList_ = false;
    staleUpdates_ = true;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::QueueHooks(Component& component) { pendingHooks_.push_back(component.LifeHandle()); }

void World::RunPendingHooks() {
    // The list is taken out first, because a hook may instantiate something and come back here
    // with a new list.
    auto pending = std::move(pendingHooks_);
    pendingHooks_.clear();
    for (const auto& weak : pending) {
        Component* component = AsComponent(weak);
        if (!component || component->destroyed_ || component->destroying_) continue;
        if (!component->node_->ActiveInHierarchy() || component->node_->IsDestroying()) continue;
        Awaken(*component);
        if (component->enabled_ && component->node_->ActiveInHierarchy()) Enable(*component);
    }
}

void World::BuildTogether(const std::function<void()>& build) {
    ++buildDepth_;
    try {
        build();
    } catch (const std::exception& error) { Log::Error("[Scene] building failed: {}", error.what()); }
    // Nested builds only lower the depth; the hooks run when it returns to 0, so they see the
    // complete outer tree. A failed build also gets here, and what it managed to create still
    // receives its hooks.
    if (--buildDepth_ == 0) RunPendingHooks();
}

// ---- frame

void World::MergeNewlyEnabled() {
    auto valid = [](const UpdateEntry& e) { return e.Target->inUpdateList_ && e.Target->updateSerial_ == e.Serial; };
    // Entries go stale only when their component is disabled; otherwise the list need not be walked.
    if (staleUpdates_) std::erase_if(updates_, [&](const UpdateEntry& e) { return !valid(e); });
    staleUpdates_ = false;
    if (newlyEnabled_.empty()) return;
    for (const auto& entry : newlyEnabled_)
        if (valid(entry)) updates_.push_back(entry);
    newlyEnabled_.clear();
    // Stable, so components of equal order keep the order in which they were enabled.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const UpdateEntry& a, const UpdateEntry& b) { return a.Order < b.Order; });
}

void World::RunStarts() {
    // Loops because a Start may enable further components, which then get their Start in the same
    // frame. One that is disabled by now is dropped here; Enable queues it again, as started_ is
    // still false.
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (const auto& weak : queue) {
            Component* component = AsComponent(weak);
            if (!component || component->started_ || !component->inUpdateList_) continue;
            component->started_ = true;
            Guard(*component, "Start", [&] { component->Start(); });
        }
    }
}

void World::RunUpdates(bool late) {
    for (size_t i = 0; i < updates_.size(); ++i) {
        const UpdateEntry entry = updates_[i];
        if (!(late ? entry.LateUpdates : entry.Updates)) continue;
        Component* component = entry.Target;
        // A scene load inside a hook merges the list in mid-pass, so an entry may belong to a
        // component that RunStarts has not reached yet; started_ holds its update back.
        if (!component->inUpdateList_ || component->updateSerial_ != entry.Serial || !component->started_) continue;
        if (late)
            Guard(*component, "LateUpdate", [&] { component->LateUpdate(); });
        else
            Guard(*component, "Update", [&] { component->Update(); });
        // The hook may have changed the list (a scene load): find the entry again by its serial.
        if (i < updates_.size() && updates_[i].Serial == entry.Serial) {
            // A component that only inherits the base Update has cleared hasUpdate_ in that call,
            // so later frames skip it. The flags are read only while the entry is still in place,
            // because a component whose entry is gone may have been freed.
            updates_[i].Updates = component->hasUpdate_;
            updates_[i].LateUpdates = component->hasLateUpdate_;
        }
    }
}

void World::RunSystems(FramePhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].Phase != phase) continue;
        auto run = systems_[i].Run; // a system may remove itself
        try {
            run();
        } catch (const std::exception& error) { Log::Error("[Scene] a frame system failed: {}", error.what()); }
    }
}

// The order matters: loads come before the merge, so a scene loaded by StepSceneLoads starts and
// updates in the frame that builds it, and LateUpdate follows routines and the Animate systems to
// see their results. Queued destruction is carried out before the LateFrame and Draw systems run.
void World::Frame(double realSeconds, bool draw) {
    if (shutDown_) return;
    clock_.BeginFrame(realSeconds);
    MainQueue::Drain();
    StepSceneLoads();
    RunSystems(FramePhase::Input);
    MergeNewlyEnabled();
    RunStarts();
    RunUpdates(false);
    routines_.Step(clock_);
    RunSystems(FramePhase::Animate);
    RunUpdates(true);
    FlushDestroyed();
    RunSystems(FramePhase::LateFrame);
    if (draw) RunSystems(FramePhase::Draw);
}

World::SystemToken World::AddSystem(FramePhase phase, std::function<void()> system) {
    systems_.push_back({++nextSystem_, phase, std::move(system)});
    return nextSystem_;
}

void World::RemoveSystem(SystemToken token) {
    std::erase_if(systems_, [&](const System& s) { return s.Token == token; });
}

size_t World::UpdatingCount() const {
    size_t count = 0;
    for (const auto& entry : updates_)
        if (entry.Target->inUpdateList_ && entry.Target->updateSerial_ == entry.Serial) ++count;
    return count + newlyEnabled_.size();
}

// ---- destruction

void World::QueueDestroy(Node& node) { destroyNodes_.push_back(node); }
void World::QueueDestroy(Component& component) { destroyComponents_.push_back(component); }

void World::ReleaseComponent(Component& component) {
    if (component.destroyed_) return;
    routines_.StopAll(component);
    Disable(component);
    // Set before OnDestroy, so Node's lookups no longer return the component and a repeated
    // release does nothing. OnDestroy is kept for components that were awoken.
    component.destroyed_ = true;
    if (component.awoken_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
}

namespace {
// Children come before the node's own components, so OnDestroy runs from the bottom of the tree
// upwards.
void CollectTree(Node& node, std::vector<Component*>& components) {
    for (size_t i = 0; i < node.ChildCount(); ++i)
        CollectTree(node.Child(i), components);
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        components.push_back(&node.ComponentAt(i));
}
} // namespace

void World::FlushDestroyed() {
    // Hooks may destroy more; keep going until nothing is left.
    for (int round = 0; round < 64 && (!destroyNodes_.empty() || !destroyComponents_.empty()); ++round) {
        // Whatever hooks queue from here on lands in the emptied queues and is handled in the next
        // round. The limit of 64 rounds keeps hooks that go on destroying from holding up the
        // frame for good; the remainder waits for the next flush.
        auto nodes = std::move(destroyNodes_);
        auto components = std::move(destroyComponents_);
        destroyNodes_.clear();
        destroyComponents_.clear();

        for (auto& component : components)
            if (component) ReleaseComponent(*component);
        for (auto& node : nodes) {
            if (!node) continue;
            std::vector<Component*> tree;
            CollectTree(*node, tree);
            for (Component* component : tree)
                ReleaseComponent(*component);
        }
        MergeNewlyEnabled(); // drops the entries of everything released, before its memory goes

        for (auto& component : components) {
            if (!component) continue;
            component->node_->RemoveComponent(*component);
        }
        for (auto& node : nodes) {
            // Freeing a node frees its whole subtree, so a queued descendant may be gone by now
            // and its reference is null.
            if (!node || !node->parent_) continue;
            Node* target = node.Get();
            std::erase_if(target->parent_->children_, [target](const auto& c) { return c.get() == target; });
        }
    }
}

// Runs the hooks but frees nothing; callers reset the scene afterwards. The merge drops the update
// entries while their targets still exist.
void World::DestroyNow(Node& node) {
    std::vector<Component*> tree;
    CollectTree(node, tree);
    for (Component* component : tree)
        ReleaseComponent(*component);
    MergeNewlyEnabled();
}

// ---- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
    Registry().Scenes[std::move(name)] = std::move(builder);
}

bool World::HasScene(const std::string& name) { return Registry().Scenes.contains(name); }

void World::ReplaceActiveScene(const std::string& name) {
    Node& oldRoot = active_->Root();
    // Marked first, so that components which teardown hooks add to these old nodes are not
    // awakened.
    for (size_t i = 0; i < oldRoot.ChildCount(); ++i)
        oldRoot.Child(i).MarkDestroying();
    DestroyNow(oldRoot);
    active_.reset(new Scene(*this, name));
    auto& builder = Registry().Scenes.at(name);
    Scene& scene = *active_;
    BuildTogether([&] { builder(scene); });
}

bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("[Scene] no scene named {}", name);
        return false;
    }
    ReplaceActiveScene(name);
    return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->Name = name;
    // An unknown name still yields a load object, already finished and failed, so callers can poll
    // the result without a null check.
    if (!HasScene(name)) {
        Log::Error("[Scene] no scene named {}", name);
        load->Failed = true;
        load->Finished = true;
        return load;
    }
    loads_.push_back(load);
    return load;
}

// A load reports progress over a few frames, then replaces the scene in one frame.
void World::StepSceneLoads() {
    constexpr float ProgressPerFrame = 0.3f;
    constexpr float ReadyProgress = 0.9f;
    if (loads_.empty()) return;
    auto load = loads_.front();
    // Starting from 0, progress goes 0.3, 0.6, 0.9 over three frames, and the fourth replaces the
    // scene. Only the front load advances; others wait their turn.
    if (load->Progress < ReadyProgress) {
        load->Progress = std::min(ReadyProgress, load->Progress + ProgressPerFrame);
        return;
    }
    // Taken off the list before the scene is built, since the new scene's hooks may call
    // LoadSceneAsync and append to it.
    loads_.erase(loads_.begin());
    ReplaceActiveScene(load->Name);
    load->Progress = 1;
    load->Finished = true;
}

void World::DontDestroyOnLoad(Node& node) {
    // The persistent scene takes whole top-level trees, so the climb ends at the top ancestor and
    // its other descendants come along.
    Node* top = &node;
    while (top->Parent())
        top = top->Parent();
    if (&top->GetScene() == persistent_.get()) return;
    top->SetParent(&persistent_->Root(), true);
}

void World::AddStartupHook(StartupHook when, std::function<void()> hook) {
    Registry().Hooks.emplace_back(when, std::move(hook));
}

bool World::StartFirstScene(const std::string& name) {
    for (auto& [when, hook] : Registry().Hooks)
        if (when == StartupHook::BeforeFirstScene) hook();
    if (!LoadScene(name)) return false;
    for (auto& [when, hook] : Registry().Hooks)
        if (when == StartupHook::AfterFirstScene) hook();
    return true;
}

// ---- templates

void World::RegisterTemplate(std::string path, TemplateBuilder builder) {
    auto& registry = Registry();
    auto found = registry.TemplateIndex.find(path);
    if (found != registry.TemplateIndex.end()) {
        // Replacing in place keeps the position, and so the order in which TemplatesUnder lists
        // paths.
        registry.Templates[found->second].second = std::move(builder);
        return;
    }
    registry.TemplateIndex[path] = registry.Templates.size();
    registry.Templates.emplace_back(std::move(path), std::move(builder));
}

bool World::HasTemplate(const std::string& path) { return Registry().TemplateIndex.contains(path); }

TemplateBuilder World::FindTemplate(const std::string& path) {
    auto& registry = Registry();
    auto found = registry.TemplateIndex.find(path);
    return found == registry.TemplateIndex.end() ? TemplateBuilder{} : registry.Templates[found->second].second;
}

std::vector<std::string> World::TemplatesUnder(const std::string& folder) {
    std::vector<std::string> paths;
    // A plain prefix test: "Prefab/Pool" also matches "Prefab/PoolOld/A", while "Prefab/Pool/"
    // does not.
    for (const auto& [path, builder] : Registry().Templates)
        if (path.starts_with(folder)) paths.push_back(path);
    return paths;
}

Node* World::Instantiate(const std::string& path, Node* parent) {
    auto& registry = Registry();
    auto found = registry.TemplateIndex.find(path);
    if (found == registry.TemplateIndex.end()) {
        Log::Error("[Scene] no template at {}", path);
        return nullptr;
    }
    // Copy: a builder may register templates of its own.
    TemplateBuilder builder = registry.Templates[found->second].second;
    auto build = [&](Node& root) {
        root.templatePath_ = path;
        builder(root);
    };
    return &Instantiate(build, parent, LastSegment(path));
}

Node& World::Instantiate(const TemplateBuilder& builder, Node* parent, std::string name) {
    Node* root = nullptr;
    BuildTogether([&] {
        root = parent ? &parent->AddChild(std::move(name)) : &active_->CreateNode(std::move(name));
        builder(*root);
    });
    return *root;
}

Node* World::FindNode(std::string_view path) const {
    if (Node* found = active_->Root().Find(path)) return found;
    return persistent_->Root().Find(path);
}

// ---- the app

template <class F>
void World::ForEachComponent(F&& f) {
    // Gathers references first and calls afterwards, because a hook may add or destroy nodes. Each
    // component is checked again just before its call, since an earlier hook may have disabled or
    // freed it.
    std::vector<Ref<Component>> all;
    std::function<void(Node&)> collect = [&](Node& node) {
        if (!node.ActiveInHierarchy()) return;
        for (size_t i = 0; i < node.ComponentCount(); ++i)
            all.emplace_back(node.ComponentAt(i));
        for (size_t i = 0; i < node.ChildCount(); ++i)
            collect(node.Child(i));
    };
    collect(active_->Root());
    collect(persistent_->Root());
    for (auto& component : all)
        if (component && component->IsActiveAndEnabled() && component->inUpdateList_) f(*component);
}

void World::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachComponent([&](Component& c) { Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
    OnPause.Raise(paused);
}

void World::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    ForEachComponent([&](Component& c) { Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
    OnFocus.Raise(focused);
}

void World::Shutdown(bool runQuitHandlers) {
    if (shutDown_) return;
    if (runQuitHandlers) {
        ForEachComponent([&](Component& c) { Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
        OnQuit.Raise();
    }
    // Pending destruction goes first, then both trees run their last hooks while the scenes still
    // exist. Once shutDown_ is set, later calls to Frame and Shutdown return at once.
    FlushDestroyed();
    DestroyNow(active_->Root());
    DestroyNow(persistent_->Root());
    routines_.StopEverything();
    shutDown_ = true;
    active_.reset();
    persistent_.reset();
    updates_.clear();
    newlyEnabled_.clear();
}

class Registrations {
public:
    Registries Saved;
};

std::shared_ptr<const Registrations> SaveRegistrations() {
    auto saved = std::make_shared<Registrations>();
    // A full copy, so registrations made later do not reach it.
    saved->Saved = Registry();
    return saved;
}

// Assigns the whole registry, which also drops what was registered since the save.
void RestoreRegistrations(const Registrations& saved) { Registry() = saved.Saved; }

} // namespace engine
