/*
 * Keeps an RGBA8 picture in one of three states: pixels in memory, released down to one-bit alpha
 * masks, or released with the masks gone too. Readers that need texels go through EnsurePixels(),
 * which decodes the source file again when the pixels are empty. Writers first cut the link to the
 * file, by Detach() or by clearing the path, so a later release cannot lose their edits. SetPixel,
 * Fill and ReadPixels leave the version alone and need Apply() afterwards; LoadImage, Resize and
 * Reinitialize call Touch() themselves.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// Rounds to nearest instead of truncating: 0.5 gives 127.5 and so 128; values outside 0..1 are
// clamped first.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
// A side is at least 1, so a texture has at least one texel, and empty `pixels_` can stand for
// "released".
int ClampSide(int v) {
  return std::clamp(v, 1, PngCodec::kMaxSide);
}

// Every texture alive, for memory reports.
struct Registry {
  std::mutex mutex;
  std::unordered_set<const Texture2D*> all;
};
Registry& R() {
  static Registry* r = new Registry;  // outlives textures freed during static teardown
  return *r;
}
}  // namespace

// Runs after the derived part is destroyed, so the device can use the pointer only as a key here.
Texture::~Texture() {
  RenderDevice::Forget(this);
}

Texture2D::Texture2D(int width, int height, Color fill)
    : width_(ClampSide(width)), height_(ClampSide(height)) {
  pixels_.resize(pitch() * static_cast<std::size_t>(height_));
  Fill(fill);
  std::lock_guard lock(R().mutex);
  R().all.insert(this);
}

// The body runs before the members are destroyed, so a report holding the lock cannot meet a
// texture whose vectors are already gone.
Texture2D::~Texture2D() {
  std::lock_guard lock(R().mutex);
  R().all.erase(this);
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, Color fill) {
  return std::make_shared<Texture2D>(width, height, fill);
}

std::shared_ptr<Texture2D> Texture2D::LoadAsset(const std::string& packagePath) {
  const std::string path = Application::ResolveAssetPath(packagePath);
  if (path.empty()) {
    Log::Error(packagePath + ": picture not found in the app package");
    return nullptr;
  }
  std::string error;
  auto img = PngCodec::ReadFile(path, &error);
  if (!img) {
    Log::Error(path + ": " + error);
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(img->width, img->height);
  tex->pixels_ = std::move(img->rgba);
  // Set after construction because the constructor's Fill() clears the path; from here on the
  // pixels may be released.
  tex->sourcePath_ = path;
  tex->SetName(packagePath);
  return tex;
}

void Texture2D::Detach() {
  // Must come before the path is cleared: released pixels can only be read back through it.
  EnsurePixels();
  sourcePath_.clear();
  contentBits_ = {};
  opaqueBits_ = {};
}

// A non-const texture picks this overload even for plain reading, which ends its link to the file
// and so its release after upload.
std::uint8_t* Texture2D::data() {
  Detach();
  return pixels_.data();
}

const std::uint8_t* Texture2D::data() const {
  EnsurePixels();
  return pixels_.data();
}

void Texture2D::EnsurePixels() const {
  if (!pixels_.empty()) return;
  std::string error = "no file";
  std::optional<PngCodec::Image> img;
  if (!sourcePath_.empty()) img = PngCodec::ReadFile(sourcePath_, &error);
  if (img && img->width == width_ && img->height == height_) {
    pixels_ = std::move(img->rgba);
    contentBits_ = {};
    opaqueBits_ = {};
    return;
  }
  // The file went or changed under us: transparent pixels rather than a crash or a wrong
  // picture. The device's copy and the content bits still describe what is drawn.
  if (img) error = "its size changed";
  Log::Warning(name() + ": picture could not be read again (" + error + "), read as empty");
  pixels_.assign(pitch() * static_cast<std::size_t>(height_), 0);
  // Without a path the file is not tried again, and ReleasePixels() cannot replace the kept masks
  // with ones made from these blank pixels.
  sourcePath_.clear();
}

// Packs alpha into 64-bit words before freeing. A 10x10 picture has 100 texels and needs (100 +
// 63) / 64 = 2 words; texel (3, 7) is number 73, so word 1, bit 9.
bool Texture2D::ReleasePixels() const {
  if (readable_ || sourcePath_.empty() || pixels_.empty()) return false;
  const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  std::vector<std::uint64_t> bits((n + 63) / 64, 0), opaque((n + 63) / 64, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t a = pixels_[i * 4 + 3];
    if (a != 0) bits[i / 64] |= std::uint64_t{1} << (i % 64);
    if (a == 255) opaque[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  contentBits_ = std::move(bits);
  opaqueBits_ = std::move(opaque);
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pixels_);
  return true;
}

bool Texture2D::ReleaseMasks() const {
  if (readable_ || sourcePath_.empty() || !pixels_.empty() || contentBits_.empty()) return false;
  std::vector<std::uint64_t>().swap(contentBits_);
  std::vector<std::uint64_t>().swap(opaqueBits_);
  return true;
}

bool Texture2D::RowHasContent(int y, int x0, int x1) const {
  if (y < 0 || y >= height_) return false;
  // Masks let go as well: the file's pixels answer, until the next upload releases them.
  if (contentBits_.empty() && pixels_.empty() && !sourcePath_.empty()) EnsurePixels();
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x1 <= x0) return false;
  // Masks are asked before pixels on purpose: after a failed read the pixels are blank while the
  // masks still describe the picture.
  if (contentBits_.empty()) {
    if (pixels_.empty()) return false;
    const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * pitch();
    for (int x = x0; x < x1; ++x)
      if (row[x * 4 + 3] != 0) return true;
    return false;
  }
  const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  for (std::size_t i = base + static_cast<std::size_t>(x0); i < base + static_cast<std::size_t>(x1);
       ++i)
    if ((contentBits_[i / 64] >> (i % 64)) & 1) return true;
  return false;
}

// An empty or fully clipped span counts as not opaque. Columns outside the picture are cut off
// first, so only the part inside is judged.
bool Texture2D::RowIsOpaque(int y, int x0, int x1) const {
  if (y < 0 || y >= height_) return false;
  if (opaqueBits_.empty() && pixels_.empty() && !sourcePath_.empty()) EnsurePixels();
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_);
  if (x1 <= x0) return false;
  if (opaqueBits_.empty()) {
    if (pixels_.empty()) return false;
    const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * pitch();
    for (int x = x0; x < x1; ++x)
      if (row[x * 4 + 3] != 255) return false;
    return true;
  }
  const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  for (std::size_t i = base + static_cast<std::size_t>(x0); i < base + static_cast<std::size_t>(x1);
       ++i)
    if (!((opaqueBits_[i / 64] >> (i % 64)) & 1)) return false;
  return true;
}

void Texture2D::SetColourTransform(const Color& scale, const Color& offset) {
  // Fixing alpha at 1 and 0 keeps texel alpha unchanged, and makes calls that differ only in alpha
  // compare equal, so they cause no new stamp.
  const Color s = scale.WithAlpha(1), o = offset.WithAlpha(0);
  if (s == colourScale_ && o == colourOffset_) return;
  colourScale_ = s;
  colourOffset_ = o;
  ++colourStamp_;
}

std::size_t Texture2D::ResidentPixelBytes() {
  std::lock_guard lock(R().mutex);
  std::size_t total = 0;
  for (const Texture2D* t : R().all)
    total += t->pixels_.capacity() + (t->contentBits_.size() + t->opaqueBits_.size()) * 8;
  return total;
}

std::vector<Texture2D::MemoryEntry> Texture2D::MemoryReport() {
  std::lock_guard lock(R().mutex);
  std::vector<MemoryEntry> out;
  for (const Texture2D* t : R().all)
    out.push_back({t->name(), t->width_, t->height_,
                   t->pixels_.capacity() + (t->contentBits_.size() + t->opaqueBits_.size()) * 8});
  std::sort(out.begin(), out.end(), [](const MemoryEntry& a, const MemoryEntry& b) {
    // The set has no fixed order, so equal sizes are ordered by name.
    return a.bytes != b.bytes ? a.bytes > b.bytes : a.name < b.name;
  });
  return out;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> png) {
  // Decoded before any member changes, so a failure leaves the picture, its path and its masks as
  // they were.
  auto img = PngCodec::Decode(png);
  if (!img) return false;
  sourcePath_.clear();
  contentBits_ = {};
  opaqueBits_ = {};
  width_ = img->width;
  height_ = img->height;
  pixels_ = std::move(img->rgba);
  Touch();
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  // In a const method data() is the reading overload, so encoding does not detach the picture from
  // its file.
  return PngCodec::Encode(width_, height_, data());
}

Color Texture2D::GetPixel(int x, int y) const {
  EnsurePixels();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[static_cast<std::size_t>(y) * pitch() + x * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Checked before Detach(), so a write outside the picture is ignored without cutting the file
  // link.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Detach();
  std::uint8_t* p = &pixels_[static_cast<std::size_t>(y) * pitch() + x * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

// Every texel is overwritten, so released pixels are not read back first; resize() only restores
// the storage.
void Texture2D::Fill(const Color& c) {
  const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  sourcePath_.clear();
  contentBits_ = {};
  opaqueBits_ = {};
  pixels_.resize(pitch() * static_cast<std::size_t>(height_));
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

void Texture2D::Resize(int width, int height) {
  width = ClampSide(width);
  height = ClampSide(height);
  Detach();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  const float sx = static_cast<float>(width_) / width, sy = static_cast<float>(height_) / height;
  for (int y = 0; y < height; ++y) {
    // When enlarging, the first rows map above the centre of row 0 (2 to 4 gives -0.25) and are
    // held at 0. At the far edge y1 equals y0, so the weight has no effect.
    const float fy = std::max(0.0f, (y + 0.5f) * sy - 0.5f);
    const int y0 = std::min(static_cast<int>(fy), height_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const float fx = std::max(0.0f, (x + 0.5f) * sx - 0.5f);
      const int x0 = std::min(static_cast<int>(fx), width_ - 1), x1 = std::min(x0 + 1, width_ - 1);
      const float tx = fx - x0;
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) {
          return static_cast<float>(pixels_[static_cast<std::size_t>(py) * pitch() + px * 4 + c]);
        };
        const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
        const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
        out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
            static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
      }
    }
  }
  // The size changes only after the loops, because pitch() and the sampling above still need the
  // old one.
  width_ = width;
  height_ = height;
  pixels_ = std::move(out);
  Touch();
}

void Texture2D::Reinitialize(int width, int height) {
  width_ = ClampSide(width);
  height_ = ClampSide(height);
  sourcePath_.clear();
  contentBits_ = {};
  opaqueBits_ = {};
  pixels_.assign(pitch() * static_cast<std::size_t>(height_), 0);
  Touch();
}

// Each cut on the left or top moves source and destination together, so texels keep their pairing:
// source x -3, width 10, destX 2 becomes x 0, width 7, destX 5.
bool Texture2D::ReadPixels(const RenderTexture& target, RectInt source, int destX, int destY) {
  RenderDevice* device = RenderDevice::current();
  if (!device) return false;
  // Clip the source to the target and the destination to this texture.
  int sx = source.x, sy = source.y, w = source.width, h = source.height;
  if (sx < 0) {
    w += sx;
    destX -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    destY -= sy;
    sy = 0;
  }
  if (destX < 0) {
    w += destX;
    sx -= destX;
    destX = 0;
  }
  if (destY < 0) {
    h += destY;
    sy -= destY;
    destY = 0;
  }
  w = std::min({w, target.width() - sx, width_ - destX});
  h = std::min({h, target.height() - sy, height_ - destY});
  // Nothing overlaps: this counts as success and leaves the file link intact.
  if (w <= 0 || h <= 0) return true;
  // Brings released pixels back first, since texels outside the copied rectangle must survive. The
  // texture stays detached even if the device then reports failure.
  Detach();
  return device->ReadTarget(target, RectInt{sx, sy, w, h},
                            &pixels_[static_cast<std::size_t>(destY) * pitch() + destX * 4],
                            static_cast<int>(pitch()));
}

}  // namespace engine
