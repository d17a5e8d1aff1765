/*
 * Shows the same table rows in two ways: the last race's results, or the cup standings with an
 * animation from the old places to the new. Both ShowLevelResults and ShowCupStandings begin with
 * Init, which stops running animations and copies the data from CupStandings into the rows, then
 * place the rows and finish with ShowPanel. The standings animation runs one sequence per row, and
 * these sequences depend on each other through the rows' live positions. The player's arrow
 * travels with the player's row throughout. Columns and headings are mirrored separately, from
 * positions remembered in Awake.
 */
#include "game/results/CupStandingsPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/Localiser.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/CupStandingsRow.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CupStandingsPanel);

void TeamIcon::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "team", team);
  engine::Field(v, "icon", icon);
}

void CupStandingsPanel::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "cupStandings", cupStandings);
  engine::Field(v, "standingsRows", standingsRows);
  engine::Field(v, "rowPositions", rowPositions);
  engine::Field(v, "rowMoveDownDistance", rowMoveDownDistance);
  engine::Field(v, "teamProfileSprites", teamProfileSprites);
  engine::Field(v, "playerTeamArrow", playerTeamArrow);
  engine::Field(v, "rowMoveScale", rowMoveScale);
  engine::Field(v, "titleElement", titleElement);
  engine::Field(v, "flagImage", flagImage);
  engine::Field(v, "stopwatchImage", stopwatchImage);
  engine::Field(v, "cupImage", cupImage);
  engine::Field(v, "panel", panel);
  engine::Field(v, "playerTeamArrowRTL", playerTeamArrowRTL);
}

namespace {

// Follows the current language's number format, or a default one when there is no Localiser.
std::string FormatTime(float seconds) {
  if (Localiser::exists())
    if (Localiser* l = Localiser::Instance())
      return l->GetCurrentNumberFormatInfo().Format(seconds, 1);
  return NumberFormatInfo{}.Format(seconds, 1);
}

// RowY, SetRowY and MoveRowY must pick the same coordinate, anchored for a RectTransform and local
// otherwise, because positions read by one are compared with targets used by the others.
float RowY(const CupStandingsRow* row) {
  auto* rt = dynamic_cast<engine::RectTransform*>(row->transform());
  return rt != nullptr ? rt->anchoredPosition().y : row->transform()->localPosition().y;
}

void SetRowY(engine::Transform* t, float y) {
  if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
    rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
  } else {
    glm::vec3 p = t->localPosition();
    p.y = y;
    t->SetLocalPosition(p);
  }
}

engine::Tween MoveRowY(engine::Transform* t, float y, float seconds) {
  if (auto* rt = dynamic_cast<engine::RectTransform*>(t))
    return engine::Tweens::AnchorPosY(rt, y, seconds);
  return engine::Tweens::LocalMoveY(t, y, seconds);
}

}  // namespace

void CupStandingsPanel::Awake() {
  if (panel != nullptr) panel->SetActive(false);
  if (cupStandings != nullptr)
    cupStandings->OnCupStart.Add(this, &CupStandingsPanel::HandleCupStart);
  // The authored layout reads left to right: remember where the columns and headings sit.
  auto remember = [this](engine::Transform* t) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t))
      readingHomes.emplace_back(rt, rt->anchoredPosition());
  };
  for (CupStandingsRow* row : standingsRows)
    if (row != nullptr)
      for (int c = 0; c < row->transform()->childCount(); ++c)
        remember(row->transform()->GetChild(c));
  for (engine::GameObject* go : {flagImage, stopwatchImage})
    if (go != nullptr) remember(go->transform());
  if (cupImage != nullptr) remember(cupImage->transform());
  // The arrow is kept out of readingHomes because its y follows the player's row; only its x is
  // restored from the authored layout.
  if (playerTeamArrow != nullptr) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(playerTeamArrow->transform()))
      playerArrowX = rt->anchoredPosition().x;
    if (auto* image = playerTeamArrow->GetComponent<engine::Image>())
      playerArrowLTR = image->sprite();
  }
  if (Localiser* l = Localiser::Instance()) {
    l->OnLanguageChanged.Remove(this, &CupStandingsPanel::HandleLanguageChanged);
    l->OnLanguageChanged.Add(this, &CupStandingsPanel::HandleLanguageChanged);
  }
  Init();
  LayOutReading();
}

void CupStandingsPanel::HandleLanguageChanged(const std::string&) {
  LayOutReading();
}

void CupStandingsPanel::LayOutReading() {
  const bool rtl = Localiser::CurrentIsRTL();
  // Computed from the stored home each time, so repeated calls do not flip it back: a home x of
  // -120 is 120 in a right-to-left language however often this runs.
  for (auto& [rt, home] : readingHomes) rt->SetAnchoredPosition({rtl ? -home.x : home.x, home.y});
  if (playerTeamArrow == nullptr) return;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(playerTeamArrow->transform()))
    rt->SetAnchoredPosition({rtl ? -playerArrowX : playerArrowX, rt->anchoredPosition().y});
  auto* image = playerTeamArrow->GetComponent<engine::Image>();
  if (image != nullptr && playerTeamArrowRTL != nullptr)
    image->SetSprite(rtl ? playerTeamArrowRTL : playerArrowLTR);
}

void CupStandingsPanel::OnDestroy() {
  // Rows may be gone already; every row tween is this panel's.
  for (auto& seq : sequences) seq.Kill();
  for (auto& t : rowTweens) t.Kill();
  panelTween.Kill();
  panelTween.Kill();
  if (cupStandings != nullptr)
    cupStandings->OnCupStart.Remove(this, &CupStandingsPanel::HandleCupStart);
  if (Localiser* l = Localiser::exists() ? Localiser::Instance() : nullptr)
    l->OnLanguageChanged.Remove(this, &CupStandingsPanel::HandleLanguageChanged);
}

// The sequences' callbacks hold row pointers and would go on rewriting texts and positions, so
// they have to stop before the rows are filled anew.
void CupStandingsPanel::StopRows() {
  for (auto& s : sequences) s.Kill();
  sequences.clear();
  for (auto& t : rowTweens) t.Kill();
  rowTweens.clear();
}

// Looking at sequences is enough: the pushes in rowTweens last 0.25 s, and the sequence that
// starts them still has 0.75 s to run.
bool CupStandingsPanel::Animating() const {
  return std::any_of(sequences.begin(), sequences.end(),
                     [](const engine::Sequence& s) { return s.IsActive(); });
}

std::vector<CupStandingsRow*> CupStandingsPanel::ActiveRows() const {
  std::vector<CupStandingsRow*> out;
  for (int i = 0; i < activeRows && i < static_cast<int>(standingsRows.size()); ++i)
    out.push_back(standingsRows[static_cast<std::size_t>(i)]);
  return out;
}

// Outside a cup it only stops the animations and leaves the rows as they were. Otherwise row i
// gets the i-th result, in finishing order, and rows beyond the results are switched off.
void CupStandingsPanel::Init() {
  StopRows();
  if (cupStandings == nullptr ||
      (!cupStandings->IsCupInProgress() && !cupStandings->HasCupFinished()))
    return;
  // r is the last race run. After the first race r is 0: previous is the snapshot under -1, the
  // starting standings, and current has no snapshot yet and falls back to the live ones. Before
  // any race r is -1, the results are placeholders and both standings are the live ones, so
  // nothing differs.
  const int r = cupStandings->CurrLevelIndex() - 1;
  const std::vector<RaceResult> results = cupStandings->GetRaceResults(r);
  const CupStandings::Standings previous = cupStandings->GetStandingsByLevel(r - 1);
  const CupStandings::Standings current = cupStandings->GetStandingsByLevel(r);
  activeRows = std::min(static_cast<int>(results.size()), static_cast<int>(standingsRows.size()));
  for (std::size_t i = 0; i < standingsRows.size(); ++i) {
    CupStandingsRow* row = standingsRows[i];
    if (row == nullptr) continue;
    const bool used = static_cast<int>(i) < activeRows;
    row->gameObject()->SetActive(used);
    if (!used) continue;
    const RaceResult& result = results[i];
    row->Team = result.Team;
    const TeamIcon* icon = nullptr;
    for (const TeamIcon& t : teamProfileSprites)
      if (t.team == result.Team) {
        icon = &t;
        break;
      }
    if (row->icon != nullptr) {
      row->icon->SetSprite(icon != nullptr ? icon->icon : nullptr);
      row->icon->gameObject()->SetActive(icon != nullptr);
    }
    // Recognising the player goes through teamProfileSprites, so the player's team needs an entry
    // there for its row to be marked and the arrow to appear.
    row->IsPlayer = icon != nullptr && icon->team == cupStandings->PlayerTeam();
    row->Place = result.HighestPosition;
    row->Time = result.FastestTime;
    const auto prev = previous.find(result.Team);
    const auto now = current.find(result.Team);
    // A team without earlier standings starts from its row's own place with 0 points.
    row->PrevCupPlace = prev != previous.end() ? prev->second.Place : static_cast<int>(i) + 1;
    row->PrevPoints = prev != previous.end() ? prev->second.Points : 0;
    row->CupPlace = now != current.end() ? now->second.Place : row->PrevCupPlace;
    row->Points = now != current.end() ? now->second.Points : row->PrevPoints;
    // Positive means climbed: from place 4 to place 2 gives 2. The first race counts as no change,
    // since the places before it come only from the order of the team list.
    row->Change = r <= 0 ? 0 : row->PrevCupPlace - row->CupPlace;
    if (row->IsPlayer && playerTeamArrow != nullptr && i < rowPositions.size())
      SetRowY(playerTeamArrow->transform(), rowPositions[i]);
    if (row->col2Text != nullptr) row->col2Text->SetText("#" + std::to_string(row->Place));
    if (row->col3Text != nullptr) row->col3Text->SetText(FormatTime(row->Time));
    const engine::Color background =
        row->IsPlayer ? engine::Color(1, 1, 1, 1) : engine::Color(0.99f, 0.99f, 0, 1);
    if (row->col1Background != nullptr) row->col1Background->color = background;
    if (row->col2Background != nullptr) row->col2Background->color = background;
  }
  if (playerTeamArrow != nullptr) {
    const auto rows = ActiveRows();
    playerTeamArrow->SetActive(
        std::any_of(rows.begin(), rows.end(), [](CupStandingsRow* row) { return row->IsPlayer; }));
  }
}

// The scale is reset too, because StopRows may have stopped a row or the arrow while it was
// enlarged.
void CupStandingsPanel::PlaceRow(CupStandingsRow* row, float y) {
  row->transform()->SetLocalScale(glm::vec3(1.0f));
  SetRowY(row->transform(), y);
  if (row->IsPlayer && playerTeamArrow != nullptr) {
    playerTeamArrow->transform()->SetLocalScale(glm::vec3(1.0f));
    SetRowY(playerTeamArrow->transform(), y);
  }
}

// Places count from 1 and the list from 0. A place beyond the list shares the last position: with
// 6 positions, place 8 uses index 5.
static float PositionFor(const std::vector<float>& positions, int place) {
  if (positions.empty()) return 0.0f;
  const int i = std::clamp(place - 1, 0, static_cast<int>(positions.size()) - 1);
  return positions[static_cast<std::size_t>(i)];
}

// Rows are placed by finishing position at once, without row animation.
void CupStandingsPanel::ShowLevelResults() {
  Init();
  if (titleElement != nullptr) titleElement->SetNewCopyId("results");
  if (flagImage != nullptr) flagImage->SetActive(true);
  if (stopwatchImage != nullptr) stopwatchImage->SetActive(true);
  if (cupImage != nullptr) cupImage->gameObject()->SetActive(false);
  for (CupStandingsRow* row : ActiveRows()) {
    row->isLevelResults = true;
    PlaceRow(row, PositionFor(rowPositions, row->Place));
    // The cup standings may have swapped this column's text for the change icon, so both are put
    // back.
    if (row->col3Icon != nullptr) row->col3Icon->gameObject()->SetActive(false);
    if (row->col3Text != nullptr) row->col3Text->gameObject()->SetActive(true);
    if (row->col2Text != nullptr) row->col2Text->SetText("#" + std::to_string(row->Place));
    if (row->col3Text != nullptr) row->col3Text->SetText(FormatTime(row->Time));
  }
  ShowPanel();
}

// Rows first appear at their old places with their old points and "--" for the change. Then each
// in turn, best total first, is enlarged, gets its new points, pushes the rows in its way down and
// slides into its new place.
void CupStandingsPanel::ShowCupStandings() {
  Init();
  if (titleElement != nullptr) titleElement->SetNewCopyId("leaderboard");
  if (flagImage != nullptr) flagImage->SetActive(false);
  if (stopwatchImage != nullptr) stopwatchImage->SetActive(false);
  if (cupImage != nullptr) {
    cupImage->gameObject()->SetActive(true);
    if (cupStandings != nullptr && cupStandings->Cup() != nullptr)
      cupImage->SetSprite(cupStandings->Cup()->CupSprite());
  }
  std::vector<CupStandingsRow*> rows = ActiveRows();
  for (CupStandingsRow* row : rows) {
    row->isLevelResults = false;
    PlaceRow(row, PositionFor(rowPositions, row->PrevCupPlace));
    if (row->col3Icon != nullptr) row->col3Icon->gameObject()->SetActive(false);
    if (row->col3Text != nullptr) {
      row->col3Text->gameObject()->SetActive(true);
      row->col3Text->SetText("--");
    }
    if (row->col2Text != nullptr) row->col2Text->SetText(std::to_string(row->PrevPoints));
  }
  // Equal points keep the row order, which is the finishing order. AdvanceCup breaks ties the same
  // way, so k runs in step with CupPlace.
  std::stable_sort(
      rows.begin(), rows.end(),
      [](const CupStandingsRow* a, const CupStandingsRow* b) { return a->Points > b->Points; });
  // Any active row may lie in a mover's way, so each push callback below carries the whole list.
  const std::vector<CupStandingsRow*> all = ActiveRows();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    CupStandingsRow* row = rows[k];
    engine::Transform* arrow =
        row->IsPlayer && playerTeamArrow != nullptr ? playerTeamArrow->transform() : nullptr;
    const float target = PositionFor(rowPositions, row->CupPlace);
    engine::Sequence s = engine::Tweens::CreateSequence();
    s.SetUnscaled();
    s.AppendCallback([row, arrow] {
      row->transform()->SetAsLastSibling();
      if (arrow != nullptr) arrow->SetAsLastSibling();
    });
    // The starts are 1 s apart: row k begins growing at 1 + k seconds, pushes at 1.6 + k and
    // arrives at 1.85 + k. The next push comes at 2.6 + k, so although the sequences overlap, each
    // push reads positions that have settled.
    s.AppendInterval(1.0f + static_cast<float>(k));
    // Join runs beside the step appended last. With an arrow, the row therefore joins the arrow's
    // growth; without one it has to append its own, or it would run beside the wait instead.
    if (arrow != nullptr) s.Append(engine::Tweens::Scale(arrow, rowMoveScale, 0.25f));
    if (arrow != nullptr)
      s.Join(engine::Tweens::Scale(row->transform(), rowMoveScale, 0.25f));
    else
      s.Append(engine::Tweens::Scale(row->transform(), rowMoveScale, 0.25f));
    s.AppendInterval(0.1f);
    s.AppendCallback([row] {
      if (row->col2Text != nullptr) row->col2Text->SetText(std::to_string(row->Points));
      // A row that kept its place goes on showing "--".
      if (row->Change != 0 && row->col3Icon != nullptr) {
        row->col3Icon->gameObject()->SetActive(true);
        row->col3Icon->transform()->SetLocalEulerAngles({0, 0, row->Change > 0 ? 90.0f : -90.0f});
        if (row->col3Text != nullptr) row->col3Text->gameObject()->SetActive(false);
      }
    });
    s.AppendInterval(0.25f);
    const float distance = rowMoveDownDistance;
    // Unlike arrow, which is null unless this row is the player's, this one is needed in every
    // sequence, because the row being pushed may be the player's.
    engine::Transform* arrowT = playerTeamArrow != nullptr ? playerTeamArrow->transform() : nullptr;
    // Positions are read when the callback runs, not when the sequence is built, since earlier
    // sequences have moved rows by then. With rows at 0, -60 and -120 and a distance of 60, the
    // lowest one heading for 0 pushes the other two to -60 and -120. The distance has to match the
    // spacing of rowPositions for pushed rows to land on places. As the best row goes first,
    // settled rows lie above later targets and are not pushed again.
    s.AppendCallback([this, row, all, target, distance, arrowT] {
      const float from = RowY(row);
      const float lo = std::min(from, target), hi = std::max(from, target);
      for (CupStandingsRow* other : all) {
        if (other == row) continue;
        const float y = RowY(other);
        if (y < lo || y > hi) continue;
        // These tweens belong to no sequence, so they are kept in rowTweens for StopRows and
        // OnDestroy to stop.
        rowTweens.push_back(MoveRowY(other->transform(), y - distance, 0.25f).SetUnscaled());
        if (other->IsPlayer && arrowT != nullptr)
          rowTweens.push_back(MoveRowY(arrowT, y - distance, 0.25f).SetUnscaled());
      }
    });
    // The slide takes as long as the pushes, so the gap opens while the row moves into it.
    s.Append(MoveRowY(row->transform(), target, 0.25f));
    if (arrow != nullptr) s.Join(MoveRowY(arrow, target, 0.25f));
    s.AppendInterval(0.25f);
    s.Append(engine::Tweens::Scale(row->transform(), 1.0f, 0.25f));
    if (arrow != nullptr) s.Join(engine::Tweens::Scale(arrow, 1.0f, 0.25f));
    sequences.push_back(s);
  }
  ShowPanel();
}

void CupStandingsPanel::ShowPanel() {
  const bool was = isShowing;
  isShowing = true;
  if (panel == nullptr) return;
  panel->SetActive(true);
  // Going from one view to the other while the panel is up changes its content without playing the
  // pop again.
  if (was) return;
  panelTween.Kill();
  panel->transform()->SetLocalScale(glm::vec3(0.8f));
  panelTween = engine::Tweens::Scale(panel->transform(), 1.0f, 1.2f)
                   .SetEase(engine::Ease::OutElastic)
                   .SetUnscaled();
}

// isShowing is cleared by HideInstant, which here runs after the 0.3 s shrink, or at once when
// there is no panel to animate.
void CupStandingsPanel::Hide() {
  if (panel == nullptr) {
    HideInstant();
    return;
  }
  panelTween.Kill();
  engine::Ref<CupStandingsPanel> self(this);
  panelTween = engine::Tweens::Scale(panel->transform(), 0.0f, 0.3f)
                   .SetEase(engine::Ease::OutQuart)
                   .SetUnscaled()
                   .OnComplete([self] {
                     if (self) self->HideInstant();
                   });
}

void CupStandingsPanel::HideInstant() {
  isShowing = false;
  if (panel != nullptr) panel->SetActive(false);
}

}  // namespace zk
