/*
 * Turns input into pointer events, with one record per finger or mouse kept between frames in
 * pointers_. BeginFrame fits the canvases, then runs Process for each touch, or for the mouse when
 * there are none. Process casts a ray, takes the topmost hit and moves the record through press,
 * drag and release, while UpdateEnter reports hover changes. The press stores its click and drag
 * targets in the record, and later frames act on those rather than on whatever is under the
 * pointer by then.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/BorrowedVector.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasPass.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/WorldRaycasters.h"

namespace engine {

namespace {
EventSystem* g_current = nullptr;
[[maybe_unused]] const bool registered = Application::RegisterSystem(
    [](const ApplicationOptions& o) { return std::make_unique<EventSystem>(o); });

float Distance(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}
}  // namespace

EventSystem::EventSystem(const ApplicationOptions&) {
  g_current = this;
}
EventSystem::~EventSystem() {
  // Only the current system clears the pointer, so destroying an older one leaves a newer one in
  // place.
  if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() {
  return g_current;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screen) const {
  std::vector<RaycastResult> out;
  RaycastAll(screen, out);
  return out;
}

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) const {
  out.clear();
  static std::vector<Canvas*> canvasPool;
  BorrowedVector<Canvas*> canvases(canvasPool);
  Canvas::SortedRootCanvases(*canvases);
  // Overlay canvases lie over everything, then camera canvases by their camera's depth.
  StableSortInPlace(canvases->begin(), canvases->end(), [](const Canvas* a, const Canvas* b) {
    const Camera* ca = a->eventCamera();
    const Camera* cb = b->eventCamera();
    // Exactly one of the two has no camera here, and that one goes first. Between cameras the
    // higher depth wins, then the higher sortingOrder, the reverse of drawing order.
    if ((ca == nullptr) != (cb == nullptr)) return ca == nullptr;
    if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
    return a->sortingOrder > b->sortingOrder;
  });
  for (Canvas* c : *canvases)
    if (c->renderMode != RenderMode::WorldSpace || c->eventCamera())
      CanvasPass::Raycast(*c, screen, out);
  static std::vector<Camera*> cameraPool;
  BorrowedVector<Camera*> cams(cameraPool);
  // Cameras that render into a texture are left out, as a screen point doesn't lie in their
  // picture.
  for (Camera* c : Camera::allCameras())
    if (c->isActiveAndEnabled() && !c->targetTexture()) cams->push_back(c);
  StableSortInPlace(cams->begin(), cams->end(),
                    [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
  static std::vector<RaycastResult> worldPool;
  for (Camera* cam : *cams) {
    BorrowedVector<RaycastResult> world(worldPool);
    WorldRaycasters::RaycastAll(*cam, screen, *world);
    StableSortInPlace(
        world->begin(), world->end(),
        [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
    // Distances are compared within one camera only; hits of a higher camera stay ahead of nearer
    // hits of a lower one, and all of them follow the UI hits.
    out.insert(out.end(), world->begin(), world->end());
  }
}

// The result points into the map: it stays valid while other pointers come and go, until
// BeginFrame erases this record.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

// The canvas tells UI hits from world hits. This reads the result of the last Process and casts no
// new ray.
bool EventSystem::IsPointerOverUI(int pointerId) const {
  for (auto& [id, p] : pointers_)
    if ((pointerId == -2 || id == pointerId) && p.pointerCurrentRaycast.canvas &&
        p.pointerCurrentRaycast.gameObject)
      return true;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (auto& [id, p] : pointers_)
    if ((pointerId == -2 || id == pointerId) && p.pointerCurrentRaycast.gameObject) return true;
  return false;
}

// The exit goes out while pointerEnter still names the old object, and the enter once it names the
// new one. An unchanged object gets neither.
void EventSystem::UpdateEnter(PointerEventData& p, GameObject* hovered) {
  GameObject* old = p.pointerEnter.get();
  if (old == hovered) return;
  if (old)
    ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(old, [&](auto& h) { h.OnPointerExit(p); });
  p.pointerEnter = hovered;
  if (hovered)
    ExecuteEvents::ExecuteHierarchy<IPointerEnterHandler>(hovered,
                                                          [&](auto& h) { h.OnPointerEnter(p); });
}

void EventSystem::Process(PointerEventData& p, glm::vec2 position, bool pressedNow,
                          bool releasedNow) {
  // The delta must be taken before the position is overwritten: from x 100 to 104 it is 4.
  p.delta = position - p.position;
  p.position = position;
  static std::vector<RaycastResult> pool;
  {
    BorrowedVector<RaycastResult> hits(pool);
    RaycastAll(position, *hits);
    p.pointerCurrentRaycast = hits->empty() ? RaycastResult{} : hits->front();
  }
  GameObject* hit = p.pointerCurrentRaycast.gameObject;

  if (pressedNow) {
    p.pressed = true;
    p.eligibleForClick = true;
    p.delta = {0, 0};
    p.dragging = false;
    // Set before the drag target is told of a possible drag, so that its handler can turn the
    // threshold off for this press.
    p.useDragThreshold = true;
    p.pressPosition = position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    // Hover is settled before the down event, so a finger that has just landed enters an object
    // before pressing it.
    UpdateEnter(p, hit);
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](auto& h) { h.OnPointerDown(p); });
    // When nothing takes the down event, the object that would take a click is remembered instead,
    // so that the release can still match it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const float now = Time::unscaledTime();
    if (press && press == p.pointerPress.get() && now - p.clickTime < 0.3f)
      ++p.clickCount;
    else
      p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = press;
    p.rawPointerPress = hit;
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* d = p.pointerDrag.get())
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          d, [&](auto& h) { h.OnInitializePotentialDrag(p); });
  }

  // A drag can't begin in the frame of the press. The distance is measured from the press
  // position, not per frame: a move of 6 and 8 pixels makes 10, which meets the default threshold.
  if (p.pressed && !pressedNow) {
    GameObject* drag = p.pointerDrag.get();
    if (drag && !p.dragging &&
        (!p.useDragThreshold ||
         Distance(p.pressPosition, position) >= static_cast<float>(pixelDragThreshold))) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(p); });
      p.dragging = true;
      // When the drag belongs to another object, such as a parent of the pressed one, the pressed
      // object gets its up event now and loses the click. An object that is both pressed and
      // dragged keeps its click.
      if (p.pointerPress.get() != drag) {
        if (GameObject* press = p.pointerPress.get())
          ExecuteEvents::Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
      }
    }
    if (p.dragging && (p.delta.x != 0 || p.delta.y != 0)) {
      // The target is read again, as the begin handler has run since it was last fetched.
      if (GameObject* d = p.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](auto& h) { h.OnDrag(p); });
    }
  }

  // While the pointer is held, hover stays with the object entered at the press; it is updated
  // again only once the pointer is up.
  if (!p.pressed || !releasedNow) {
    if (!p.pressed) UpdateEnter(p, hit);
    return;
  }
  // Release.
  if (GameObject* press = p.pointerPress.get())
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(p); });
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  // A click needs the release to be over the same handler that was pressed. A drop is sent only if
  // no click was, and before the end of the drag.
  if (p.pointerPress.get() && p.pointerPress.get() == clickHandler && p.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(clickHandler,
                                                 [&](auto& h) { h.OnPointerClick(p); });
  } else if (p.dragging && hit) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](auto& h) { h.OnDrop(p); });
  }
  if (p.dragging)
    if (GameObject* d = p.pointerDrag.get())
      ExecuteEvents::Execute<IEndDragHandler>(d, [&](auto& h) { h.OnEndDrag(p); });
  // Clears the press only now, as the handlers above still read these fields through the event
  // data.
  p.pressed = false;
  p.eligibleForClick = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.dragging = false;
}

void EventSystem::BeginFrame() {
  {
    static std::vector<Canvas*> pool;
    BorrowedVector<Canvas*> canvases(pool);
    Canvas::SortedRootCanvases(*canvases);
    // Roots are fitted first, so the ray casts below meet rectangles that match the current
    // screen.
    for (Canvas* c : *canvases) c->UpdateRoot();
  }
  if (Input::touchCount() > 0) {
    static std::vector<int> pool;
    BorrowedVector<int> live(pool);
    for (const Touch& t : Input::touches()) {
      live->push_back(t.fingerId);
      auto [it, fresh] = pointers_.try_emplace(t.fingerId);
      PointerEventData& p = it->second;
      if (fresh) {
        p.pointerId = t.fingerId;
        // A new record starts at the finger's own position, so its first delta is zero instead of
        // a jump from the origin.
        p.position = t.position;
      }
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      Process(p, t.position, t.phase == TouchPhase::Began, ended);
      // A lifted finger leaves whatever it was over.
      if (ended) UpdateEnter(p, nullptr);
    }
    std::erase_if(pointers_, [&](auto& kv) {
      // Fingers absent from this frame's touches lose their records. One that has just ended is
      // still in the list, so its record stays until a later frame.
      return kv.first != -1 && std::find(live->begin(), live->end(), kv.first) == live->end();
    });
    // Any touch keeps the mouse from being processed in the same frame.
    return;
  }
  // Fingers gone: drop their records.
  std::erase_if(pointers_, [](auto& kv) { return kv.first != -1; });
  if (!Input::mousePresent()) return;
  // The mouse keeps its record under the id -1, which both clean-ups above spare.
  auto [it, fresh] = pointers_.try_emplace(-1);
  PointerEventData& p = it->second;
  const glm::vec2 pos(Input::mousePosition());
  if (fresh) p.position = pos;
  p.pointerId = -1;
  Process(p, pos, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
}

}  // namespace engine
