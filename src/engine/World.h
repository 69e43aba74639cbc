#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Contacts.h"
#include "engine/Drawable.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

// What a template is, known without copying it: content that names templates checks the kind
// ("path set", "boss", ...; empty for templates no content names) and reads a marker's
// position from here.
struct TemplateInfo {
  std::string kind;
  Vec3 position;  // where a copy stands unless placed
};

// Authored objects copied into a scene by name: each template is a function that builds the
// object (and its children and components) in the given world.
class TemplateRegistry {
 public:
  using Factory = std::function<GameObject*(World&)>;
  struct Entry {
    Factory factory;
    TemplateInfo info;
  };
  // Makes a template's entry from its content file; none (having said why) when it cannot.
  using Loader = std::function<std::optional<Entry>()>;

  void Register(const std::string& name, Factory factory, TemplateInfo info = {});
  // A template made from a content file: `load` runs the first time the name is looked up, so
  // a run reads only the files it uses. A name whose load fails is unknown from then on.
  void RegisterLoader(const std::string& name, Loader load);
  bool Has(std::string_view name) const;
  const Factory* Find(std::string_view name) const;
  // None for an unknown name.
  const TemplateInfo* Info(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  struct Slot {
    Entry entry;
    Loader load;  // empty once loaded
  };
  using Slots = std::map<std::string, Slot, std::less<>>;
  // The entry of `name`, loading it first if it waits; none for an unknown name.
  const Entry* Resolve(std::string_view name) const;
  const Entry* Resolve(Slots::iterator slot) const;

  // Loading a waiting template on its first look-up changes how it is kept, never what the
  // registry answers.
  mutable Slots entries_;
};

// Scenes addressed by build index; a scene is a function that fills an empty world.
class SceneRegistry {
 public:
  using Builder = std::function<void(World&)>;
  void Register(int buildIndex, std::string name, Builder builder);
  const Builder* Find(int buildIndex) const;
  std::string NameOf(int buildIndex) const;

 private:
  std::map<int, std::pair<std::string, Builder>> scenes_;
};

// An orthographic camera: `orthographicSize` is the half-height of the view in world units.
struct CameraState {
  Vec3 position;
  float orthographicSize = 9.6f;
};

// The world: every object, the frame loop, time, delayed work, contacts, tweens, input, the
// random source and the audio mixer. A world is made current when it is created (and the
// previous one restored when it goes), so game code reaches time and randomness through it.
class World {
 public:
  static constexpr int FRAMES_PER_SECOND = 60;

  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // --- objects -----------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies a template into the scene; nullptr (with a warning) for an unknown name.
  GameObject* Instantiate(std::string_view templateName);
  GameObject* Instantiate(std::string_view templateName, const Vec3& position,
                          const Quat& rotation = {}, GameObject* parent = nullptr);
  // Destroys at the end of the frame (children too).
  void Destroy(GameObject* obj);
  // Destroys after `delay` seconds of game time, whatever becomes of other delayed work.
  void Destroy(GameObject* obj, float delay);
  // Destroys now; the object and its children are gone when this returns.
  void DestroyImmediate(GameObject* obj);

  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  GameObject* FindByName(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& obj : objects_) {
      if (!obj->IsDestroying()) {
        if (T* t = obj->GetComponent<T>()) {
          return t;
        }
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& obj : objects_) {
      if (!obj->IsDestroying() && obj->ActiveInHierarchy()) {
        for (const auto& c : obj->Components()) {
          if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
          }
        }
      }
    }
    return out;
  }
  std::size_t ObjectCount() const { return objects_.size(); }

  TemplateRegistry& templates() { return *templates_; }
  void SetTemplates(std::shared_ptr<TemplateRegistry> templates) { templates_ = templates; }
  SceneRegistry& scenes() { return *scenes_; }
  const SceneRegistry& scenes() const { return *scenes_; }
  void SetScenes(std::shared_ptr<SceneRegistry> scenes) { scenes_ = scenes; }

  // --- scenes ------------------------------------------------------------------------------
  // Loads a scene at the end of this frame: every object not marked dontDestroyOnLoad goes,
  // the scene's builder runs, and onSceneLoaded is raised.
  void LoadScene(int buildIndex);
  // Loads at once (start-up and tests).
  void LoadSceneNow(int buildIndex);
  int ActiveScene() const { return activeScene_; }
  Event<int> onSceneLoaded;

  // --- time --------------------------------------------------------------------------------
  // Frames stepped so far; game time is derived from it, never summed.
  std::int64_t FrameCount() const { return frame_; }
  // Scaled game time in seconds.
  float Time() const { return float(scaledTicks_ / FRAMES_PER_SECOND); }
  double TimeExact() const { return scaledTicks_ / FRAMES_PER_SECOND; }
  float DeltaTime() const { return timeScale / FRAMES_PER_SECOND; }
  float UnscaledTime() const { return float(double(frame_) / FRAMES_PER_SECOND); }
  float timeScale = 1;

  // --- the frame ---------------------------------------------------------------------------
  // Runs one frame: time step, input events, Start of new behaviours, contacts, Update in
  // creation order, tweens and engine components, due delayed calls and routines, LateUpdate,
  // deferred destruction and scene loads. Rendering is the back end's, after Step.
  void Step();
  // Tells every behaviour the application was paused or resumed, then onApplicationPaused.
  void SetApplicationPaused(bool paused);
  Event<bool> onApplicationPaused;
  // Every active drawable in drawing order.
  void CollectDrawables(std::vector<Drawable*>& out) const;

  // --- delayed work ------------------------------------------------------------------------
  using TaskId = std::uint64_t;
  // Runs `task` after `delay` seconds of game time (exactly 0: on the next frame), unless the
  // owner's object is destroyed or deactivated first. A null owner never drops the task.
  TaskId Schedule(Behaviour* owner, float delay, std::function<void()> task, std::string name = {},
                  float repeatRate = -1);
  // Starts a routine on `owner`: it runs now until its first wait.
  TaskId StartRoutine(Behaviour* owner, Routine routine);
  void Cancel(TaskId id);
  void CancelNamed(const Behaviour* owner, std::string_view name);
  void CancelAll(const Behaviour* owner);
  bool IsScheduled(const Behaviour* owner, std::string_view name) const;
  bool IsScheduled(TaskId id) const;
  std::size_t PendingTasks() const { return tasks_.size(); }

  // --- services ----------------------------------------------------------------------------
  RandomSource random;
  Input input;
  ContactSystem contacts;
  TweenSystem tweens;
  AudioMixer audio;

  CameraState mainCamera;
  CameraState uiCamera;
  // Offset of the main camera in drawing only (a screen shake): what the pointer hits and
  // where shots go never move with it.
  Vec3 drawShake;
  int screenWidth = 540;
  int screenHeight = 960;
  // Screen pixels (y down) to world units through the main camera, z = 0.
  Vec3 ScreenToWorld(const Vec3& screen) const;
  Vec3 WorldToScreen(const Vec3& world) const;
  // Screen pixels to interface units (100 per world unit) through the interface camera, and
  // back.
  Vec3 ScreenToInterface(const Vec3& screen) const;
  Vec3 InterfaceToScreen(const Vec3& interfacePoint) const;

  // Objects in creation order (for inspection and tests).
  std::vector<GameObject*> Objects() const;

 private:
  friend class GameObject;
  friend class Behaviour;
  struct Task {
    TaskId id;
    Behaviour* owner;
    Ref<Behaviour> ownerRef;
    std::string name;
    double due;                 // game time at which it may run
    std::int64_t createdFrame;  // never runs in the frame that scheduled it
    double repeat;              // seconds between runs; negative = once
    std::function<void()> task;
    Routine::Handle routine;
  };

  void Register(Behaviour* behaviour);
  void AwakePending();
  void StartPending();
  void RunTasks();
  bool Resume(std::size_t index);  // false when the routine has finished
  void DropTask(Task& task);
  void CompactTasks();  // removes dropped tasks unless tasks are running
  void KillRoutine(Task& task);
  void DropTasksOf(const GameObject& root);
  void MarkDestroy(GameObject* obj);
  void FlushDestroyed();
  void DestroyNow(GameObject* obj, bool notify);
  void CompactBehaviours();

  World* previous_;
  std::shared_ptr<TemplateRegistry> templates_;
  std::shared_ptr<SceneRegistry> scenes_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t lastObjectId_ = 0;
  std::uint64_t lastComponentId_ = 0;
  // Changes whenever an object is switched on or off or moves in the hierarchy, so an object
  // keeps whether it is active in the hierarchy until then.
  std::uint64_t hierarchyRevision_ = 1;
  // Changes whenever an object with children moves or the hierarchy changes, so an object
  // keeps the world frame it places its children in until then.
  std::uint64_t transformRevision_ = 1;
  std::vector<Behaviour*> behaviours_;  // creation order; null after destruction
  std::vector<Behaviour*> awakePending_;
  int buildDepth_ = 0;
  bool behavioursDirty_ = false;
  std::vector<GameObject*> destroyQueue_;
  std::int64_t frame_ = 0;
  double scaledTicks_ = 0;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::vector<Task> tasks_;
  TaskId lastTaskId_ = 0;
  int taskGuard_ = 0;               // > 0 while tasks run: dropped ones are only marked
  Routine::Handle runningRoutine_;  // the routine being resumed, if any
  bool runningRoutineDropped_ = false;
  bool tearingDown_ = false;
};

// Game time of the current world.
namespace Time {
inline float time() {
  return World::Current().Time();
}
inline float deltaTime() {
  return World::Current().DeltaTime();
}
inline std::int64_t frameCount() {
  return World::Current().FrameCount();
}
}  // namespace Time
