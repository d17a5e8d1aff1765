/*
 * Drives a moving car body into triggers and ground and checks which callbacks arrive, how often
 * and with what data. The car's collider sits on a child object, and Recorder components on both
 * objects write into one shared log, so a test can tell who was notified and in what order. The
 * fixture turns gravity off, so the motion comes from the velocity passed to Car. Tests set up
 * objects and layers first, then run enough frames for the contact to begin and, where wanted, to
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/ChainCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// Writes each callback as one line of text, the own object's name first and the other's after it.
// The log pointer must be set before the first contact, because the callbacks use it without a
// check.
struct Recorder : engine::Component {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter2D(engine::Collider2D* other) override {
    log->push_back(gameObject()->name() + " enter " + other->gameObject()->name());
  }
  void OnTriggerExit2D(engine::Collider2D* other) override {
    log->push_back(gameObject()->name() + " exit " + other->gameObject()->name());
  }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    log->push_back(gameObject()->name() + " hit " + c.gameObject()->name());
    // Contacts may be empty, so a zero normal stands in for a missing first point. A later hit
    // overwrites both stored values.
    lastNormal = c.contacts.empty() ? glm::vec2(0) : c.contacts[0].normal;
    lastRelative = c.relativeVelocity;
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    log->push_back(gameObject()->name() + " left " + c.gameObject()->name());
  }
  glm::vec2 lastNormal{0}, lastRelative{0};
};

class ContactCallbackTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Physics2D::SetGravity({0, 0});
  }
  // A body made of a child polygon that is cut into several convex pieces.
  engine::Rigidbody2D* Car(glm::vec2 at, glm::vec2 velocity) {
    GameObject* car = GameObject::Create("car");
    car->transform()->SetPosition({at.x, at.y, 0});
    car->AddComponent<Recorder>()->log = &log;
    auto* rb = car->AddComponent<engine::Rigidbody2D>();
    rb->SetVelocity(velocity);
    GameObject* shell = GameObject::Create("shell", car->transform());
    shell->AddComponent<Recorder>()->log = &log;
    // An L shape: concave, so it becomes more than one solver shape.
    shell->AddComponent<engine::PolygonCollider2D>()->SetPoints(
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    return rb;
  }
  GameObject* Trigger(const char* name, glm::vec2 at, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    go->AddComponent<Recorder>()->log = &log;
    return go;
  }
  std::vector<std::string> log;
};

TEST_F(ContactCallbackTest, TriggerEnterAndExitOncePerContactOnBothSides) {
  Car({0, 0}, {10, 0});
  Trigger("coin", {5, 1}, {3, 3});
  Frames(100);
  // The collider's own object hears first, then the object that carries its body. The coin is told
  // about the shell, the collider's owner, and not about the car. Although the shell is several
  // solver shapes, their touches are merged into one enter and one exit.
  const std::vector<std::string> expected{"shell enter coin", "car enter coin", "coin enter shell",
                                          "shell exit coin",  "car exit coin",  "coin exit shell"};
  EXPECT_EQ(log, expected);
  EXPECT_GT(
      engine::GameObject::Find("shell")->GetComponent<engine::PolygonCollider2D>()->shapeCount(),
      1);
}

TEST_F(ContactCallbackTest, DisablingATriggerInItsCallbackEndsTheContactQuietly) {
  struct Crate : engine::Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(engine::Collider2D*) override {
      ++enters;
      // Switching the collider off in the middle of the callback ends the contact at once in
      // effect, and the matching exit must still arrive exactly once. Further pieces of the shell
      // reaching the crate must not count as new enters.
      GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    }
    void OnTriggerExit2D(engine::Collider2D*) override { ++exits; }
  };
  Car({0, 0}, {10, 0});
  GameObject* go = Trigger("crate", {5, 1}, {3, 3});
  auto* crate = go->AddComponent<Crate>();
  Frames(100);
  EXPECT_EQ(crate->enters, 1);
  EXPECT_EQ(crate->exits, 1);
}

TEST_F(ContactCallbackTest, CollisionsReportNormalAndRelativeVelocity) {
  engine::Rigidbody2D* rb = Car({0, 10}, {0, -20});
  GameObject* ground = GameObject::Create("ground");
  ground->AddComponent<Recorder>()->log = &log;
  ground->AddComponent<engine::ChainCollider2D>()->SetPoints({{-50, 0}, {50, 0}});
  // At 20 units a second the car needs about half a second for the 10 units down; the remaining
  // frames let it rest, which would reveal repeated hits.
  Frames(60);
  ASSERT_EQ(log.size(), 3u);  // resting contact: no exit, no repeat
  // Sorting leaves the order of the callbacks open here; just the set of three is checked.
  std::sort(log.begin(), log.end());
  const std::vector<std::string> expected{"car hit ground", "ground hit shell", "shell hit ground"};
  EXPECT_EQ(log, expected);
  auto* shell = engine::GameObject::Find("shell")->GetComponent<Recorder>();
  EXPECT_NEAR(shell->lastNormal.y, 1.0f, 1e-3f);  // from the ground towards the car
  // Relative velocity is the other side's minus the own: 0 - (-20) = 20, so it points up for the
  // falling shell.
  EXPECT_NEAR(shell->lastRelative.y, 20.0f, 0.5f);
  EXPECT_NEAR(rb->position().y, 0.0f, 0.05f);  // resting on the one-sided chain
}

TEST_F(ContactCallbackTest, LayerMatrixLetsChosenLayersPassThrough) {
  engine::Rigidbody2D* rb = Car({0, 10}, {0, -20});
  GameObject* ground = GameObject::Create("ground");
  ground->SetLayer(8);
  ground->AddComponent<engine::ChainCollider2D>()->SetPoints({{-50, 0}, {50, 0}});
  // Body and shell are separate objects with separate layers. The collider lives on the shell, so
  // moving the car object alone to layer 10 would not be enough to describe the whole vehicle.
  rb->gameObject()->SetLayer(10);
  engine::GameObject::Find("shell")->SetLayer(10);
  engine::Physics2D::IgnoreLayerCollision(8, 10);
  // The pair is read in the opposite order from how it was set, because the matrix is symmetric.
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(10, 8));
  Frames(60);
  // Unhindered, 60 frames of 0.02 s at 20 units a second carry the car from 10 to about -14, well
  // below the ground. The car's recorders would have logged a touch.
  EXPECT_LT(rb->position().y, -5.0f);
  EXPECT_TRUE(log.empty());
}

}  // namespace
