/*
 * Moves components through Awake, OnEnable, Start, the frame callbacks, OnDisable and OnDestroy,
 * with flags on each component recording how far it has come. Enabling puts a component in the
 * active list and queues it for Start; RunPendingStarts has to run before the frame dispatchers
 * will call it. Destroy requests are marked at once, or held until their delay is over, and
 * ProcessDestroys carries them out. The lists and the suspend depth sit in one static State, and
 * callbacks may change them at almost any point, so loops here go by index or over copied batches.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/BorrowedVector.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
struct DelayedDestroy {
  // Due time on the Time::timeAsDouble() clock, in seconds.
  double at;
  Ref<Object> object;
};

struct State {
  // A depth, not a flag: the Resume of an inner builder leaves the outer one suspended.
  int suspend = 0;
  // Disabled components leave null slots until Compact, and activeIndex_ mirrors each component's
  // slot.
  std::vector<Component*> active;  // enabled components of active objects, in enable order
  bool needsCompact = false;
  // Can hold a component twice if it was switched off and on before its Start; startCalled_
  // filters out the repeat.
  std::vector<Ref<Component>> pendingStarts;
  std::vector<Ref<Object>> pendingDestroys;
  std::vector<DelayedDestroy> delayed;
  std::vector<Ref<Component>> addedWhileSuspended;
};

State& S() {
  static State state;
  return state;
}
}  // namespace

void Lifecycle::Suspend() {
  ++S().suspend;
}
void Lifecycle::Resume() {
  if (--S().suspend > 0) return;
  // Whatever was added while a tree was being built wakes now, in the order it was added
  // (builders also activate their trees; waking twice is harmless).
  std::vector<Ref<Component>> pending;
  // The shared list is emptied before any Awake runs, so an Awake that builds another tree fills
  // and drains a list of its own.
  pending.swap(S().addedWhileSuspended);
  for (auto& ref : pending) {
    Component* c = ref.get();
    if (c && !c->IsDestroyPending() && c->gameObject()->activeInHierarchy()) ActivateComponent(c);
  }
}
bool Lifecycle::suspended() {
  return S().suspend > 0;
}

void Lifecycle::OnComponentAdded(Component* c) {
  if (suspended()) {
    S().addedWhileSuspended.emplace_back(c);
    return;
  }
  // On an inactive object the component stays asleep until ActivateTree reaches it.
  if (c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

// Awake runs even for a disabled component; only the OnEnable step depends on enabled_.
void Lifecycle::ActivateComponent(Component* c) {
  Ref<Component> alive(c);
  if (!c->awakeCalled_) {
    // Set before the call, so that a nested activation from inside Awake does not run it again.
    c->awakeCalled_ = true;
    c->Awake();
    if (!alive || c->IsDestroyPending()) return;
  }
  // Tested after Awake, which may have disabled the component, switched off its object or enabled
  // it already.
  if (c->enabled_ && !c->onEnableCalled_ && c->gameObject()->activeInHierarchy()) Enable(c);
}

void Lifecycle::Enable(Component* c) {
  c->onEnableCalled_ = true;
  c->activeIndex_ = static_cast<int>(S().active.size());
  S().active.push_back(c);
  Ref<Component> alive(c);
  c->OnEnable();
  // OnEnable may have destroyed the component, hence the handle. One that has started before is
  // not queued again when re-enabled.
  if (alive && !c->startCalled_) S().pendingStarts.emplace_back(c);
}

void Lifecycle::Disable(Component* c) {
  c->onEnableCalled_ = false;
  if (c->activeIndex_ >= 0) {
    // Erasing here would shift entries under a running Dispatch and spoil their activeIndex_. With
    // A, B, C listed, disabling B leaves A, null, C until Compact moves C to index 1.
    S().active[c->activeIndex_] = nullptr;
    c->activeIndex_ = -1;
    S().needsCompact = true;
  }
  c->OnDisable();
}

// Objects are switched on and off all through a game (pooled stamps, pickups): the lists of
// what to wake or put to sleep keep their room from call to call.
namespace {
std::vector<Ref<GameObject>> g_treePool;
std::vector<Ref<Component>> g_componentPool;
}  // namespace

void Lifecycle::ActivateTree(GameObject* root) {
  if (suspended() || !root->activeInHierarchy()) return;
  // The tree is copied into weak handles first, because Awake and OnEnable may add or destroy
  // objects during the walk. A component added meanwhile is not in the copy but wakes through
  // OnComponentAdded.
  BorrowedVector<Ref<GameObject>> objects(g_treePool);
  root->ForEachInTree(
      false, [&](const GameObject& go) { objects->emplace_back(const_cast<GameObject*>(&go)); });
  for (auto& ref : *objects) {
    GameObject* go = ref.get();
    // Checked again for each object, since an earlier callback may have switched it off.
    if (!go || !go->activeInHierarchy()) continue;
    BorrowedVector<Ref<Component>> comps(g_componentPool);
    for (auto& c : go->components_) comps->emplace_back(c.get());
    for (auto& cref : *comps)
      if (Component* c = cref.get(); c && !c->IsDestroyPending()) ActivateComponent(c);
  }
}

// Does not ask activeInHierarchy: onEnableCalled_ tells which components are still owed an
// OnDisable. Routines are stopped for the disabled ones too.
void Lifecycle::DeactivateTree(GameObject* root) {
  BorrowedVector<Ref<GameObject>> objects(g_treePool);
  root->ForEachInTree(
      true, [&](const GameObject& go) { objects->emplace_back(const_cast<GameObject*>(&go)); });
  for (auto& ref : *objects) {
    GameObject* go = ref.get();
    if (!go) continue;
    BorrowedVector<Ref<Component>> comps(g_componentPool);
    for (auto& c : go->components_) comps->emplace_back(c.get());
    for (auto& cref : *comps) {
      Component* c = cref.get();
      if (!c) continue;
      RoutineRunner::StopOwner(c);
      if (c->onEnableCalled_) Disable(c);
    }
  }
}

void Lifecycle::OnEnabledChanged(Component* c) {
  // An enable made now takes effect later, when activation reads enabled_.
  if (suspended()) return;
  if (c->enabled_) {
    if (c->gameObject()->activeInHierarchy()) ActivateComponent(c);
  } else if (c->onEnableCalled_) {
    Disable(c);
  }
}

void Lifecycle::RunPendingStarts() {
  static std::vector<Ref<Component>> pool;
  // Runs until the queue is empty, so components enabled by a Start get their own Start in this
  // same call.
  while (!S().pendingStarts.empty()) {
    // The batch's buffer and the queue's trade places, so both keep their room.
    BorrowedVector<Ref<Component>> batch(pool);
    batch->swap(S().pendingStarts);
    for (auto& ref : *batch) {
      Component* c = ref.get();
      // A component switched off before its turn is dropped here. Its startCalled_ is still false,
      // so the next Enable queues it again.
      if (!c || c->startCalled_ || !c->onEnableCalled_ || c->IsDestroyPending()) continue;
      c->startCalled_ = true;
      c->Start();
    }
  }
}

template <class F>
void Lifecycle::Dispatch(F&& call, bool startedOnly) {
  auto& list = S().active;
  // The size is read on each step because callbacks can append. A component enabled during the
  // pass is reached by it, but frame callbacks skip it until startCalled_ is set.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c != nullptr && (c->startCalled_ || !startedOnly)) call(c);
  }
  Compact();
}

void Lifecycle::DispatchFixedUpdate() {
  Dispatch([](Component* c) {
    // A set bit in lacks_ skips the virtual call for that callback alone.
    if (!(c->lacks_ & Component::kLacksFixedUpdate)) c->FixedUpdate();
  });
}
void Lifecycle::DispatchUpdate() {
  Dispatch([](Component* c) {
    if (!(c->lacks_ & Component::kLacksUpdate)) c->Update();
  });
}
void Lifecycle::DispatchLateUpdate() {
  Dispatch([](Component* c) {
    if (!(c->lacks_ & Component::kLacksLateUpdate)) c->LateUpdate();
  });
}
void Lifecycle::DispatchApplicationPause(bool paused) {
  Dispatch([paused](Component* c) { c->OnApplicationPause(paused); }, false);
}
void Lifecycle::DispatchApplicationQuit() {
  Dispatch([](Component* c) { c->OnApplicationQuit(); }, false);
}

void Lifecycle::Compact() {
  if (!S().needsCompact) return;
  auto& list = S().active;
  std::size_t out = 0;
  // Live entries move down in place and keep their enable order; out never gets ahead of i, so no
  // unread entry is overwritten.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == nullptr) continue;
    list[i]->activeIndex_ = static_cast<int>(out);
    list[out++] = list[i];
  }
  list.resize(out);
  S().needsCompact = false;
}

std::size_t Lifecycle::activeCount() {
  std::size_t n = 0;
  for (auto* c : S().active)
    if (c) ++n;
  return n;
}

void Lifecycle::QueueDestroy(Object* object, float delay) {
  if (object == nullptr || !object->IsAlive()) return;
  // A delayed request does not mark the object yet. Asked for at time 10 with a delay of 2, it
  // waits in the delayed list and comes back through here with delay 0 once the clock reaches 12.
  if (delay > 0.0f) {
    S().delayed.push_back({Time::timeAsDouble() + delay, Ref<Object>(object)});
    return;
  }
  if (object->IsDestroyPending()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The whole tree is marked now, so its components get no further Awake or Start, but only the
    // root is queued because freeing it frees the rest.
    go->ForEachInTree(true, [](const GameObject& g) {
      const_cast<GameObject&>(g).destroyPending_ = true;
      for (auto& c : g.components_) c->destroyPending_ = true;
    });
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) return;  // a transform goes with its object
    c->destroyPending_ = true;
  } else {
    return;  // data assets live as long as the app
  }
  S().pendingDestroys.emplace_back(object);
}

void Lifecycle::DestroyNow(Object* object) {
  if (object == nullptr || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) == nullptr) DestroyComponentNow(c);
  }
}

void Lifecycle::ProcessDestroys() {
  auto& delayed = S().delayed;
  const double now = Time::timeAsDouble();
  // The index advances only when nothing was erased, since erase moves the next entry into place
  // i.
  for (std::size_t i = 0; i < delayed.size();) {
    if (!delayed[i].object) {
      delayed.erase(delayed.begin() + static_cast<long>(i));
    } else if (delayed[i].at <= now + 1e-6) {
      Object* o = delayed[i].object.get();
      delayed.erase(delayed.begin() + static_cast<long>(i));
      QueueDestroy(o, 0.0f);
    } else {
      ++i;
    }
  }
  // An OnDestroy may queue more objects, which are handled in a further batch of this call. An
  // entry already freed along with its parent reads as null and is skipped.
  while (!S().pendingDestroys.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(S().pendingDestroys);
    for (auto& ref : batch)
      if (Object* o = ref.get()) DestroyNow(o);
  }
}

// Works in passes over the whole tree: first the OnDisable calls, then the OnDestroy calls, and
// only then is memory freed, so an OnDestroy runs before the tree itself is taken apart.
void Lifecycle::DestroyGameObjectNow(GameObject* go) {
  std::vector<Ref<GameObject>> objects;
  go->ForEachInTree(true, [&](const GameObject& g) {
    const_cast<GameObject&>(g).destroyPending_ = true;
    objects.emplace_back(const_cast<GameObject*>(&g));
  });
  for (auto& ref : objects) {
    GameObject* g = ref.get();
    if (!g) continue;
    // Goes by index because OnDisable may add a component and move the array.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroyPending_ = true;
      RoutineRunner::StopOwner(c);
      if (c->onEnableCalled_) Disable(c);
    }
  }
  for (auto& ref : objects) {
    GameObject* g = ref.get();
    if (!g) continue;
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // A component that never woke gets no OnDestroy. Clearing the flag first keeps a nested
      // destroy from calling it twice.
      if (c->awakeCalled_) {
        c->awakeCalled_ = false;
        c->OnDestroy();
      }
    }
  }
  if (!go->IsAlive()) return;
  // Detach from the parent's child list or the scene's roots; freeing it frees the subtree.
  std::unique_ptr<GameObject> owned;
  Transform* parent = go->transform()->parent();
  auto& list = parent ? parent->children_ : go->scene()->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == go) {
      // Ownership is taken out of the list before the object is freed, so its destructors run when
      // the list is whole again.
      owned = std::move(*it);
      list.erase(it);
      break;
    }
  }
  if (parent) parent->MarkDirty();
  owned.reset();
}

void Lifecycle::DestroyComponentNow(Component* c) {
  c->destroyPending_ = true;
  RoutineRunner::StopOwner(c);
  if (c->onEnableCalled_) Disable(c);
  if (c->awakeCalled_) {
    c->awakeCalled_ = false;
    c->OnDestroy();
  }
  if (!c->IsAlive()) return;
  auto& comps = c->gameObject()->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<Component> owned = std::move(*it);
      comps.erase(it);
      owned.reset();
      break;
    }
  }
}

// Forgets all queued work and any suspension without running OnDisable or OnDestroy.
void Lifecycle::Reset() {
  S().active.clear();
  S().needsCompact = false;
  S().pendingStarts.clear();
  S().pendingDestroys.clear();
  S().delayed.clear();
  S().addedWhileSuspended.clear();
  S().suspend = 0;
}

void Destroy(Object* object, float delay) {
  Lifecycle::QueueDestroy(object, delay);
}
void DestroyImmediate(Object* object) {
  Lifecycle::DestroyNow(object);
}

}  // namespace engine
