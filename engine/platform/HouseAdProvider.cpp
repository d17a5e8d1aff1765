/*
 * Answers ad requests with pictures from the app package and plays the rewarded showcase itself. A
 * load call checks the request and the stored configuration, builds an ad object or an error text,
 * and posts the answer through MainThread, so callbacks do not run inside the load call. Showing a
 * rewarded ad builds a canvas of UI objects and hands them to a player component, which advances
 * the slides and the bar each update and then reports reward and closing. SetRequestConfiguration
 * has to come before loading, since a configuration not tagged child-directed refuses every
 * request.
 */
#include "engine/platform/HouseAdProvider.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/MainThread.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The sprite covers the full texture. An empty path or a texture that does not load gives null,
// which callers must handle.
std::shared_ptr<Sprite> WholeSprite(const std::string& path) {
  std::shared_ptr<Texture2D> texture = path.empty() ? nullptr : Texture2D::LoadAsset(path);
  if (!texture) return nullptr;
  return Sprite::Create(texture, RectInt{0, 0, texture->width(), texture->height()});
}

// The two anchors are fractions of the parent, and size is added to the area they span. Anchors
// {0, 0} to {1, 1} with size {0, 0} therefore fill the parent, while equal anchors make size the
// element's own size.
GameObject* UiChild(Transform* parent, const std::string& name, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = RectTransform::Ensure(go);
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return go;
}

// Plays one house showcase on its own top-most canvas, in real time (it runs while the game is
// paused), and reports the reward after the full length.
class HouseAdPlayer : public Component {
 public:
  ENGINE_TYPE_NAME(HouseAdPlayer)

  void Begin(std::vector<std::shared_ptr<Sprite>> slides, Image* picture, Image* bar, float seconds,
             AdReward reward, std::function<void(const AdReward&)> onEarned,
             std::function<void()> onClosed) {
    // Update reads all these fields, so Begin must follow directly after the component is added.
    // The callbacks are owned here until they are fired.
    slides_ = std::move(slides);
    picture_ = picture;
    bar_ = bar;
    // Update divides by seconds_, so a zero or negative length is raised to a tenth of a second.
    seconds_ = std::max(0.1f, seconds);
    reward_ = std::move(reward);
    onEarned_ = std::move(onEarned);
    onClosed_ = std::move(onClosed);
    ShowSlide(0);
  }

  // Reached from the close button and from Update at full length; closed_ lets only the first call
  // act. Closing early runs onClosed without onEarned, so no reward is given.
  void Close() {
    if (closed_) return;
    closed_ = true;
    // The callback is moved into a local first, so it no longer depends on this component once the
    // object is handed to Destroy.
    auto closed = std::move(onClosed_);
    Destroy(gameObject());
    if (closed) closed();
  }

  // The slide follows from the elapsed share of the time: with 4 slides and 5 seconds, 2.5 seconds
  // give t = 0.5 and slide 2. At t = 1 the product is 4, one past the end, hence the cap at the
  // last index.
  void Update() override {
    if (closed_) return;
    elapsed_ += Time::unscaledDeltaTime();
    const float t = std::min(1.0f, elapsed_ / seconds_);
    if (bar_) bar_->fillAmount = t;
    if (!slides_.empty())
      ShowSlide(std::min(slides_.size() - 1, static_cast<std::size_t>(t * slides_.size())));
    if (t >= 1.0f) {
      // The reward is reported before Close, so a listener hears onEarned first and onClosed
      // second. Moving the callback out leaves the member spent, so it cannot pay twice.
      auto earned = std::move(onEarned_);
      if (earned) earned(reward_);
      Close();
    }
  }

 private:
  // Called on every update, but it sets the sprite only when the index changes. A missing picture
  // element or an index past the end is ignored.
  void ShowSlide(std::size_t i) {
    if (!picture_ || i >= slides_.size() || shown_ == i) return;
    shown_ = i;
    picture_->SetSprite(slides_[i]);
  }

  std::vector<std::shared_ptr<Sprite>> slides_;
  Image* picture_ = nullptr;
  Image* bar_ = nullptr;
  float seconds_ = 1.0f;
  float elapsed_ = 0.0f;
  // No real index equals this value, so the first ShowSlide(0) is not mistaken for a repeat.
  std::size_t shown_ = static_cast<std::size_t>(-1);
  AdReward reward_;
  std::function<void(const AdReward&)> onEarned_;
  std::function<void()> onClosed_;
  bool closed_ = false;
};

// One loaded ad, good for a single showing. It keeps its own copy of the content, so it stays
// usable if the provider is destroyed before Show.
class HouseRewardedAd : public IRewardedAd {
 public:
  explicit HouseRewardedAd(const HouseAdProvider::Content& content) : content_(content) {}

  bool CanShowAd() const override { return !used_; }

  void Show(std::function<void(const AdReward&)> onEarned,
            std::function<void()> onClosed) override {
    // A second Show returns without calling either callback, so callers should ask CanShowAd
    // first.
    if (used_) return;
    used_ = true;  // one showing per loaded ad
    GameObject* root = GameObject::Create("HouseRewardedAd");
    RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<Canvas>();
    // A high sorting order puts the showcase above canvases with lower values; a game canvas at
    // 30000 or more would compete with it.
    canvas->sortingOrder = 30000;
    canvas->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280.0f, 720.0f};
    // A match of 1 scales by height alone: the layout is 720 units high on every screen, and only
    // the width varies with the aspect ratio.
    canvas->matchWidthOrHeight = 1.0f;
    // A full-screen backdrop that also catches every touch meant for the game underneath.
    GameObject* back = UiChild(root->transform(), "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->AddComponent<Image>()->color = Color(0.09f, 0.11f, 0.2f, 1.0f);
    GameObject* pic =
        UiChild(root->transform(), "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {880, 495});
    auto* picture = pic->AddComponent<Image>();
    // The frame of 880 by 495 is 16:9; pictures of another shape are fitted inside it rather than
    // stretched.
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // The anchors span the bottom edge, so the width of -160 makes the track 160 units narrower
    // than the canvas, whatever its width.
    GameObject* track = UiChild(root->transform(), "Progress", {0, 0}, {1, 0}, {0, 36}, {-160, 22});
    track->AddComponent<Image>()->color = Color(1, 1, 1, 0.25f);
    // The fill is a child stretched over the whole track. Its visible part comes from fillAmount,
    // which the player raises from 0 to 1, not from resizing.
    GameObject* fill = UiChild(track->transform(), "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* bar = fill->AddComponent<Image>();
    bar->color = Color(1.0f, 0.82f, 0.25f, 1.0f);
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.0f;
    bar->raycastTarget = false;
    GameObject* close =
        UiChild(root->transform(), "CloseButton", {1, 1}, {1, 1}, {-60, -60}, {84, 84});
    auto* closeImage = close->AddComponent<Image>();
    // Without a usable icon the button is a plain red square, so the player can still leave the
    // showcase.
    if (auto icon = WholeSprite(content_.closeIcon)) {
      closeImage->SetSprite(icon);
    } else {
      closeImage->color = Color(0.91f, 0.33f, 0.29f, 1.0f);
    }
    auto* button = close->AddComponent<Button>();
    // The player sits on the root because Close destroys its own game object, and that has to take
    // the whole canvas with it.
    auto* player = root->AddComponent<HouseAdPlayer>();
    button->onClick.Add(player, &HouseAdPlayer::Close);

    std::vector<std::shared_ptr<Sprite>> slides;
    // Pictures that fail to load are skipped, so the rest share the full time. The countdown does
    // not depend on the slides and runs even if none loaded.
    for (const std::string& path : content_.rewardedPictures)
      if (auto s = WholeSprite(path)) slides.push_back(std::move(s));
    player->Begin(std::move(slides), picture, bar, content_.rewardSeconds,
                  AdReward{"coins", content_.rewardAmount}, std::move(onEarned),
                  std::move(onClosed));
  }

 private:
  HouseAdProvider::Content content_;
  bool used_ = false;
};

// Holds the picture already loaded by the provider. The impression counter is shared with the
// provider, so counting still works on an ad that outlives it.
class HouseNativeAd : public ICustomNativeAd {
 public:
  HouseNativeAd(std::shared_ptr<Texture2D> image, std::shared_ptr<int> impressions)
      : image_(std::move(image)), impressions_(std::move(impressions)) {}
  std::shared_ptr<Texture2D> GetImage(const std::string& assetName) const override {
    // Any other asset name yields null.
    return assetName == "MainImage" ? image_ : nullptr;
  }
  void RecordImpression() override { ++*impressions_; }

 private:
  std::shared_ptr<Texture2D> image_;
  std::shared_ptr<int> impressions_;
};

}  // namespace

HouseAdProvider::HouseAdProvider(Content content) : content_(std::move(content)) {}

// Reports the first rule that fails, so a request breaking several gets only one reason. The
// rating must be exactly "G", and "npa" must be present with the text "1".
std::string HouseAdProvider::CheckChildDirected(const AdRequest& request) {
  const AdRequestConfiguration& c = request.configuration;
  if (!c.tagForChildDirectedTreatment) return "request not child-directed";
  if (!c.tagForUnderAgeOfConsent) return "request not marked under the age of consent";
  if (c.maxAdContentRating != "G") return "ad content rating above G";
  auto npa = request.extras.find("npa");
  if (npa == request.extras.end() || npa->second != "1") return "request not non-personalised";
  return {};
}

void HouseAdProvider::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
  configuration_ = configuration;
}

void HouseAdProvider::Initialize(std::function<void()> onInitialised) {
  // There is nothing to set up, yet the callback is still posted, so callers see the same later
  // answer as with the load calls.
  MainThread::Post(std::move(onInitialised));
}

void HouseAdProvider::LoadRewardedAd(
    const AdRequest& request,
    std::function<void(std::shared_ptr<IRewardedAd>, const std::string&)> done) {
  std::string error = CheckChildDirected(request);
  // The request can carry the right tags while the provider was never configured, so the stored
  // configuration is checked as well. An earlier error is kept, as each step runs only while the
  // text is empty.
  if (error.empty() && !configuration_.tagForChildDirectedTreatment)
    error = "no child-directed configuration applied";
  if (error.empty() && content_.rewardedPictures.empty()) error = "no house content";
  std::shared_ptr<IRewardedAd> ad =
      error.empty() ? std::make_shared<HouseRewardedAd>(content_) : nullptr;
  // The ad and the error are captured by value because the answer runs after this call has
  // returned. Exactly one of them is filled: a null ad comes with a reason.
  MainThread::Post([done = std::move(done), ad, error] {
    if (done) done(ad, error);
  });
}

void HouseAdProvider::LoadCustomNativeAd(
    const AdRequest& request,
    std::function<void(std::shared_ptr<ICustomNativeAd>, const std::string&)> done) {
  std::string error = CheckChildDirected(request);
  if (error.empty() && !configuration_.tagForChildDirectedTreatment)
    error = "no child-directed configuration applied";
  std::shared_ptr<Texture2D> image;
  if (error.empty()) {
    if (content_.nativePictures.empty()) {
      error = "no house content";
    } else {
      const std::string& path =
          content_.nativePictures[nextNative_++ % content_.nativePictures.size()];
      image = Texture2D::LoadAsset(path);
      if (!image) error = "house picture missing: " + path;
    }
  }
  std::shared_ptr<ICustomNativeAd> ad =
      error.empty() ? std::make_shared<HouseNativeAd>(image, impressions_) : nullptr;
  MainThread::Post([done = std::move(done), ad, error] {
    if (done) done(ad, error);
  });
}

}  // namespace engine
