#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

// A scripted new player walking through the game's screens with taps and drags that go through
// the input injector, the same pointer path as a finger. It writes one line per scene entered
// ("scene 2_GarageScene") and per action ("tap make"), and with a screenshot name saves one
// picture per screen (FILE-<scene>.png). The same seed writes the same text on every run.
class JourneyDirector : public engine::Component {
 public:
  ENGINE_TYPE_NAME(JourneyDirector)

  struct Settings {
    std::uint32_t seed = 0;
    std::string screenshot;
    std::string language = "en-gb";  // what the new player picks on the language panel
    float maxSeconds = 600.0f;       // a journey that hangs ends as failed
    bool quitWhenDone = true;
  };

  std::function<void(const std::string&)> output;

  void Begin(const Settings& settings);
  bool Done() const { return done; }
  bool Succeeded() const { return succeeded; }
  const std::vector<std::string>& Report() const { return report; }
  std::uint32_t Seed() const { return settings.seed; }
  const std::string& Language() const { return settings.language; }

  // For the screens' steps.
  void Say(const std::string& line);
  // Ends the journey; failed journeys say why.
  void Finish(bool ok = true, const std::string& why = "");
  // Taps the middle of a control (a UI rectangle, or a world object through the main camera).
  engine::Routine Tap(engine::Component* control, const std::string& label,
                      float settleSeconds = 0.6f);
  engine::Routine Tap(engine::GameObject* control, const std::string& label,
                      float settleSeconds = 0.6f);
  // Drags across the screen between two points given as fractions of its size.
  // A point given as fractions of the screen, mirrored when rows read right to left: a swipe
  // along a carousel goes the same way through the items in every language.
  static glm::vec2 AlongRow(glm::vec2 fraction);
  engine::Routine Drag(glm::vec2 from, glm::vec2 to, const std::string& label,
                       float settleSeconds = 0.8f);
  engine::Routine Wait(float seconds);
  // With a screenshot name, saves the next frame as FILE-<name>.png (steps add their own
  // pictures of a moment, beside the one taken as each screen first settles).
  void Shoot(const std::string& name);
  // Where a control's middle is on the screen, in pixels.
  static glm::vec2 ScreenPoint(engine::GameObject* control);
  static std::string ActiveSceneName();
  // How long a screen without steps or back button may take to lead on by itself.
  static constexpr float kLeadOnSeconds = 30.0f;
  // Free-form memory shared by the screens' steps (what the player has done so far).
  std::map<std::string, int> memory;

 protected:
  void Update() override;

 private:
  engine::Routine Run();

  Settings settings;
  std::vector<std::string> report;
  std::map<std::string, int> visits;
  std::string lastSeen;
  int entries = 0;
  bool done = false;
  bool succeeded = false;
  float elapsed = 0.0f;
};

}  // namespace zk
