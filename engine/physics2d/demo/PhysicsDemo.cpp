/*
 * Assembles the demo scene once, in Start. The track comes first, then the car above it with
 * graphics added as child objects, and last a camera that follows the car's transform. Everything
 * is parented to this component's object, and the serialized fields must be set before Start to
 * have an effect.
 */
#include "engine/physics2d/demo/PhysicsDemo.h"

#include <cmath>
#include <memory>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/demo/DemoCar.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineShapeRenderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PhysicsDemo);

namespace {
void DrawBox(Transform* parent, glm::vec2 size, Color color, int order, bool round = false) {
  GameObject* go = GameObject::Create("Graphic", parent);
  // The scale goes on a child made for drawing, so the object carrying the collider keeps its own
  // scale.
  go->transform()->SetLocalScale({size.x, size.y, 1});
  auto* r = go->AddComponent<MeshRenderer>();
  if (round) {
    auto disc = std::make_shared<Mesh>();
    constexpr int kSides = 24;
    disc->vertices.emplace_back(0.0f, 0.0f, 0.0f);
    disc->uv.emplace_back(0.5f, 0.5f);
    // Runs to kSides inclusive: the last rim vertex repeats the first position and closes the
    // disc, giving 24 triangles around the centre.
    for (int i = 0; i <= kSides; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kSides;
      disc->vertices.emplace_back(0.5f * std::cos(a), 0.5f * std::sin(a), 0.0f);
      disc->uv.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a));
      // Rim vertex i has index i + 1 because the centre is index 0; at i = 1 the triangle is 0, 1,
      // 2, and both rim vertices already exist.
      if (i > 0) disc->triangles.insert(disc->triangles.end(), {0, i, i + 1});
    }
    r->SetMesh(disc);
  }
  r->sortingOrder = order;
  r->material()->SetShader(Shader::Unlit);
  r->material()->SetColor("_Color", color);
}
}  // namespace

void PhysicsDemo::Visit(FieldVisitor& v) {
  Field(v, "trackPoints", trackPoints);
  Field(v, "spacing", spacing);
  Field(v, "seed", seed);
  Field(v, "cameraSize", cameraSize);
}

void PhysicsDemo::Start() {
  SplineShape* track =
      DemoCar::BuildTrack(trackPoints, spacing, static_cast<unsigned>(seed), 16, transform());
  auto* drawing = track->gameObject()->AddComponent<SplineShapeRenderer>();
  drawing->fillColor = Color::FromBytes(122, 84, 48);
  drawing->edgeColor = Color::FromBytes(88, 190, 60);
  drawing->Refresh();

  // With the default spacing the flat run-up reaches x = 24, so x = 8 is over level track, with
  // the wheel bottoms starting at height 6.
  car_ = DemoCar::Build({8.0f, 6.0f}, transform());
  // The drawn sizes match the colliders set in Build: a 4 by 1 box, and discs 1.2 across for
  // wheels of radius 0.6. Order 11 draws the wheels over the body.
  DrawBox(car_->transform(), {4.0f, 1.0f}, Color::FromBytes(230, 60, 50), 10);
  for (auto* w : {car_->frontWheel, car_->rearWheel})
    DrawBox(w->transform(), {1.2f, 1.2f}, Color::FromBytes(40, 40, 48), 11, true);

  auto* vc = GameObject::Create("FollowCam", transform())->AddComponent<VirtualCamera>();
  vc->orthographicSize = cameraSize;
  vc->followOffset = {6.0f, 2.0f, -10.0f};
  vc->damping = {0.3f, 0.5f};
  vc->SetFollow(car_->transform());
}

}  // namespace engine
