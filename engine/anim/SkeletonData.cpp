/*
 * Reads character data and prepares it for use at run time. The Visit methods map the fields and
 * report bad values while reading; OnLoaded then turns names into indices and puts events and keys
 * in time order. Skeleton relies on those indices, and Sample relies on the sorted keys, so data
 * changed after loading needs OnLoaded again.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_ASSET(SkeletonData);

namespace {

// An empty result marks an unknown name; Timeline::Visit reports it and OnLoaded disables the
// timeline.
std::optional<SkeletonData::Property> ParseProperty(std::string_view s) {
  using P = SkeletonData::Property;
  if (s == "x") return P::X;
  if (s == "y") return P::Y;
  if (s == "rotation") return P::Rotation;
  if (s == "scaleX") return P::ScaleX;
  if (s == "scaleY") return P::ScaleY;
  if (s == "scale") return P::Scale;
  if (s == "alpha") return P::Alpha;
  return std::nullopt;
}

}  // namespace

void SkeletonData::Part::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "parent", parent);
  Field(v, "shape", shape);
  Field(v, "size", size);
  Field(v, "position", position);
  Field(v, "rotation", rotation);
  Field(v, "color", color);
  Field(v, "sprite", sprite);
  if (v.IsReading() && shape != "rect" && shape != "ellipse")
    v.Fail("shape", "unknown shape \"" + shape + "\" (rect or ellipse)");
}

void SkeletonData::SkinPart::Visit(FieldVisitor& v) {
  Field(v, "part", part);
  Field(v, "color", color);
  Field(v, "sprite", sprite);
  Field(v, "hidden", hidden);
}

void SkeletonData::Skin::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "parts", parts);
}

void SkeletonData::EventKey::Visit(FieldVisitor& v) {
  // The file keys "int", "float" and "string" differ from the member names, since those words
  // can't all serve as C++ identifiers.
  Field(v, "name", name);
  Field(v, "time", time);
  Field(v, "int", intValue);
  Field(v, "float", floatValue);
  Field(v, "string", stringValue);
}

void SkeletonData::Timeline::Visit(FieldVisitor& v) {
  Field(v, "part", part);
  Field(v, "property", property);
  Field(v, "keys", keys);
  Field(v, "smooth", smooth);
  if (v.IsReading() && !ParseProperty(property))
    v.Fail("property", "unknown property \"" + property + "\"");
}

void SkeletonData::Animation::Visit(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "duration", duration);
  Field(v, "events", events);
  Field(v, "timelines", timelines);
  if (v.IsReading() && duration < 0) {
    v.Fail("duration", "must not be negative");
    // Zero replaces the negative value so that it doesn't remain in the animation.
    duration = 0;
  }
}

void SkeletonData::Visit(FieldVisitor& v) {
  Field(v, "size", size);
  Field(v, "defaultMix", defaultMix);
  Field(v, "parts", parts);
  Field(v, "skins", skins);
  Field(v, "animations", animations);
}

float SkeletonData::Timeline::Sample(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().x) return keys.front().y;
  if (time >= keys.back().x) return keys.back().y;
  // The returns above leave only times strictly between the first and last key, so a later key
  // exists and it - 1 is valid. Of keys sharing a time, the last one starts the next segment.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const glm::vec2& k) { return t < k.x; });
  const glm::vec2& b = *it;
  const glm::vec2& a = *(it - 1);
  float f = b.x > a.x ? (time - a.x) / (b.x - a.x) : 1.0f;
  // Eases in and out: a quarter of the way from 0 to 10 gives about 1.46 instead of 2.5.
  if (smooth) f = 0.5f - 0.5f * std::cos(f * 3.14159265f);
  return a.y + (b.y - a.y) * f;
}

void SkeletonData::OnLoaded() {
  // Resolve names once; a bad name drops what uses it and says where.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Part& p = parts[i];
    p.shapeKind = p.shape == "ellipse" ? Shape::Ellipse : Shape::Rect;
    p.parentIndex = -1;
    if (!p.parent.empty()) {
      const int parent = FindPart(p.parent);
      // Demanding an earlier part rules out cycles, so walks up the chain end and matrices can be
      // built in one pass. A refused parent leaves the part as a root.
      if (parent < 0 || parent >= static_cast<int>(i))
        Log::Error("SkeletonData " + name() + ": part \"" + p.name + "\": parent \"" + p.parent +
                   "\" is not an earlier part");
      else
        p.parentIndex = parent;
    }
  }
  for (Skin& s : skins) {
    for (SkinPart& sp : s.parts) {
      // An unresolved entry keeps -1, which matches no part when the skin is applied.
      sp.partIndex = FindPart(sp.part);
      if (sp.partIndex < 0)
        Log::Error("SkeletonData " + name() + ": skin \"" + s.name + "\": no part \"" + sp.part +
                   "\"");
    }
  }
  for (Animation& a : animations) {
    // The stable sort keeps events with equal times in file order.
    std::stable_sort(a.events.begin(), a.events.end(),
                     [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
    for (Timeline& t : a.timelines) {
      t.partIndex = FindPart(t.part);
      t.propertyKind = ParseProperty(t.property).value_or(Property::X);
      // A bad property also sets the part index to -1, so the fallback to X doesn't count as a
      // real target.
      if (t.partIndex < 0 || !ParseProperty(t.property)) t.partIndex = -1;
      // Logs only a missing part, because Timeline::Visit already reports an unknown property.
      if (t.partIndex < 0 && FindPart(t.part) < 0)
        Log::Error("SkeletonData " + name() + ": animation \"" + a.name + "\": no part \"" +
                   t.part + "\"");
      std::stable_sort(t.keys.begin(), t.keys.end(),
                       [](const glm::vec2& x, const glm::vec2& y) { return x.x < y.x; });
    }
  }
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view n) const {
  for (const auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

// The first match wins, as in the other lookups. The pointer refers to an element of the vector
// and is lost if the vector reallocates.
const SkeletonData::Skin* SkeletonData::FindSkin(std::string_view n) const {
  for (const auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

int SkeletonData::FindPart(std::string_view n) const {
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == n) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
