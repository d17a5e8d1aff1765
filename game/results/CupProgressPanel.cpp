/*
 * Lays out and animates the row of race markers for the cup held by CupStandings. Awake records
 * the authored positions before anything moves, and LayOutTrack computes every placement from
 * those, so it can run again after a language change without drift. InitProgressTrack decides
 * which markers are visible and enlarged, Show calls it before popping the panel in, and
 * AdvanceProgressTrack moves the emphasis from the race just run to the next. This relies on
 * CurrLevelIndex already pointing at the next race, as it does once CupStandings::AdvanceCup has
 * returned.
 */
#include "game/results/CupProgressPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/Localiser.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/results/CupData.h"
#include "game/results/CupLevelPreview.h"
#include "game/results/CupStandings.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupProgressPanel);

void CupProgressPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "cupStandings", cupStandings);
  engine::Field(v, "cupLevelPreview", cupLevelPreview);
  engine::Field(v, "cup", cup);
  engine::Field(v, "numbers", numbers);
  engine::Field(v, "arrows", arrows);
  engine::Field(v, "textLocaliser", textLocaliser);
  engine::Field(v, "raceCopyIds", raceCopyIds);
  engine::Field(v, "enlargedSize", enlargedSize);
  engine::Field(v, "panel", panel);
}

namespace {
// A missing object, or one without a RectTransform, yields the origin, so the home lists stay
// index for index with numbers and arrows.
glm::vec2 HomeOf(engine::GameObject* go) {
  auto* rt = go != nullptr ? go->GetComponent<engine::RectTransform>() : nullptr;
  return rt != nullptr ? rt->anchoredPosition() : glm::vec2(0.0f);
}
void PlaceAt(engine::GameObject* go, glm::vec2 at) {
  if (auto* rt = go != nullptr ? go->GetComponent<engine::RectTransform>() : nullptr)
    rt->SetAnchoredPosition(at);
}
}  // namespace

void CupProgressPanel::Awake() {
  // The authored places are those of the longest cup, read left to right.
  for (engine::GameObject* n : numbers) numberHomes.push_back(HomeOf(n));
  for (engine::GameObject* a : arrows) arrowHomes.push_back(HomeOf(a));
  if (cup != nullptr) cupHome = HomeOf(cup->gameObject());
  if (textLocaliser != nullptr) textHome = HomeOf(textLocaliser->gameObject());
  Subscribe();
  InitProgressTrack();
}

void CupProgressPanel::OnEnable() {
  Subscribe();
}

void CupProgressPanel::OnDisable() {
  Unsubscribe();
}

void CupProgressPanel::OnDestroy() {
  Unsubscribe();
  panelTween.Kill();
  advance.Kill();
}

// Removing before adding keeps a single registration, since both Awake and OnEnable come here.
void CupProgressPanel::Subscribe() {
  Localiser* l = Localiser::Instance();
  if (l == nullptr) return;
  l->OnLanguageChanged.Remove(this, &CupProgressPanel::HandleLanguageChanged);
  l->OnLanguageChanged.Add(this, &CupProgressPanel::HandleLanguageChanged);
}

void CupProgressPanel::Unsubscribe() {
  Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr;
  if (l != nullptr) l->OnLanguageChanged.Remove(this, &CupProgressPanel::HandleLanguageChanged);
}

void CupProgressPanel::HandleLanguageChanged(const std::string&) {
  LayOutTrack();
}

// Shifts the track so the shown markers are centred on the middle of the full one, then reflects
// it about that middle for right-to-left languages. With homes at x 0, 100, 200, 300 and 400 and
// three races, middle is 200, the shown ones average 100 and shift is 100, giving 100, 200 and
// 300; mirrored, they become 300, 200 and 100.
void CupProgressPanel::LayOutTrack() {
  // shownCount stays 0 until a cup with races has been set up, so a language change before that
  // moves nothing.
  if (numberHomes.empty() || shownCount < 1) return;
  const int shown = std::min(shownCount, static_cast<int>(numberHomes.size()));
  float all = 0.0f, mine = 0.0f;
  for (const glm::vec2& h : numberHomes) all += h.x;
  for (int k = 0; k < shown; ++k) mine += numberHomes[static_cast<std::size_t>(k)].x;
  const float middle = all / static_cast<float>(numberHomes.size());
  const float shift = middle - mine / static_cast<float>(shown);
  const bool rtl = Localiser::CurrentIsRTL();
  auto place = [&](glm::vec2 home) {
    const float x = home.x + shift;
    return glm::vec2(rtl ? 2.0f * middle - x : x, home.y);
  };
  for (std::size_t k = 0; k < numbers.size() && k < numberHomes.size(); ++k)
    PlaceAt(numbers[k], place(numberHomes[k]));
  // The cup and the race's name swap sides too: the cup comes first in reading order.
  auto mirrored = [&](glm::vec2 home) {
    // No shift here: the cup and the name keep their authored distance from the middle whatever
    // the number of races.
    return glm::vec2(rtl ? 2.0f * middle - home.x : home.x, home.y);
  };
  if (cup != nullptr) PlaceAt(cup->gameObject(), mirrored(cupHome));
  if (textLocaliser != nullptr) PlaceAt(textLocaliser->gameObject(), mirrored(textHome));
  for (std::size_t k = 0; k < arrows.size() && k < arrowHomes.size(); ++k) {
    PlaceAt(arrows[k], place(arrowHomes[k]));
    // The arrows point the way the races are read.
    if (arrows[k] != nullptr)
      arrows[k]->transform()->SetLocalScale({rtl ? -1.0f : 1.0f, 1.0f, 1.0f});
  }
}

void CupProgressPanel::SetText(int index) {
  if (textLocaliser == nullptr || index < 0 || index >= static_cast<int>(raceCopyIds.size()))
    return;
  textLocaliser->SetNewCopyId(raceCopyIds[static_cast<std::size_t>(index)]);
}

void CupProgressPanel::InitProgressTrack(bool showCurrent) {
  if (cupStandings == nullptr || cupStandings->Cup() == nullptr ||
      cupStandings->Cup()->LevelCount() < 1)
    return;
  const CupData* c = cupStandings->Cup();
  if (cup != nullptr) cup->SetSprite(c->CupSprite());
  const int current = cupStandings->CurrLevelIndex();
  // Before the first race p is -1: without showCurrent the text is then left alone and no marker
  // index matches, so none is enlarged.
  const int p = current - 1;
  if (showCurrent)
    SetText(current);
  else if (p >= 0)
    SetText(p);
  const int enlarged = showCurrent ? current : p;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    const bool shown = static_cast<int>(k) < c->LevelCount();
    if (numbers[k] != nullptr) {
      numbers[k]->SetActive(shown);
      numbers[k]->transform()->SetLocalScale(
          glm::vec3(static_cast<int>(k) == enlarged ? enlargedSize : 1.0f));
    }
    // arrows[k - 1] leads to marker k and is shown or hidden with it: three races show arrows 0
    // and 1.
    if (k >= 1 && k - 1 < arrows.size() && arrows[k - 1] != nullptr)
      arrows[k - 1]->SetActive(shown);
  }
  shownCount = c->LevelCount();
  LayOutTrack();
}

void CupProgressPanel::Show() {
  InitProgressTrack(false);
  if (panel == nullptr) return;
  panel->SetActive(true);
  panel->transform()->SetLocalScale(glm::vec3(0.8f));
  panelTween.Kill();
  panelTween = engine::Tweens::Scale(panel->transform(), 1.0f, 1.2f)
                   .SetEase(engine::Ease::OutElastic)
                   .SetUnscaled()
                   .SetTarget(gameObject());
}

// The object is switched off only once the shrink has ended, because deactivating it earlier would
// cut the animation short.
void CupProgressPanel::Hide() {
  if (panel == nullptr) return;
  panelTween.Kill();
  engine::Ref<CupProgressPanel> self(this);
  panelTween = engine::Tweens::Scale(panel->transform(), 0.0f, 0.3f)
                   .SetEase(engine::Ease::OutQuart)
                   .SetUnscaled()
                   .SetTarget(gameObject())
                   .OnComplete([self] {
                     if (self) self->HideInstant();
                   });
}

void CupProgressPanel::HideInstant() {
  if (panel != nullptr) panel->SetActive(false);
}

// The steps are two pauses of 0.5 s, a 0.25 s shrink of the old marker, 0.5 s more, the switch of
// name and picture, 1.25 s of growth, a 1 s pause and then the callback: 4 s in all. Before the
// first race there is no old marker, its pause is dropped too, and the run takes 3.25 s.
void CupProgressPanel::AdvanceProgressTrack(std::function<void()> callback) {
  // An earlier run is stopped first so that two sequences do not scale the same markers.
  advance.Kill();
  advance = engine::Tweens::CreateSequence(gameObject());
  advance.SetUnscaled();
  advance.AppendInterval(0.5f);
  const int current = cupStandings != nullptr ? cupStandings->CurrLevelIndex() : 0;
  const int last = current - 1;
  if (last >= 0 && last < static_cast<int>(numbers.size()) && numbers[last] != nullptr) {
    advance.AppendInterval(0.5f);
    advance.Append(
        engine::Tweens::Scale(numbers[static_cast<std::size_t>(last)]->transform(), 1.0f, 0.25f)
            .SetEase(engine::Ease::OutQuart));
  }
  advance.AppendInterval(0.5f);
  engine::Ref<CupProgressPanel> self(this);
  // The index is captured by value, so the name shown belongs to the race that was next when the
  // sequence was built, the same one whose marker grows below.
  advance.AppendCallback([self, current] {
    if (!self) return;
    self->SetText(current);
    if (self->cupLevelPreview != nullptr) self->cupLevelPreview->ShowNext();
  });
  // Past the last marker nothing grows, but the steps after it are still appended, so the callback
  // is reached all the same.
  if (current >= 0 && current < static_cast<int>(numbers.size()) && numbers[current] != nullptr)
    advance.Append(engine::Tweens::Scale(numbers[static_cast<std::size_t>(current)]->transform(),
                                         enlargedSize, 1.25f)
                       .SetEase(engine::Ease::OutElastic));
  advance.AppendInterval(1.0f);
  advance.AppendCallback([callback] {
    if (callback) callback();
  });
}

}  // namespace zk
