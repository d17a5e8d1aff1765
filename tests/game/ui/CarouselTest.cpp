/*
 * Drives a carousel with arrow buttons, direct index calls and injected pointer input, then
 * compares item positions, scales, the current index and the callback log with worked values. The
 * base fixture wires a carousel to two buttons and a recording owner. Carousel options are set
 * before the row is filled, because the starting index and the layout depend on them. Jumps can be
 * checked straight away, while glides need frames to pass. A derived fixture adds a row of page
 * dots that must stay in step with the same carousel.
 */
#include "game/ui/Carousel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ICarouselItem.h"
#include "game/ui/ICarouselable.h"
#include "game/ui/Pagination.h"
#include "game/ui/PaginationPage.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::InputInjector;
using zk::Carousel;

using Log = std::vector<std::string>;

// Puts the object's name in front of its lines so that item and owner lines can be told apart in
// one log. Without a log it writes nothing but still tracks whether it is selected.
class RecordingItem : public engine::Component, public zk::ICarouselItem {
 public:
  engine::GameObject* GO() override { return gameObject(); }
  engine::Transform* Transform() override { return transform(); }
  void OnMoveStart(int target, int current) override {
    Say("start " + std::to_string(target) + "<-" + std::to_string(current));
  }
  void OnMoveEnd(int current) override { Say("end " + std::to_string(current)); }
  void OnSelected() override { selected = true; }
  void OnDeselected() override { selected = false; }
  void Say(const std::string& s) {
    if (log) log->push_back(gameObject()->name() + " " + s);
  }
  Log* log = nullptr;
  bool selected = false;
};

class RecordingOwner : public engine::Component, public zk::ICarouselable {
 public:
  void OnMoveStart(int target, int current) override {
    log.push_back("owner start " + std::to_string(target) + "<-" + std::to_string(current));
  }
  void OnMoveEnd(int current) override { log.push_back("owner end " + std::to_string(current)); }
  void OnCarouselIndexChange(int index, engine::GameObject* item) override {
    // A change reported without an item is written as a dash, so a null pointer is never followed.
    log.push_back("owner index " + std::to_string(index) + " " + (item ? item->name() : "-"));
  }
  Log log;
};

class CarouselTest : public testing_support::EngineTest {
 protected:
  // At 0.05 s a frame, a 0.25 s step takes five frames; the frame counts in the tests build on
  // this.
  CarouselTest() { frameTime = 0.05f; }

  void SetUp() override {
    EngineTest::SetUp();
    auto* go = engine::GameObject::Create("Carousel");
    engine::RectTransform::Ensure(go)->SetSizeDelta({1400, 300});
    carousel = go->AddComponent<Carousel>();
    owner = engine::GameObject::Create("Owner")->AddComponent<RecordingOwner>();
    prev = engine::GameObject::Create("Prev")->AddComponent<engine::Button>();
    next = engine::GameObject::Create("Next")->AddComponent<engine::Button>();
    carousel->previousButton = prev;
    carousel->nextButton = next;
    carousel->SetController(owner);
  }

  // Makes n items named "i0".."i(n-1)" and fills the carousel with them.
  void Fill(int n, bool withLog = false) {
    std::vector<engine::GameObject*> made;
    for (int i = 0; i < n; ++i) {
      auto* go = engine::GameObject::Create("i" + std::to_string(i));
      auto* item = go->AddComponent<RecordingItem>();
      // Sharing the owner's log puts both kinds of callback in one sequence, which makes the order
      // between owner and items testable.
      if (withLog) item->log = &owner->log;
      made.push_back(go);
    }
    carousel->Setup(made);
  }
  float X(int item) const { return carousel->Items()[item]->transform()->localPosition().x; }
  float Y(int item) const { return carousel->Items()[item]->transform()->localPosition().y; }
  float Scale(int item) const { return carousel->Items()[item]->transform()->localScale().x; }
  RecordingItem* Item(int i) const { return carousel->Items()[i]->GetComponent<RecordingItem>(); }
  bool PrevShown() const { return prev->gameObject()->activeSelf(); }
  bool NextShown() const { return next->gameObject()->activeSelf(); }

  Carousel* carousel = nullptr;
  RecordingOwner* owner = nullptr;
  engine::Button* prev = nullptr;
  engine::Button* next = nullptr;
};

// An item sits at (index - current) * 280, moved half a step left when four are visible: item 0 is
// then at (0 - 1) * 280 - 140 = -420. A looping row also places items to the left of the first
// one: with item 0 current, item 4 of 6 counts as 4 - 6 = -2 steps and lands at -560. Item 3,
// equally far both ways, goes left to -840.
TEST_F(CarouselTest, LayoutAfterSetupAndJumps) {
  struct Case {
    const char* name;
    int items;
    int visible;
    bool loops;
    int jumpTo;  // -100: stay where set-up put it
    int current;
    std::vector<float> x;  // by item
  };
  const std::vector<Case> cases = {
      {"five of five", 5, 5, false, -100, 2, {-560, -280, 0, 280, 560}},
      {"four visible: half a step left", 5, 4, false, -100, 1, {-420, -140, 140, 420, 700}},
      {"looping six, item 0 in the middle", 6, 5, true, 0, 0, {0, 280, 560, -840, -560, -280}},
      {"minus one wraps to the last", 5, 5, false, -1, 4, {-1120, -840, -560, -280, 0}},
      {"seven wraps to two", 5, 5, false, 7, 2, {-560, -280, 0, 280, 560}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    carousel->Clear();
    Frames(1);
    carousel->carouselOptions.VisibleItems = c.visible;
    carousel->carouselOptions.Loops = c.loops;
    Fill(c.items);
    // The second argument asks for a jump instead of a glide, so the positions below can be read
    // without running a frame.
    if (c.jumpTo != -100) carousel->SetIndex(c.jumpTo, true);
    EXPECT_EQ(carousel->CurrentIndex(), c.current);
    for (int i = 0; i < c.items; ++i) EXPECT_FLOAT_EQ(X(i), c.x[i]) << "item " << i;
    for (int i = 0; i < c.items; ++i) EXPECT_EQ(Item(i)->selected, i == c.current);
  }
}

TEST_F(CarouselTest, ArrowsFollowTheEndsAndTheMinimumCount) {
  Fill(5);
  EXPECT_TRUE(PrevShown());
  EXPECT_TRUE(NextShown());
  // This row does not loop, so the arrow that would lead past an end is hidden while the other one
  // stays.
  carousel->SetIndex(4, true);
  EXPECT_TRUE(PrevShown());
  EXPECT_FALSE(NextShown());
  carousel->Next();  // the last item: refused
  EXPECT_EQ(carousel->CurrentIndex(), 4);
  carousel->SetIndex(0, true);
  EXPECT_FALSE(PrevShown());
  carousel->Previous();
  EXPECT_EQ(carousel->CurrentIndex(), 0);

  // A hidden pair stays hidden while the row moves, and shows by the rules again.
  carousel->HideButtons();
  carousel->SetIndex(2, true);
  EXPECT_FALSE(PrevShown());
  EXPECT_FALSE(NextShown());
  carousel->ShowButtons();
  EXPECT_TRUE(PrevShown());
  EXPECT_TRUE(NextShown());

  // Fewer items than the minimum: no arrows, and an odd short row shifts half a step.
  carousel->Clear();
  carousel->carouselOptions.minItemsToShowArrows = 4;
  Fill(3);
  EXPECT_FALSE(PrevShown());
  EXPECT_FALSE(NextShown());
  // The starting index follows the window of five, not the three items, so it is 2, the last item.
  // The half step goes right here: (0 - 2) * 280 + 140 = -420 for item 0, and 0 + 140 = 140 for
  // item 2.
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  EXPECT_FLOAT_EQ(X(0), -420.0f);
  EXPECT_FLOAT_EQ(X(2), 140.0f);
}

TEST_F(CarouselTest, ArrowButtonsStepAndUnbindingStopsThem) {
  Fill(5);
  next->Press();
  EXPECT_EQ(carousel->CurrentIndex(), 3);
  prev->Press();
  prev->Press();
  EXPECT_EQ(carousel->CurrentIndex(), 1);
  carousel->UnbindButtons();
  next->Press();
  EXPECT_EQ(carousel->CurrentIndex(), 1);
  // Unbinding cuts off pointer input as well as the arrow buttons: a press that begins now is
  // turned down.
  EXPECT_FALSE(carousel->CheckAction({0, 0}, zk::InputPhase::Began));
  carousel->BindButtons();
  carousel->BindButtons();  // twice: still one step per click
  next->Press();
  EXPECT_EQ(carousel->CurrentIndex(), 2);
}

TEST_F(CarouselTest, ItemsOutsideTheWindowScaleAway) {
  carousel->carouselOptions.VisibleItems = 3;
  carousel->carouselOptions.AnimateScale = true;
  carousel->carouselOptions.VerticalOffset = 20.0f;
  Fill(7);
  carousel->SetIndex(3, true);
  // Three visible around index 3 means items 2 to 4 at full size and the rest at zero. The
  // vertical offset grows with the distance from the centre on both sides, so items 0 and 6 both
  // sit at 3 * 20 = 60.
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(Scale(i), (i >= 2 && i <= 4) ? 1.0f : 0.0f) << i;
    EXPECT_FLOAT_EQ(Y(i), std::abs(i - 3) * 20.0f) << i;
  }
  carousel->Next();  // animated: 0.25 s
  // Eight frames are 0.4 s, enough for the glide to end. The window is then 3 to 5, so item 2 has
  // gone and item 5 has come in.
  Frames(8);
  EXPECT_FLOAT_EQ(Scale(2), 0.0f);
  EXPECT_FLOAT_EQ(Scale(5), 1.0f);
  EXPECT_NEAR(X(4), 0.0f, 1e-3);
}

// Drags through the real pointer path: injected input, the frame loop, the carousel's Update.
TEST_F(CarouselTest, DragsStepByDistanceFlicksStepOnceTapsNever) {
  struct Case {
    const char* name;
    float dx;
    int frames;  // of movement; each frame is 0.05 s
    bool mouse;
    bool loops;
    int startIndex;
    int expected;
  };
  // A leftward drag raises the index. For slow drags the distance decides: 400 px gives two steps,
  // 200 px one and 150 px none. A fast one needs less: 100 px in 2 frames, 0.1 s, gives a step,
  // yet 30 px still gives none. In the looping row 4 + 2 = 6 wraps to 1.
  const std::vector<Case> cases = {
      {"slow 400 px left steps two", -400, 20, false, false, 2, 4},
      {"slow 400 px left with the mouse", -400, 20, true, false, 2, 4},
      {"slow 200 px right steps back one", 200, 20, false, false, 2, 1},
      {"slow 150 px is not enough", -150, 20, false, false, 2, 2},
      {"quick 100 px flick steps", -100, 2, false, false, 2, 3},
      {"quick flick right with the mouse", 100, 2, true, false, 2, 1},
      {"a quick 30 px twitch does nothing", -30, 2, false, false, 2, 2},
      {"a tap does nothing", 0, 1, false, false, 2, 2},
      {"past the last item nothing happens", -400, 20, false, false, 4, 4},
      {"a looping row wraps past the end", -400, 20, false, true, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    carousel->Clear();
    carousel->carouselOptions.Loops = c.loops;
    Fill(5);
    carousel->SetIndex(c.startIndex, true);
    InputInjector::useMouse = c.mouse;
    InputInjector::Drag({640, 360}, {640 + c.dx, 360}, c.frames);
    // The extra 12 frames, 0.6 s, cover the press, the release and the glide that follows, so the
    // next case starts from a row at rest.
    Frames(c.frames + 12);
    // The switch is static and would otherwise carry mouse input over into later tests.
    InputInjector::useMouse = false;
    EXPECT_EQ(carousel->CurrentIndex(), c.expected);
  }
}

TEST_F(CarouselTest, DragIsIgnoredWhenScrollIsNotAllowedOrUnbound) {
  Fill(5);
  carousel->allowScroll = false;
  // The drag covers 440 px, more than the two-step distance in the table above, so an unchanged
  // index can only mean that it was ignored.
  InputInjector::Drag({640, 360}, {200, 360}, 10);
  Frames(20);
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  carousel->allowScroll = true;

  // Bound in the middle of a press it never saw begin: the held finger is not a drag.
  carousel->UnbindButtons();
  InputInjector::Press({640, 360});
  InputInjector::Wait(2);
  Frames(2);
  carousel->BindButtons();
  // The finger now moves 540 px while the carousel is bound again. The press began while it was
  // unbound, so there is no starting point to measure a drag from.
  InputInjector::MoveTo({100, 360});
  InputInjector::Release();
  Frames(6);
  EXPECT_EQ(carousel->CurrentIndex(), 2);

  // Another drag (a part taken from the row) can keep this press from scrolling.
  InputInjector::Press({640, 360});
  Frames(1);
  // Called one frame after the press, so the carousel has already seen the press begin and has to
  // give up a scroll it could have started.
  carousel->SetScrollOnCarousel(false);
  InputInjector::Drag({640, 360}, {100, 360}, 10);
  Frames(14);
  EXPECT_EQ(carousel->CurrentIndex(), 2);
}

TEST_F(CarouselTest, CallbacksComeInOrderAndAQuickSeriesSettlesOnce) {
  Fill(5, true);
  // Setup reports its move before it returns, as no frame runs before the check. The owner hears
  // the start before the items do, the index change falls between starts and ends, and the owner
  // again comes first at the end. The numbers read target<-previous.
  const Log setup = {"owner start 2<-4", "i0 start 2<-4", "i1 start 2<-4",    "i2 start 2<-4",
                     "i3 start 2<-4",    "i4 start 2<-4", "owner index 2 i2", "owner end 2",
                     "i0 end 2",         "i1 end 2",      "i2 end 2",         "i3 end 2",
                     "i4 end 2"};
  EXPECT_EQ(owner->log, setup);

  owner->log.clear();
  carousel->Next();
  Frames(2);  // 0.1 s: the first move has not settled
  // The index changes when a move starts, so this call counts from 3 although the row is still on
  // its way there. The new move takes over from the old one, which leaves a single end, for 4.
  carousel->Next();
  Frames(10);
  std::vector<std::string> ownerOnly;
  for (auto& line : owner->log)
    if (line.rfind("owner", 0) == 0) ownerOnly.push_back(line);
  const Log expected = {"owner start 3<-2", "owner index 3 i3", "owner start 4<-3",
                        "owner index 4 i4", "owner end 4"};
  EXPECT_EQ(ownerOnly, expected);

  // A jump to the current item changes nothing but still reports the index.
  owner->log.clear();
  carousel->SetIndex(4);
  Frames(10);
  EXPECT_EQ(owner->log, Log{"owner index 4 i4"});

  // Without start/end callbacks the owner hears only the index; the items still hear the move.
  owner->log.clear();
  carousel->disableStartEndCallbacks = true;
  carousel->SetIndex(0);
  Frames(10);
  // With the owner's start silenced, the first item's line opens the log. The count below then
  // proves that the index line is the only one from the owner, so its end callback is silent too.
  EXPECT_EQ(owner->log.front(), "i0 start 0<-4");
  EXPECT_EQ(std::count(owner->log.begin(), owner->log.end(), "owner index 0 i0"), 1);
  EXPECT_EQ(std::count_if(owner->log.begin(), owner->log.end(),
                          [](const std::string& s) { return s.rfind("owner", 0) == 0; }),
            1);
}

TEST_F(CarouselTest, RunsOnRealTimeWhileTheGameIsPaused) {
  Fill(5);
  // Game time stands still from here on, so only a glide that runs on unscaled time can reach its
  // slot in the 8 frames.
  engine::Time::SetTimeScale(0.0f);
  carousel->Next();
  Frames(8);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(X(3), 0.0f, 1e-3);
  EXPECT_EQ(owner->log.back(), "owner end 3");
}

// The workshop rows: ten looping items, five in view, gliding as the row arrives (three steps)
// and after arrow taps. Every frame, the pictures that show keep their spacing (none flies back
// across the row over the others), move only the way the row moves, and are gone before they
// pass the arrows; afterwards the five in view show in their slots and nothing else does.
TEST_F(CarouselTest, LoopingRowGlidesWithoutItemsCrossingIt) {
  carousel->carouselOptions.VisibleItems = 5;
  carousel->carouselOptions.Loops = true;
  carousel->carouselOptions.AnimateScale = true;
  carousel->carouselOptions.ItemSpacing = 220.0f;
  const float spacing = 220.0f;
  // The outermost full-size slot is two steps from the centre; a picture may stay visible for
  // kFadeSlots steps beyond it while it fades.
  const float reach = (2.0f + Carousel::kFadeSlots) * spacing;
  for (const int steps : {3, -1, 1, -4}) {
    SCOPED_TRACE("steps " + std::to_string(steps));
    carousel->Clear();
    Frames(1);
    frameTime = 1.0f / 60.0f;
    Fill(10);
    carousel->SetIndex(carousel->CentreIndex() + steps, true);
    Frames(1);
    std::vector<float> last(10);
    for (int i = 0; i < 10; ++i) last[static_cast<std::size_t>(i)] = X(i);
    carousel->SetIndex(carousel->CentreIndex(), false, 3.0f);
    // With positive steps the row starts past the centre index and glides back to a lower one, so
    // the pictures travel right and x grows. Multiplying by this sign makes correct movement
    // positive in both directions.
    const float way = steps > 0 ? 1.0f : -1.0f;
    // Sixty frames of 1/60 s give the glide one second. It must be at rest by then, because the
    // slot checks afterwards tolerate only 0.01 units.
    for (int frame = 0; frame < 60; ++frame) {
      Frames(1);
      for (int i = 0; i < 10; ++i) {
        const float x = X(i);
        const float moved = (x - last[static_cast<std::size_t>(i)]) * way;
        // Stored before the visibility check, so that a hidden item may wrap to the other side
        // unnoticed. When it shows again, it is compared with its place one frame earlier, not
        // with where it was last visible.
        last[static_cast<std::size_t>(i)] = x;
        if (Scale(i) <= 0.0f) continue;
        EXPECT_GE(moved, -1e-3f) << "item " << i << " frame " << frame;
        EXPECT_LE(std::abs(x), reach + 1e-2f) << "item " << i << " frame " << frame;
        for (int j = i + 1; j < 10; ++j) {
          if (Scale(j) > 0.0f) {
            EXPECT_GE(std::abs(X(j) - x), spacing - 1e-2f)
                << "items " << i << " and " << j << " frame " << frame;
          }
        }
      }
    }
    int shown = 0;
    for (int i = 0; i < 10; ++i) {
      const bool inView = std::abs(X(i)) <= 2.0f * spacing + 1e-2f;
      shown += inView ? 1 : 0;
      EXPECT_FLOAT_EQ(Scale(i), inView ? 1.0f : 0.0f) << "item " << i;
      // The remainder is the signed distance to the nearest slot, so a value just short of a slot
      // gives a small error: 219.99 yields -0.01, where fmod would yield 219.99. Hidden items have
      // to rest on slots as well.
      EXPECT_NEAR(std::remainder(X(i), spacing), 0.0f, 1e-2f) << "item " << i;
    }
    EXPECT_EQ(shown, 5);
  }
  frameTime = 0.05f;
}

TEST_F(CarouselTest, AttractScrollIsSilentUntilTheGlideSettles) {
  carousel->carouselOptions.AutoShowScroll = true;
  carousel->carouselOptions.AutoScrollWaitTime = 0.5f;
  Fill(5);
  // Jumped to centre + 4 = 6, which wraps to 1; the glide back takes 4 × 0.25 s.
  EXPECT_EQ(carousel->CurrentIndex(), 1);
  EXPECT_FALSE(carousel->RespondToTouch());
  // A press on the arrow is dropped as long as the carousel does not respond to touch, so the
  // index stays at 1.
  next->Press();
  EXPECT_EQ(carousel->CurrentIndex(), 1);
  // The wait of 0.5 s has passed, so the glide has begun and the index is already its target,
  // although touch stays off until the row arrives.
  Frames(12);  // 0.6 s: gliding
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  EXPECT_FALSE(carousel->RespondToTouch());
  InputInjector::Drag({640, 360}, {100, 360}, 4);
  Frames(6);
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  // Counted from the fill, 12 + 6 + 20 frames make 1.9 s, beyond the 0.5 s wait plus the 1 s
  // glide.
  Frames(20);
  EXPECT_TRUE(carousel->RespondToTouch());
  for (auto& line : owner->log) EXPECT_EQ(line.find("owner start"), std::string::npos) << line;
  EXPECT_EQ(std::count(owner->log.begin(), owner->log.end(), "owner end 2"), 1);
}

TEST_F(CarouselTest, SoftScrollFollowsTheFingerAndSpringsBack) {
  carousel->carouselOptions.UseSoftScroll = true;
  Fill(5);
  InputInjector::Press({640, 360});
  InputInjector::MoveTo({550, 360});
  // The wait is longer than the 25 frames run next, so the finger is still down when the offset is
  // read; a release would already have started the spring back.
  InputInjector::Wait(30);
  Frames(25);
  // A third of the 90 px drag, reached smoothly.
  EXPECT_NEAR(carousel->DragOffset(), -30.0f, 1.0f);
  EXPECT_NEAR(X(2), -30.0f, 1.0f);
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  InputInjector::Release();
  Frames(30);
  EXPECT_NEAR(carousel->DragOffset(), 0.0f, 0.5f);
  EXPECT_NEAR(X(2), 0.0f, 0.5f);

  // Past the step distance the row steps and the drag starts afresh.
  InputInjector::Drag({640, 360}, {440, 360}, 10);
  Frames(40);
  EXPECT_EQ(carousel->CurrentIndex(), 3);
  EXPECT_NEAR(X(3), 0.0f, 0.5f);
}

TEST_F(CarouselTest, RefillingKeepsNewChildrenAndDropsOldOnes) {
  Fill(3);
  auto* kept = engine::GameObject::Create("kept", carousel->transform());
  auto* old = carousel->Items()[0];
  // The raw pointer cannot tell whether its object still exists. The reference turns false once
  // the object is destroyed, which is what the check after the next frame relies on.
  engine::Ref<engine::GameObject> oldRef(old);
  carousel->Setup({kept}, true);
  Frames(1);
  EXPECT_FALSE(oldRef);
  ASSERT_EQ(carousel->Count(), 1);
  EXPECT_EQ(carousel->Items()[0], kept);
  EXPECT_EQ(carousel->CurrentIndex(), 0);

  // Nothing to fill with: the buttons are bound and nothing else changes.
  carousel->UnbindButtons();
  carousel->Setup({});
  // Touch works again only because the empty Setup bound the buttons; the earlier single item is
  // still in the row.
  EXPECT_TRUE(carousel->RespondToTouch());
  EXPECT_EQ(carousel->Count(), 1);
}

TEST(CarouselModo, WrapsLikeTheRowDoes) {
  EXPECT_EQ(Carousel::Modo(-1, 5), 4);
  EXPECT_EQ(Carousel::Modo(7, 5), 2);
  EXPECT_EQ(Carousel::Modo(5, 5), 0);
  EXPECT_EQ(Carousel::Modo(2.5f, 5), 2);  // halves to even
  EXPECT_EQ(Carousel::Modo(3.5f, 5), 4);
  // The value is rounded before it is wrapped, so -0.2 becomes 0 and stays on the first item
  // instead of going round to 4.
  EXPECT_EQ(Carousel::Modo(-0.2f, 5), 0);
  // An empty row gives index 0 rather than a division by zero.
  EXPECT_EQ(Carousel::Modo(3, 0), 0);
}

class PaginationTest : public CarouselTest {
 protected:
  void SetUp() override {
    CarouselTest::SetUp();
    litSprite = engine::Sprite::Create(engine::Texture2D::Create(4, 4, engine::Color::white()),
                                       {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f);
    unlitSprite = engine::Sprite::Create(engine::Texture2D::Create(4, 4, engine::Color::black()),
                                         {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f);
    auto* row = engine::GameObject::Create("Dots");
    dots = row->AddComponent<zk::Pagination>();
    auto* dot = engine::GameObject::Create("Dot", row->transform());
    dot->AddComponent<engine::Image>();
    dots->initialPage = dot->AddComponent<zk::PaginationPage>();
    dots->carousel = carousel;
    // The dots get plain pointers, so the fixture's shared pointers have to keep both sprites
    // alive for as long as the dots use them.
    dots->lit = litSprite.get();
    dots->unlit = unlitSprite.get();
    dots->pageSpacing = 40;
    Frames(1);
  }
  std::vector<float> DotX() const {
    std::vector<float> x;
    for (auto& p : dots->Pages()) x.push_back(p->transform()->localPosition().x);
    return x;
  }
  // Returns the index only if exactly one dot is lit. No lit dot, or several, gives -2, which
  // cannot equal a carousel index, so a comparison with the current index also catches a dot that
  // was left on.
  int LitDot() const {
    int lit = -1, count = 0;
    for (std::size_t i = 0; i < dots->Pages().size(); ++i) {
      if (dots->Pages()[i]->dot->sprite() == litSprite.get()) {
        lit = static_cast<int>(i);
        ++count;
      }
    }
    return count == 1 ? lit : -2;
  }
  std::shared_ptr<engine::Sprite> litSprite, unlitSprite;
  zk::Pagination* dots = nullptr;
};

TEST_F(PaginationTest, DotsAreCentredAndFollowTheCarousel) {
  Fill(4);
  // Dots are spread around zero at 40 units: (i - 1.5) * 40 for four of them gives -60 to 60, and
  // (i - 2) * 40 for five gives -80 to 80.
  EXPECT_EQ(DotX(), (std::vector<float>{-60, -20, 20, 60}));
  EXPECT_EQ(LitDot(), carousel->CurrentIndex());
  carousel->Next();
  EXPECT_EQ(LitDot(), carousel->CurrentIndex());

  dots->OnPagePressed(dots->Pages()[0].get());
  EXPECT_EQ(carousel->CurrentIndex(), 0);
  EXPECT_EQ(LitDot(), 0);

  // Refilled with more items: one dot each, still centred.
  carousel->Clear();
  Fill(5);
  // The dots are given a frame to catch up with the new item count before their positions are
  // read.
  Frames(1);
  EXPECT_EQ(DotX(), (std::vector<float>{-80, -40, 0, 40, 80}));
  EXPECT_EQ(LitDot(), 2);
}

}  // namespace

namespace {

class CarouselSetupTest : public CarouselTest {};

TEST_F(CarouselSetupTest, SelfInitsFromChildrenAndSizesTheWindowFromItsWidth) {
  // These options and the children must be in place before the first frame, because the carousel
  // fills itself when it starts and no Setup call follows.
  carousel->carouselOptions.SelfInits = true;
  carousel->carouselOptions.CalculateVisibleItemsFromSize = true;
  carousel->carouselOptions.AnimateScale = true;
  for (int i = 0; i < 9; ++i)
    engine::GameObject::Create("c" + std::to_string(i), carousel->transform());
  Frames(1);  // the carousel starts
  ASSERT_EQ(carousel->Count(), 9);
  // 1400 units wide at 280 apart: five at full size around the centre slot.
  EXPECT_EQ(carousel->carouselOptions.VisibleItems, 5);
  EXPECT_EQ(carousel->CurrentIndex(), 2);
  // Five visible around index 2 covers items 0 to 4, so item 4 is the last at full size and item 5
  // the first scaled away.
  EXPECT_FLOAT_EQ(Scale(4), 1.0f);
  EXPECT_FLOAT_EQ(Scale(5), 0.0f);
}

}  // namespace
