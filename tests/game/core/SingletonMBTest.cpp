/*
 * Runs SingletonMB through a small recording service, ProbeService, inside a live engine. A
 * service comes into being in two ways here: a call to Instance() with none registered, or a scene
 * text that places one or two copies. Scene changes go through StringSceneLoader, which the
 * fixture installs, and frames are then stepped so that loads and delayed destroys take effect
 * before anything is checked. The records are static members, so they outlive the objects and are
 * cleared for each test. The last tests cover the quit signal and an engine restart in the same
 * process.
 */
#include "game/core/SingletonMB.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace {

// A service that records its start-up steps.
class ProbeService : public zk::SingletonMB<ProbeService> {
 public:
  ENGINE_TYPE_NAME(ProbeService)
  static inline int onAwakeCalls = 0;
  static inline bool wasPinnedAtOnAwake = false;
  static inline bool wasRegisteredAtOnAwake = false;

 protected:
  // Takes its readings inside the call, since the tests must know what held at that moment and not
  // afterwards. The scene comparison tells whether the object already sits in the don't-destroy
  // scene.
  void OnAwake() override {
    ++onAwakeCalls;
    wasPinnedAtOnAwake = gameObject()->scene() == engine::SceneManager::dontDestroyOnLoadScene();
    // exists() has to come first: Instance() creates a service when there is none, so asking it
    // alone could change what is being measured.
    wasRegisteredAtOnAwake = exists() && Instance() == this;
  }
};
ENGINE_REGISTER_COMPONENT(ProbeService);

// Asks for the service while it is being torn down.
class TidyUpProbe : public engine::Component {
 public:
  // Static because the component is gone by the time the test reads the counts.
  static inline int calls = 0;
  static inline int nonNullAnswers = 0;
  void OnDestroy() override {
    ++calls;
    if (ProbeService::Instance() != nullptr) ++nonNullAnswers;
  }
};

// Scene files from strings, so tests can load scenes by name.
class StringSceneLoader : public engine::SceneLoader {
 public:
  explicit StringSceneLoader(std::map<std::string, std::string> scenes)
      : scenes_(std::move(scenes)) {}
  // Hands the scene's text on as an untyped pointer that owns its own copy. Build casts it back to
  // std::string, so the type made here and the cast there must change together. An unknown name
  // gives null and an error text.
  std::shared_ptr<void> Prepare(const std::string& name, std::string& error) override {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
      error = "no scene " + name;
      return nullptr;
    }
    return std::make_shared<std::string>(it->second);
  }
  bool Build(engine::Scene& scene, const std::shared_ptr<void>& prepared,
             std::string& error) override {
    auto errors =
        engine::BuildSceneFromText(scene, *static_cast<std::string*>(prepared.get()), scene.name());
    // One message is all the interface carries, so the first error stands for the rest; the scene
    // counts as built when the list is empty.
    if (!errors.empty()) error = errors.front().ToString();
    return errors.empty();
  }

 private:
  std::map<std::string, std::string> scenes_;
};

// Both copies are in one scene, so they arrive in the same load, with neither registered
// beforehand.
const char* kTwoCopies = R"({"objects": [
  {"name": "First", "components": [{"type": "ProbeService"}]},
  {"name": "Second", "components": [{"type": "ProbeService"}]}
]})";
// The object without a component shows what happens to the rest of the scene when the service's
// object is kept or removed.
const char* kOneCopy = R"({"objects": [
  {"name": "Placed", "components": [{"type": "ProbeService"}]},
  {"name": "Scenery"}
]})";
const char* kLaterScene = R"({"objects": [
  {"name": "LaterCopy", "components": [{"type": "ProbeService"}]},
  {"name": "LaterScenery"}
]})";

class SingletonMBTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Static values last for the whole test process, so without this reset the counts of an
    // earlier test would add to the next one's.
    ProbeService::onAwakeCalls = 0;
    ProbeService::wasPinnedAtOnAwake = false;
    ProbeService::wasRegisteredAtOnAwake = false;
    engine::SceneManager::SetLoader(
        std::make_unique<StringSceneLoader>(std::map<std::string, std::string>{
            {"TwoCopies", kTwoCopies}, {"OneCopy", kOneCopy}, {"Later", kLaterScene}}));
  }
  void LoadAndSettle(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    Frames(2);  // the load happens at the end of the first frame, destroys at the next
  }
  static bool IsPinned(const engine::Component* c) {
    return c->gameObject()->scene() == engine::SceneManager::dontDestroyOnLoadScene();
  }
};

TEST_F(SingletonMBTest, InstanceCreatesABareServiceNamedAfterTheClassAndAwakensItFirst) {
  // Makes sure no service is left over, otherwise the checks below would not show that Instance()
  // did the creating.
  ASSERT_TRUE(engine::FindObjectsOfType<ProbeService>().empty());
  EXPECT_FALSE(ProbeService::exists());

  ProbeService* service = ProbeService::Instance();

  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->gameObject()->name(), "ProbeService");
  EXPECT_EQ(ProbeService::onAwakeCalls, 1) << "OnAwake runs before Instance returns";
  EXPECT_TRUE(ProbeService::wasRegisteredAtOnAwake);
  EXPECT_TRUE(ProbeService::wasPinnedAtOnAwake);
  EXPECT_TRUE(ProbeService::exists());

  // Later calls hand out the same one and never wake it again.
  ProbeService::Ensure();
  EXPECT_EQ(ProbeService::Instance(), service);
  // Frames are run in case a later engine step would wake the service a second time; the count
  // must still be 1.
  Frames(3);
  EXPECT_EQ(ProbeService::onAwakeCalls, 1);
  EXPECT_EQ(engine::FindObjectsOfType<ProbeService>().size(), 1u);
}

TEST_F(SingletonMBTest, TwoConfiguredCopiesInOneSceneKeepTheFirstAndDropTheOthersComponent) {
  LoadAndSettle("TwoCopies");

  engine::GameObject* first = engine::GameObject::Find("First");
  engine::GameObject* second = engine::GameObject::Find("Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr) << "only the component of the second copy goes";
  // Objects listed earlier in the scene win: "First" keeps its component and becomes the instance,
  // while "Second" stays as an object but loses the component. OnAwake runs for the winner alone,
  // hence a count of 1.
  EXPECT_EQ(ProbeService::Instance(), first->GetComponent<ProbeService>());
  EXPECT_EQ(second->GetComponent<ProbeService>(), nullptr);
  EXPECT_TRUE(IsPinned(first->GetComponent<ProbeService>()));
  EXPECT_EQ(ProbeService::onAwakeCalls, 1);
}

TEST_F(SingletonMBTest, ACopyCreatedAfterRegistrationLosesItsWholeObject) {
  // Registration happens before the extra scene exists, so the placed copy is the latecomer.
  // Unlike two copies in one scene, this costs it the whole object and not just the component.
  ProbeService* registered = ProbeService::Instance();
  engine::Scene* extra = engine::SceneManager::CreateScene("Extra");
  auto errors = engine::BuildSceneFromText(*extra, kOneCopy, "Extra");
  ASSERT_TRUE(errors.empty());
  Frames(1);

  EXPECT_EQ(engine::GameObject::Find("Placed"), nullptr);
  // A plain object of the same scene must stay, which shows that the removal is limited to the
  // copy's own object.
  EXPECT_NE(engine::GameObject::Find("Scenery"), nullptr);
  EXPECT_EQ(ProbeService::Instance(), registered);
  EXPECT_EQ(ProbeService::onAwakeCalls, 1);
}

TEST_F(SingletonMBTest, APlacedServiceSurvivesSceneChangesAndALaterScenesCopyIsRemoved) {
  LoadAndSettle("OneCopy");
  // If the placed copy had not registered itself, this call would create a bare one; the name
  // check below tells the two apart.
  ProbeService* placed = ProbeService::Instance();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->gameObject()->name(), "Placed");

  LoadAndSettle("Later");

  EXPECT_EQ(engine::GameObject::Find("Scenery"), nullptr) << "the first scene was unloaded";
  EXPECT_NE(engine::GameObject::Find("LaterScenery"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("LaterCopy"), nullptr);
  // The same pointer after the change means the first service was carried over, not replaced by
  // the copy in the later scene.
  EXPECT_EQ(ProbeService::Instance(), placed);
  EXPECT_TRUE(IsPinned(placed));
  EXPECT_EQ(ProbeService::onAwakeCalls, 1);
}

TEST_F(SingletonMBTest, ADestroyedInstanceIsReplacedOnTheNextRequest) {
  ProbeService* first = ProbeService::Instance();
  // The id is read while the object still lives. Comparing ids afterwards is also surer than
  // comparing pointers, because a new object may get the old one's address.
  const auto firstId = first->GetInstanceID();
  engine::Destroy(first->gameObject());
  EXPECT_FALSE(ProbeService::exists()) << "on its way out counts as gone";
  Frames(1);

  ProbeService* second = ProbeService::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetInstanceID(), firstId);
  // One wake for each of the two instances: 1 for the destroyed service, then 2 with its
  // replacement.
  EXPECT_EQ(ProbeService::onAwakeCalls, 2);
}

TEST_F(SingletonMBTest, AfterTheQuitNotificationInstanceYieldsNothingWhileTheObjectLives) {
  ProbeService* service = ProbeService::Instance();
  Frames(1);  // started, so the quit notification reaches it
  engine::Lifecycle::DispatchApplicationQuit();

  EXPECT_TRUE(ProbeService::Quitting());
  // Instance() gives null although exists() is still true below: quitting blocks the answer, not
  // the registration.
  EXPECT_EQ(ProbeService::Instance(), nullptr);
  EXPECT_TRUE(ProbeService::exists());
  EXPECT_TRUE(service->IsAlive());
  EXPECT_EQ(engine::FindObjectsOfType<ProbeService>().size(), 1u) << "nothing new was created";
}

TEST_F(SingletonMBTest, QuittingReachesAServiceThatHasNotStartedYet) {
  ProbeService::Instance();
  // No frame has run since the service was created, so it has not started; the signal is raised
  // directly instead of through the lifecycle dispatch.
  engine::Application::quitting.Invoke();
  EXPECT_TRUE(ProbeService::Quitting());
  EXPECT_EQ(ProbeService::Instance(), nullptr);
}

TEST_F(SingletonMBTest, TearDownCodeAskingForTheServiceGetsNothingAndTheNextRunStartsClean) {
  ProbeService::Instance();
  engine::GameObject::Create("Tidy")->AddComponent<TidyUpProbe>();
  // SetUp clears the ProbeService records but not these, so the test does it before the shutdown
  // that fills them.
  TidyUpProbe::calls = 0;
  TidyUpProbe::nonNullAnswers = 0;

  engine::Application::Shutdown();
  EXPECT_EQ(TidyUpProbe::calls, 1);
  // A count of 0 means something only together with the call count of 1 above, which proves that
  // the question was asked.
  EXPECT_EQ(TidyUpProbe::nonNullAnswers, 0);

  // Starts a second run in the same process, where static state would carry over unless it was
  // cleared. The quitting flag and the old registration must both be gone for Instance() to create
  // a service again.
  engine::Application::Init(engine::ApplicationOptions{});
  EXPECT_FALSE(ProbeService::Quitting());
  EXPECT_FALSE(ProbeService::exists());
  EXPECT_NE(ProbeService::Instance(), nullptr);
}

}  // namespace
