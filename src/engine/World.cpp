/*
 * Runs a game world frame by frame: it owns the objects, keeps a raw-pointer list of their
 * behaviours, and holds a list of delayed calls and coroutines. Step sets the order inside a
 * frame, and deferred destruction and scene changes come after the update passes. User callbacks
 * may create, destroy or schedule while a list is being walked, so loops go by index up to a fixed
 * count, and removed entries are blanked first and compacted later. A build depth counter holds
 * back Awake until a template copy or scene is complete. The two registries supply the factories
 * and builders that Instantiate and LoadSceneNow call.
 */
#include "engine/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/Log.h"

namespace {
// One pointer for the whole process. Each world remembers the one it displaced, so the worlds form
// a stack and should be destroyed in reverse order of creation.
World* g_current = nullptr;
// Two due times closer than this count as the same instant. Delays arrive as floats (0.1f is a
// little more than 6/60), so the tolerance must cover float rounding; a frame is 16.7 ms.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

void TemplateRegistry::Register(const std::string& name, Factory factory, TemplateInfo info) {
  // The empty loader marks the entry as ready, so Resolve returns it directly. Registering a name
  // again replaces what it had, a waiting loader included.
  entries_[name] = {{std::move(factory), std::move(info)}, {}};
}

void TemplateRegistry::RegisterLoader(const std::string& name, Loader load) {
  entries_[name] = {{}, std::move(load)};
}

const TemplateRegistry::Entry* TemplateRegistry::Resolve(Slots::iterator slot) const {
  if (slot->second.load) {
    // The loader is taken out of the slot before it runs, so a later look-up finds the slot loaded
    // and does not read the content again.
    std::optional<Entry> loaded = std::exchange(slot->second.load, {})();
    if (!loaded) {
      // This invalidates the caller's iterator, which is why Names steps to the next slot before
      // resolving this one.
      entries_.erase(slot);
      return nullptr;
    }
    slot->second.entry = std::move(*loaded);
  }
  // Points into a map node, so it stays valid while other names are added, until this name is
  // removed.
  return &slot->second.entry;
}

const TemplateRegistry::Entry* TemplateRegistry::Resolve(std::string_view name) const {
  const auto slot = entries_.find(name);
  return slot == entries_.end() ? nullptr : Resolve(slot);
}

bool TemplateRegistry::Has(std::string_view name) const {
  // Asking is enough to run a waiting loader, because only a successful load proves that the name
  // is usable.
  return Resolve(name) != nullptr;
}

const TemplateRegistry::Factory* TemplateRegistry::Find(std::string_view name) const {
  const Entry* entry = Resolve(name);
  return entry ? &entry->factory : nullptr;
}

const TemplateInfo* TemplateRegistry::Info(std::string_view name) const {
  const Entry* entry = Resolve(name);
  return entry ? &entry->info : nullptr;
}

// Resolves every slot, so listing the names loads all templates still waiting and leaves out those
// that fail.
std::vector<std::string> TemplateRegistry::Names() const {
  std::vector<std::string> names;
  for (auto slot = entries_.begin(); slot != entries_.end();) {
    const auto next = std::next(slot);
    if (Resolve(slot)) {
      names.push_back(slot->first);
    }
    slot = next;
  }
  return names;
}

void SceneRegistry::Register(int buildIndex, std::string name, Builder builder) {
  scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

const SceneRegistry::Builder* SceneRegistry::Find(int buildIndex) const {
  auto it = scenes_.find(buildIndex);
  return it == scenes_.end() ? nullptr : &it->second.second;
}

std::string SceneRegistry::NameOf(int buildIndex) const {
  auto it = scenes_.find(buildIndex);
  return it == scenes_.end() ? std::string{} : it->second.first;
}

World::World(std::uint64_t seed)
    : random(seed),
      previous_(g_current),
      templates_(std::make_shared<TemplateRegistry>()),
      scenes_(std::make_shared<SceneRegistry>()) {
  // previous_ has already taken the old value in the initializer list, so the order of the two
  // matters.
  g_current = this;
}

World::~World() {
  tearingDown_ = true;
  // StartRoutine released these handles from their Routine, so the world has to destroy them. It
  // does so while the objects still exist, since a routine's locals may refer to them.
  for (auto& t : tasks_) {
    if (t.routine) {
      t.routine.destroy();
    }
  }
  tasks_.clear();
  // Children go with their parents; clear links first so no object points at a freed one.
  for (auto& obj : objects_) {
    obj->parent_ = nullptr;
    obj->children_.clear();
  }
  ++hierarchyRevision_;
  ++transformRevision_;
  objects_.clear();
  g_current = previous_;
}

World& World::Current() {
  assert(g_current && "no world is current");
  return *g_current;
}

bool World::HasCurrent() {
  return g_current != nullptr;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* obj = objects_.back().get();
  // Ids start at 1 and are not reused when objects go. New objects join the end of objects_, which
  // gives searches and drawing their creation order.
  obj->id_ = ++lastObjectId_;
  if (parent) {
    obj->SetParent(parent, false);
  }
  return obj;
}

GameObject* World::Instantiate(std::string_view templateName) {
  const TemplateRegistry::Factory* factory = templates_->Find(templateName);
  if (!factory) {
    Log::Warn("no template named \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  // While the depth is above zero, Register only queues behaviours. A factory that instantiates
  // another template goes to depth 2 and back to 1, so nothing wakes until the outermost copy
  // returns to 0.
  ++buildDepth_;
  GameObject* obj = (*factory)(*this);
  --buildDepth_;
  if (buildDepth_ == 0) {
    AwakePending();
  }
  return obj;
}

GameObject* World::Instantiate(std::string_view templateName, const Vec3& position,
                               const Quat& rotation, GameObject* parent) {
  // Holds the depth above zero across the inner Instantiate, which would otherwise wake the copy
  // before it has its parent, position and rotation.
  ++buildDepth_;
  GameObject* obj = Instantiate(templateName);
  if (obj) {
    if (parent) {
      obj->SetParent(parent, false);
    }
    obj->SetPosition(position);
    obj->SetRotation(rotation);
  }
  --buildDepth_;
  if (buildDepth_ == 0) {
    AwakePending();
  }
  return obj;
}

void World::Register(Behaviour* behaviour) {
  behaviours_.push_back(behaviour);
  awakePending_.push_back(behaviour);
  // A component added outside a template copy wakes at once, as in the usual engines; inside
  // one, every component wakes once the whole copy exists.
  if (buildDepth_ == 0) {
    AwakePending();
  }
}

void World::AwakePending() {
  while (!awakePending_.empty()) {
    std::vector<Behaviour*> batch;
    // Awake may add components, and their Register calls come back into this method. Swapping the
    // list out keeps such a nested call from changing the vector being walked.
    batch.swap(awakePending_);
    for (Behaviour* b : batch) {
      if (!b->awoken_ && !b->gameObject()->IsDestroying()) {
        // Set before the call, so nothing that Awake triggers can wake the same behaviour twice.
        // Behaviours skipped here stay unawoken and so get no OnDestroy either.
        b->awoken_ = true;
        b->Awake();
      }
    }
  }
}

void World::Destroy(GameObject* obj) {
  if (obj && !obj->destroying_) {
    MarkDestroy(obj);
  }
}

// Queues an object before its children. A parent P with children A and B, where A has a child A1,
// gives P, A, A1, B; FlushDestroyed frees in reverse, so P goes last.
void World::MarkDestroy(GameObject* obj) {
  obj->destroying_ = true;
  destroyQueue_.push_back(obj);
  for (GameObject* child : obj->children_) {
    if (!child->destroying_) {
      MarkDestroy(child);
    }
  }
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj) {
    return;
  }
  Ref<GameObject> target(obj);
  // The null owner keeps the task from being dropped when an object is switched off, and the Ref
  // yields null if the target has gone by then. When it fires in RunTasks, the same Step frees the
  // target in FlushDestroyed.
  Schedule(nullptr, delay, [this, target] {
    if (GameObject* o = target.Get()) {
      Destroy(o);
    }
  });
}

void World::DestroyImmediate(GameObject* obj) {
  if (!obj) {
    return;
  }
  if (!obj->destroying_) {
    // Marks the whole subtree before any OnDestroy runs. The queue entries this makes are blanked
    // again by DestroyNow.
    MarkDestroy(obj);
  }
  // Depth first, so children go before the parent they hang on.
  std::vector<GameObject*> order;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    for (GameObject* child : o->children_) {
      collect(child);
    }
    order.push_back(o);
  };
  collect(obj);
  for (GameObject* o : order) {
    // Each object is notified and freed before the next, so a parent's OnDestroy no longer finds
    // its children, unlike in FlushDestroyed.
    DestroyNow(o, true);
  }
}

void World::DestroyNow(GameObject* obj, bool notify) {
  // Still queued when this runs early: leave the queue to skip it.
  std::replace(destroyQueue_.begin(), destroyQueue_.end(), obj, static_cast<GameObject*>(nullptr));
  DropTasksOf(*obj);
  tweens.StopAll(*obj);
  if (notify) {
    // Goes by index and rereads the size, because OnDestroy may add components and move the
    // vector.
    for (std::size_t i = 0; i < obj->components_.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(obj->components_[i].get())) {
        if (b->awoken_) {
          b->OnDestroy();
        }
      }
    }
  }
  for (auto& c : obj->components_) {
    if (auto* collider = dynamic_cast<Collider*>(c.get())) {
      std::erase(contacts.colliders_, collider);
    }
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      // Blanked, not erased, because this may run inside one of Step's index loops, where erasing
      // would shift the next behaviour into a place already passed.
      std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
      std::erase(awakePending_, b);
      behavioursDirty_ = true;
    }
  }
  // A child destroyed before its parent was marked stands ahead of it in the queue, so the reverse
  // pass frees the parent first. Clearing the link keeps the child from pointing at freed memory.
  for (GameObject* child : obj->children_) {
    child->parent_ = nullptr;
  }
  ++hierarchyRevision_;
  ++transformRevision_;
  obj->children_.clear();
  obj->DetachFromParent();
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [obj](const std::unique_ptr<GameObject>& p) { return p.get() == obj; });
  if (it != objects_.end()) {
    // Erasing the unique_ptr frees the object, so obj must not be used after this. The remaining
    // objects keep their order.
    objects_.erase(it);
  }
}

void World::FlushDestroyed() {
  // Objects marked while others are destroyed join this same flush.
  while (true) {
    std::vector<GameObject*> queue;
    queue.swap(destroyQueue_);
    // Nulls are left by DestroyNow for objects that were freed early while still queued.
    std::erase(queue, nullptr);
    if (queue.empty()) {
      break;
    }
    // Notify all first, then free, so OnDestroy may still look at siblings being destroyed.
    for (GameObject* obj : queue) {
      // Work stops before OnDestroy is called. DestroyNow repeats both calls, which also catches
      // tasks and tweens that an OnDestroy starts on these objects.
      DropTasksOf(*obj);
      tweens.StopAll(*obj);
      for (std::size_t i = 0; i < obj->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(obj->components_[i].get())) {
          if (b->awoken_) {
            b->OnDestroy();
          }
        }
      }
    }
    for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
      DestroyNow(*it, false);
    }
  }
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& obj : objects_) {
    // The oldest match wins, and objects inactive in the hierarchy are passed over. FindByName
    // differs in that it also returns inactive ones.
    if (obj->tag == tag && !obj->destroying_ && obj->ActiveInHierarchy()) {
      return obj.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& obj : objects_) {
    if (obj->tag == tag && !obj->destroying_ && obj->ActiveInHierarchy()) {
      out.push_back(obj.get());
    }
  }
  return out;
}

GameObject* World::FindByName(std::string_view name) const {
  for (const auto& obj : objects_) {
    if (obj->name == name && !obj->destroying_) {
      return obj.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& obj : objects_) {
    out.push_back(obj.get());
  }
  return out;
}

void World::LoadScene(int buildIndex) {
  // Only remembered here, so the last request in a frame wins. A negative index reads as no
  // request in Step.
  pendingScene_ = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
  const SceneRegistry::Builder* builder = scenes_->Find(buildIndex);
  if (!builder) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  for (const auto& obj : objects_) {
    if (!obj->dontDestroyOnLoad && !obj->destroying_ &&
        (!obj->parent_ || obj->parent_->dontDestroyOnLoad)) {
      // Only parentless objects are marked. MarkDestroy takes their children along whatever the
      // children's own dontDestroyOnLoad says, and objects under a kept root stay.
      if (!obj->parent_) {
        MarkDestroy(obj.get());
      }
    }
  }
  // The old objects are gone before the builder runs, so its searches by tag or name cannot find
  // them.
  FlushDestroyed();
  activeScene_ = buildIndex;
  ++buildDepth_;
  (*builder)(*this);
  --buildDepth_;
  AwakePending();
  // Listeners run after the Awake calls of the new scene but before its Start calls, which wait
  // for the next Step.
  onSceneLoaded.Invoke(buildIndex);
}

void World::StartPending() {
  // Behaviours created by a Start wait for the next frame.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    // A behaviour that is inactive or disabled stays unstarted and is looked at again each frame
    // until it can start.
    if (b && !b->started_ && b->awoken_ && b->IsActiveAndEnabled()) {
      b->started_ = true;
      b->Start();
    }
  }
}

void World::Step() {
  ++frame_;
  // Time is counted in frames scaled by timeScale: at 0.5, sixty frames add 30 ticks, or half a
  // second. At 0 the time stands still, but frame_ still advances and Update still runs.
  scaledTicks_ += timeScale;
  input.BeginFrame(*this);
  StartPending();
  contacts.Step(*this);
  {
    // The count is fixed first, so behaviours added by an Update are not visited in this pass. The
    // null check covers those destroyed meanwhile by DestroyImmediate.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->updates_ && b->started_ && b->IsActiveAndEnabled()) {
        b->Update();
      }
    }
  }
  tweens.Step(DeltaTime());
  {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->engineTicked_ && b->started_ && b->IsActiveAndEnabled()) {
        b->EngineTick(DeltaTime());
      }
    }
  }
  RunTasks();
  {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = behaviours_[i];
      // This count can include behaviours created earlier in the frame; started_ keeps them out
      // until StartPending has reached them.
      if (b && b->lateUpdates_ && b->started_ && b->IsActiveAndEnabled()) {
        b->LateUpdate();
      }
    }
  }
  FlushDestroyed();
  if (pendingScene_ >= 0) {
    const int scene = pendingScene_;
    // Cleared before loading, so a LoadScene call made by the builder or an Awake is kept for the
    // next frame.
    pendingScene_ = -1;
    LoadSceneNow(scene);
  }
  // Blanked entries are removed only here, when none of the loops above still holds an index.
  CompactBehaviours();
}

void World::CompactBehaviours() {
  if (behavioursDirty_) {
    std::erase(behaviours_, nullptr);
    behavioursDirty_ = false;
  }
}

void World::SetApplicationPaused(bool paused) {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Being awake is enough here, so a behaviour whose Start has not yet run is told as well.
    if (Behaviour* b = behaviours_[i]; b && b->awoken_ && b->IsActiveAndEnabled()) {
      b->OnApplicationPause(paused);
    }
  }
  onApplicationPaused.Invoke(paused);
}

void World::CollectDrawables(std::vector<Drawable*>& out) const {
  // Each drawable's depth is taken once, not at every comparison of the sort.
  struct Keyed {
    bool interface;
    float z;
    Drawable* drawable;
  };
  // The buffer keeps its capacity between calls, which saves an allocation each frame, and each
  // thread has its own.
  static thread_local std::vector<Keyed> keyed;
  keyed.clear();
  for (const auto& obj : objects_) {
    if (obj->destroying_ || !obj->ActiveInHierarchy()) {
      continue;
    }
    for (const auto& c : obj->components_) {
      if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->visible) {
        keyed.push_back(
            {d->space == Drawable::Space::Interface, obj->Position().z + d->sortOffset, d});
      }
    }
  }
  // Creation order breaks ties, so equal depths draw the same way every frame.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // World drawables come before interface ones at any depth. Within each group the larger z goes
    // first: z 5 is drawn before z 2, so the nearer one covers it.
    if (a.interface != b.interface) {
      return !a.interface;
    }
    return a.z > b.z;
  });
  out.clear();
  for (const Keyed& k : keyed) {
    out.push_back(k.drawable);
  }
}

World::TaskId World::Schedule(Behaviour* owner, float delay, std::function<void()> task,
                              std::string name, float repeatRate) {
  Task t;
  t.id = ++lastTaskId_;
  t.owner = owner;
  t.ownerRef = Ref<Behaviour>(owner);
  t.name = std::move(name);
  // A negative delay counts as zero. The sum is made in double, so a long running time does not
  // coarsen the due time.
  t.due = TimeExact() + std::max(0.0f, delay);
  // Makes RunTasks pass over the task until a later frame: a zero delay set in frame 100 runs in
  // frame 101 at the earliest.
  t.createdFrame = frame_;
  t.repeat = repeatRate;
  t.task = std::move(task);
  tasks_.push_back(std::move(t));
  return tasks_.back().id;
}

World::TaskId World::StartRoutine(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) {
    // Real ids start at 1, so 0 can stand for no task here and mark dropped tasks in the list.
    return 0;
  }
  Task t;
  t.id = ++lastTaskId_;
  t.owner = owner;
  t.ownerRef = Ref<Behaviour>(owner);
  t.routine = h;
  t.createdFrame = frame_;
  t.repeat = -1;
  const TaskId id = t.id;
  tasks_.push_back(std::move(t));
  // Runs at once until its first wait; it may start or cancel other work meanwhile.
  const std::size_t index = tasks_.size() - 1;
  // Holds back compaction, which could otherwise shift tasks_ and make index point at another task
  // while the routine runs.
  ++taskGuard_;
  if (!Resume(index)) {
    // Does nothing more to a routine that was dropped while running: Resume has destroyed it and
    // KillRoutine has already cleared the task's handle.
    DropTask(tasks_[index]);
  }
  --taskGuard_;
  CompactTasks();
  return id;
}

bool World::Resume(std::size_t index) {
  // The routine may schedule more work, which can move tasks_; look the task up again after.
  // (Indices stay valid: nothing is erased while tasks run.)
  const Routine::Handle handle = tasks_[index].routine;
  // A routine may start another, which brings a nested Resume. The outer routine's state is kept
  // on the stack and put back afterwards, so each drop is charged to the right one.
  const Routine::Handle outer = runningRoutine_;
  const bool outerDropped = runningRoutineDropped_;
  runningRoutine_ = handle;
  runningRoutineDropped_ = false;
  handle.resume();
  const bool dropped = runningRoutineDropped_;
  runningRoutine_ = outer;
  runningRoutineDropped_ = outerDropped;
  if (dropped) {
    handle.destroy();
    return false;
  }
  if (handle.done()) {
    return false;
  }
  Task& t = tasks_[index];
  const auto& promise = handle.promise();
  t.createdFrame = frame_;
  // A frame wait is due at once and is held back only by createdFrame. A wait of 0.5 s at time 2.0
  // is due at 2.5, thirty frames later at normal speed.
  t.due = promise.waitFrame ? TimeExact() : TimeExact() + promise.waitSeconds;
  return true;
}

void World::CompactTasks() {
  if (taskGuard_ == 0) {
    std::erase_if(tasks_, [](const Task& t) { return t.id == 0; });
  }
}

void World::RunTasks() {
  const double now = TimeExact();
  // In list order; tasks added meanwhile (by these or by dropped owners) go to the end and
  // wait at least for the next frame. Finished and dropped tasks are only marked (id 0) here.
  const std::size_t count = tasks_.size();
  ++taskGuard_;
  for (std::size_t i = 0; i < count; ++i) {
    Task& t = tasks_[i];
    // A 0.1f delay set at 10 s is due about 1.5e-9 s after 10.1. Six frames later now is 10.1, and
    // the tolerance lets the task run then instead of a frame later.
    if (t.id == 0 || t.createdFrame >= frame_ || t.due > now + TIME_EPSILON) {
      continue;
    }
    // ownerRef is tested before the owner pointer is followed, since the owner may be freed. The
    // check comes only when the task is due, so an object switched off and on again before that
    // keeps its task.
    if (t.owner && (!t.ownerRef || !t.owner->gameObject()->ActiveInHierarchy() ||
                    t.owner->gameObject()->IsDestroying())) {
      DropTask(t);
      continue;
    }
    if (t.routine) {
      if (!Resume(i)) {
        DropTask(tasks_[i]);
      }
      continue;
    }
    // Copied because the call may schedule work that moves tasks_, or cancel itself and clear
    // t.task. For the same reason t is not used after fn().
    std::function<void()> fn = t.task;
    if (t.repeat > 0) {
      // Counts from the due time, not from now, so lateness does not add up: due 1.0 with a repeat
      // of 0.25 gives 1.25, then 1.5. Being set before the call, it also lets the call cancel its
      // own repeats.
      t.due += t.repeat;
      t.createdFrame = frame_;
    } else {
      // Marked as done before the call, so inside it IsScheduled no longer reports this run and a
      // new task of the same name can be told apart.
      t.id = 0;
      t.task = nullptr;
    }
    fn();
  }
  --taskGuard_;
  CompactTasks();
}

void World::DropTask(Task& t) {
  // Only marked here; the list is compacted by the caller's loop or at the end of RunTasks.
  KillRoutine(t);
  t.task = nullptr;
  t.id = 0;
}

void World::KillRoutine(Task& t) {
  if (!t.routine) {
    return;
  }
  // A routine that drops itself (or its owner) is still on the stack: destroy it once it
  // has suspended, in Resume.
  if (t.routine == runningRoutine_) {
    runningRoutineDropped_ = true;
  } else {
    t.routine.destroy();
  }
  // The cleared handle keeps a second drop from destroying the same coroutine again.
  t.routine = {};
}

void World::DropTasksOf(const GameObject& root) {
  auto owned = [&root](const Task& t) {
    if (!t.owner) {
      return false;
    }
    // With the owner gone there is no parent chain to follow, so the task is dropped whichever
    // root was asked for.
    if (!t.ownerRef) {
      return true;
    }
    // Walks up from the owner, so tasks owned by root's descendants are dropped with its own.
    for (const GameObject* o = t.owner->gameObject(); o; o = o->Parent()) {
      if (o == &root) {
        return true;
      }
    }
    return false;
  };
  for (auto& t : tasks_) {
    if (t.id != 0 && owned(t)) {
      KillRoutine(t);
      t.id = 0;
    }
  }
  CompactTasks();
}

void World::Cancel(TaskId id) {
  for (auto& t : tasks_) {
    if (t.id == id) {
      DropTask(t);
    }
  }
  CompactTasks();
}

void World::CancelNamed(const Behaviour* owner, std::string_view name) {
  for (auto& t : tasks_) {
    // Routines are stored without a name, so only an empty name matches them.
    if (t.owner == owner && t.name == name) {
      KillRoutine(t);
      t.id = 0;
    }
  }
  CompactTasks();
}

void World::CancelAll(const Behaviour* owner) {
  for (auto& t : tasks_) {
    // A null owner matches all ownerless tasks, including the delayed Destroy calls made by this
    // class.
    if (t.owner == owner) {
      KillRoutine(t);
      t.id = 0;
    }
  }
  CompactTasks();
}

bool World::IsScheduled(const Behaviour* owner, std::string_view name) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [&](const Task& t) {
    // Dropped tasks stay in the list with id 0 while tasks run, so they have to be filtered out
    // here.
    return t.id != 0 && t.owner == owner && t.name == name;
  });
}

bool World::IsScheduled(TaskId id) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [id](const Task& t) { return id != 0 && t.id == id; });
}

Vec3 World::ScreenToWorld(const Vec3& screen) const {
  // With 540 by 960 pixels and a half-height of 9.6, the aspect is 0.5625 and the half-width 5.4.
  // With the camera at the origin, pixel (0, 0) gives (-5.4, 9.6). The lower bound of 1 avoids
  // dividing by zero.
  const float aspect = float(screenWidth) / float(std::max(1, screenHeight));
  const float halfH = mainCamera.orthographicSize;
  const float halfW = halfH * aspect;
  const float nx = screen.x / float(std::max(1, screenWidth)) * 2 - 1;
  const float ny = 1 - screen.y / float(std::max(1, screenHeight)) * 2;
  return {mainCamera.position.x + nx * halfW, mainCamera.position.y + ny * halfH, 0};
}

Vec3 World::WorldToScreen(const Vec3& world) const {
  const float aspect = float(screenWidth) / float(std::max(1, screenHeight));
  const float halfH = mainCamera.orthographicSize;
  const float halfW = halfH * aspect;
  // Inverse of ScreenToWorld: with the same view, (2.7, 4.8) gives nx and ny of 0.5 and so pixel
  // (405, 240). Width and orthographicSize must not be zero, as both extents are divisors.
  const float nx = (world.x - mainCamera.position.x) / halfW;
  const float ny = (world.y - mainCamera.position.y) / halfH;
  return {(nx + 1) * 0.5f * screenWidth, (1 - ny) * 0.5f * screenHeight, 0};
}

Vec3 World::ScreenToInterface(const Vec3& screen) const {
  const float aspect = float(screenWidth) / float(std::max(1, screenHeight));
  const float halfH = uiCamera.orthographicSize;
  const float halfW = halfH * aspect;
  const float nx = screen.x / float(std::max(1, screenWidth)) * 2 - 1;
  const float ny = 1 - screen.y / float(std::max(1, screenHeight)) * 2;
  // The camera is in world units, so the factor 100 applies to its position too: pixel (0, 0) of a
  // 540 by 960 screen gives (-540, 960) at a half-height of 9.6.
  return {(uiCamera.position.x + nx * halfW) * 100, (uiCamera.position.y + ny * halfH) * 100, 0};
}

Vec3 World::InterfaceToScreen(const Vec3& interfacePoint) const {
  const float aspect = float(screenWidth) / float(std::max(1, screenHeight));
  const float halfH = uiCamera.orthographicSize;
  const float halfW = halfH * aspect;
  // Goes back to world units before the camera position is subtracted: x = 270 becomes 2.7, half
  // of the 5.4 half-width, and lands on pixel 405 of 540.
  const float nx = (interfacePoint.x / 100 - uiCamera.position.x) / halfW;
  const float ny = (interfacePoint.y / 100 - uiCamera.position.y) / halfH;
  return {(nx + 1) * 0.5f * float(screenWidth), (1 - ny) * 0.5f * float(screenHeight), 0};
}
