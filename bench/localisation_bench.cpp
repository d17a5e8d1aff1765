// Localisation benchmark: reading the shipped localisation file (done once at start), looking a
// text up, switching the language of a screen with 100 localised texts (every text refills and
// lays itself out again, as on the first frame after a switch), and laying out one text from
// cold in Latin, Cyrillic and Arabic. Goals: the file reads in under 5 ms; a switch of a
// 100-text screen, layout included, stays under a frame (16 ms).
//
//   build/release/bench/localisation_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/TextLayout.h"
#include "game/localisation/LocalisationData.h"
#include "game/localisation/Localiser.h"
#include "game/localisation/TextElementLocaliser.h"

namespace {

std::string ShippedFile() {
  std::ifstream in(std::string(ZK_ASSETS_DIR) + "/localisation/localisation.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_ParseLocalisationFile(benchmark::State& state) {
  const std::string text = ShippedFile();
  for (auto _ : state) {
    zk::LocalisationData data;
    benchmark::DoNotOptimize(data.Parse(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLocalisationFile)->Unit(benchmark::kMillisecond);

struct Engine {
  Engine() {
    engine::ApplicationOptions o;
    o.headless = true;
    o.assetsDir = ZK_ASSETS_DIR;
    engine::Application::Init(o);
  }
  ~Engine() { engine::Application::Shutdown(); }
};

void BM_GetTextByCopyId(benchmark::State& state) {
  Engine e;
  zk::Localiser* l = zk::Localiser::Instance();
  l->SetSelectedLanguage("de");
  for (auto _ : state) benchmark::DoNotOptimize(l->GetTextByCopyId("areYouSureLoseProgress"));
}
BENCHMARK(BM_GetTextByCopyId);

// A screen of 100 localised texts switched to another language; every text is laid out again
// from cold.
void BM_SwitchLanguageOf100Texts(benchmark::State& state) {
  Engine e;
  zk::Localiser* l = zk::Localiser::Instance();
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>()->UpdateRoot();
  // Twenty different texts, each shown five times, as on a busy screen.
  const char* ids[] = {"areYouSureLoseProgress",
                       "buyThisItem",
                       "chooseLanguage",
                       "newRecord",
                       "onboardingFlip",
                       "onboardingJump",
                       "onboardingFlipStart",
                       "onboardingProjectile",
                       "areYouSureDeleteCar2",
                       "areYouSureSavedData2",
                       "consentText",
                       "welcomeBack",
                       "availableTitle",
                       "purchasedTitle",
                       "soonTitle",
                       "endedTitle",
                       "level_forest_1",
                       "level_snow_2",
                       "cupRace3",
                       "world_volcanic"};
  std::vector<engine::Text*> texts;
  for (int i = 0; i < 100; ++i) {
    auto* go = engine::GameObject::Create("T", canvas->transform());
    engine::RectTransform::Ensure(go)->SetSizeDelta({600, 120});
    texts.push_back(go->AddComponent<engine::Text>());
    go->AddComponent<zk::TextElementLocaliser>()->SetNewCopyId(ids[i % 20]);
  }
  const char* languages[] = {"ar", "ru", "de", "en-gb"};
  int n = 0;
  for (auto _ : state) {
    l->SetSelectedLanguage(languages[n++ % 4]);
    engine::TextLayout::ClearCache();
    for (engine::Text* t : texts) benchmark::DoNotOptimize(t->GetPreferredValues(600));
  }
}
BENCHMARK(BM_SwitchLanguageOf100Texts)->Unit(benchmark::kMillisecond);

void BM_LayOutOneTextCold(benchmark::State& state) {
  Engine e;
  static const char* kTexts[] = {"Jetzt aufhören? Dein Fortschritt geht verloren!",
                                 "Выйти сейчас? Твой прогресс пропадёт!",
                                 "هل تريد الخروج الآن؟ سيضيع تقدّمك!"};
  const std::string text = kTexts[state.range(0)];
  state.SetLabel(state.range(0) == 0 ? "de" : state.range(0) == 1 ? "ru" : "ar");
  for (auto _ : state) {
    engine::TextLayout::ClearCache();
    engine::TextLayout::Request r;
    r.text = text;
    r.pixelSize = 44;
    r.maxWidth = 680;
    r.rightToLeft = state.range(0) == 2;
    benchmark::DoNotOptimize(engine::TextLayout::Build(r));
  }
}
BENCHMARK(BM_LayOutOneTextCold)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
