#pragma once

#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Turns touches (or, without touches, mouse button 0) into pointer events for the objects
// under them: UI graphics first (canvases from the top), then world objects through the
// registered world ray casts. Runs each frame right after input is read: enter and exit, down,
// up and click (released over what was pressed), and drags that begin once the pointer has
// moved `pixelDragThreshold` pixels from the press, with a drop on what lies under the release.
class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(const ApplicationOptions& options);
  ~EventSystem() override;
  int order() const override { return -90; }
  void BeginFrame() override;

  static EventSystem* current();

  int pixelDragThreshold = 10;
  // Everything under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screen) const;
  // The same into `out` (cleared first): a held finger is cast every frame.
  void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) const;
  // Whether the pointer (-1: the mouse; else a finger id) is over any UI graphic that takes
  // pointer events. Without an id: any pointer.
  bool IsPointerOverUI(int pointerId = -2) const;
  // Over anything that takes pointer events (UI or world).
  bool IsPointerOverGameObject(int pointerId = -2) const;
  const PointerEventData* GetPointer(int pointerId) const;

 private:
  void Process(PointerEventData& p, glm::vec2 position, bool pressedNow, bool releasedNow);
  void UpdateEnter(PointerEventData& p, GameObject* hovered);

  std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
