/*
 * Walks a JSON document in step with a class's Visit(), either filling fields from it or building
 * it from them. Reader and writer each keep a stack of open containers: BeginRecord and BeginList
 * push, the matching End pops, and End may only follow a Begin that returned true. The reader
 * fetches values through Take, which also marks members as used so that leftovers can be reported.
 * A value of the wrong kind adds an error with its JSON path and leaves the field alone. Object
 * references are queued until their targets exist, while asset names are looked up at once.
 */
#include "engine/serial/JsonVisitors.h"

#include <cmath>

#include "engine/serial/AssetDatabase.h"

namespace engine {

namespace {
// Escapes a member name for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Working character by
// character keeps the '~' of an inserted "~1" from being escaped again.
std::string Escape(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// Takes '#' plus 6 or 8 hex digits. `out` is written only on success, so a bad string leaves the
// caller's colour unchanged. "#FF8000" gives 255, 128, 0 and keeps the preset alpha of 255.
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  // Two digits per channel: length 7 gives 3 rounds, length 9 gives 4.
  for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = s[1 + i * 2 + static_cast<std::size_t>(k)];
      // Moves the first digit to the high half before the second is added: "8f" gives 8, then 128
      // + 15 = 143.
      byte <<= 4;
      if (c >= '0' && c <= '9') {
        byte |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        byte |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        byte |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    v[i] = byte;
  }
  out = Color::FromBytes(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                         static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]));
  return true;
}
}  // namespace

JsonReader::JsonReader(const Json& root, std::string path, ReadContext& ctx,
                       std::vector<std::string> reserved)
    : ctx_(ctx), reserved_(std::move(reserved)) {
  // The frame points into the caller's document, so `root` must outlive the reader. Reserved names
  // count as visited from the start, which keeps Finish from reporting them.
  stack_.push_back(Frame{&root, std::move(path), {}, 0});
  for (auto& r : reserved_) stack_.back().visited.insert(r);
}

const char* JsonReader::KindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// In an array the name is ignored and each call moves on to the next element; in an object the
// member is found by name. Returns nullptr when there is nothing to take, and then `path` is not
// set.
const Json* JsonReader::Take(std::string_view name, std::string& path) {
  Frame& f = stack_.back();
  if (f.node->is_array()) {
    if (f.index >= f.node->size()) return nullptr;
    path = f.path + "/" + std::to_string(f.index);
    return &(*f.node)[f.index++];
  }
  if (!f.node->is_object()) return nullptr;
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  // Marked before the caller checks the kind, so a member of the wrong kind gives one error and
  // not an "unknown field" as well.
  f.visited.emplace(name);
  path = f.path + "/" + Escape(name);
  return &*it;
}

// Shows the value Take would return next, without advancing the array index or marking the member.
// Field uses this to choose between an enum's name and its number before reading it.
ValueKind JsonReader::Peek(std::string_view name) const {
  const Frame& f = stack_.back();
  const Json* j = nullptr;
  if (f.node->is_array()) {
    if (f.index < f.node->size()) j = &(*f.node)[f.index];
  } else if (f.node->is_object()) {
    auto it = f.node->find(name);
    if (it != f.node->end()) j = &*it;
  }
  if (!j) return ValueKind::Absent;
  switch (j->type()) {
    case Json::value_t::null:
      return ValueKind::Null;
    case Json::value_t::boolean:
      return ValueKind::Bool;
    case Json::value_t::string:
      return ValueKind::String;
    case Json::value_t::array:
      return ValueKind::Array;
    case Json::value_t::object:
      return ValueKind::Object;
    default:
      return ValueKind::Number;
  }
}

void JsonReader::Fail(std::string_view name, const std::string& reason) {
  if (!ctx_.errors) return;
  const Frame& f = stack_.back();
  std::string path = f.path;
  // List elements have empty names, so a failure reported for one carries the path of the list
  // itself.
  if (!name.empty()) path += "/" + Escape(name);
  ctx_.errors->push_back({ctx_.file, path, reason});
}

void JsonReader::Bool(std::string_view name, bool& value) {
  std::string path;
  const Json* j = Take(name, path);
  // An absent member is no error: the field keeps the value it had, normally its default. The
  // other value readers do the same.
  if (!j) return;
  if (!j->is_boolean()) {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected a boolean, got ") + KindName(*j)});
    return;
  }
  value = j->get<bool>();
}

void JsonReader::Int(std::string_view name, std::int64_t& value) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  if (j->is_number_integer() || j->is_number_unsigned()) {
    value = j->get<std::int64_t>();
  } else if (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>() &&
             std::fabs(j->get<double>()) < 9e15) {
    // Whole floats are accepted too: 3.0 reads as 3, while 3.5 is an error. The limit lies just
    // under 2^53, below which a double holds every integer exactly, so the cast loses nothing.
    value = static_cast<std::int64_t>(j->get<double>());
  } else {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected an integer, got ") + KindName(*j)});
  }
}

void JsonReader::Float(std::string_view name, double& value) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  if (!j->is_number()) {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected a number, got ") + KindName(*j)});
    return;
  }
  value = j->get<double>();
}

void JsonReader::String(std::string_view name, std::string& value) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  if (!j->is_string()) {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected a string, got ") + KindName(*j)});
    return;
  }
  value = j->get<std::string>();
}

void JsonReader::ColorValue(std::string_view name, Color& value) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  if (j->is_string()) {
    if (!ParseHexColor(j->get<std::string>(), value))
      ctx_.errors->push_back(
          {ctx_.file, path, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\""});
    return;
  }
  if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
    // Alpha stays 1 when only three numbers are given. Components are gathered here first, so one
    // bad entry leaves the old colour whole.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j->size(); ++i) {
      if (!(*j)[i].is_number()) {
        ctx_.errors->push_back({ctx_.file, path, "colour components must be numbers"});
        return;
      }
      c[i] = (*j)[i].get<float>();
    }
    value = Color(c[0], c[1], c[2], c[3]);
    return;
  }
  ctx_.errors->push_back({ctx_.file, path, "expected a colour (\"#RRGGBB[AA]\" or [r, g, b, a])"});
}

bool JsonReader::BeginRecord(std::string_view name) {
  std::string path;
  const Json* j = Take(name, path);
  // Null counts as absent: no error and no frame, so the caller must not call EndRecord.
  if (!j || j->is_null()) return false;
  if (!j->is_object()) {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected an object, got ") + KindName(*j)});
    return false;
  }
  stack_.push_back(Frame{j, path, {}, 0});
  return true;
}

void JsonReader::EndRecord() {
  // Must run before the pop, because the list of visited members goes away with the frame.
  CheckUnvisited(stack_.back());
  stack_.pop_back();
}

bool JsonReader::BeginList(std::string_view name, std::size_t& size) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j || j->is_null()) return false;
  if (!j->is_array()) {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected an array, got ") + KindName(*j)});
    return false;
  }
  // Field resizes its vector to this and then takes one element per slot.
  size = j->size();
  stack_.push_back(Frame{j, path, {}, 0});
  return true;
}

void JsonReader::EndList() {
  stack_.pop_back();
}

// A plain id may name an object that is built later in the file, so it is queued with its setter.
// Null and {"ext": n} need no waiting, since outside objects already exist.
void JsonReader::ObjectRef(std::string_view name, Object*, std::function<bool(Object*)> assign) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  if (j->is_null()) {
    assign(nullptr);
    return;
  }
  std::int64_t id = 0;
  if (j->is_number_integer()) {
    id = j->get<std::int64_t>();
  } else if (j->is_object() && j->contains("ext") && (*j)["ext"].is_number_integer() &&
             ctx_.externals) {
    const auto index = (*j)["ext"].get<std::int64_t>();
    if (index < 0 || static_cast<std::size_t>(index) >= ctx_.externals->size()) {
      ctx_.errors->push_back({ctx_.file, path, "outside reference out of range"});
      return;
    }
    if (!assign((*ctx_.externals)[static_cast<std::size_t>(index)]))
      ctx_.errors->push_back({ctx_.file, path, "reference has the wrong type"});
    return;
  } else {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected an object id or null, got ") + KindName(*j)});
    return;
  }
  // The setter made by Field refers to the field itself, so the owning object, and any vector the
  // field sits in, must not move until the fixups have run. Without a fixup list the id is dropped
  // and the field keeps its value.
  if (ctx_.fixups) ctx_.fixups->push_back({path, id, std::move(assign)});
}

void JsonReader::AssetRef(std::string_view name, DataAsset*,
                          std::function<bool(DataAsset*)> assign) {
  std::string path;
  const Json* j = Take(name, path);
  if (!j) return;
  if (j->is_null()) {
    assign(nullptr);
    return;
  }
  if (!j->is_string()) {
    ctx_.errors->push_back(
        {ctx_.file, path, std::string("expected an asset name, got ") + KindName(*j)});
    return;
  }
  const std::string assetName = j->get<std::string>();
  const auto candidates = AssetDatabase::FindAll(assetName);
  // Assets of different types may share a name, so each candidate is offered until the setter
  // accepts one.
  for (DataAsset* a : candidates)
    if (assign(a)) return;
  ctx_.errors->push_back({ctx_.file, path,
                          candidates.empty() ? "unknown asset \"" + assetName + "\""
                                             : "asset \"" + assetName + "\" has the wrong type"});
}

void JsonReader::CheckUnvisited(const Frame& f) {
  if (!f.node->is_object() || !ctx_.errors) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it)
    if (!f.visited.count(it.key()))
      ctx_.errors->push_back({ctx_.file, f.path + "/" + Escape(it.key()), "unknown field"});
}

// The top record is never closed by EndRecord, so its leftover members are checked here. Call it
// after Visit.
void JsonReader::Finish() {
  if (!stack_.empty()) CheckUnvisited(stack_.front());
}

// ---------------------------------------------------------------------------------------------

JsonWriter::JsonWriter(Json& root, std::function<std::int64_t(const Object*)> idOf,
                       std::vector<Object*>* externals)
    : idOf_(std::move(idOf)), externals_(externals) {
  // An existing object keeps its members and gains new ones; any other value is replaced, since
  // fields need a place by name.
  if (!root.is_object()) root = Json::object();
  stack_.push_back(&root);
}

// Gives the place for the next value: a new last element in an array, or the named member, created
// if needed, in an object. Only the innermost container grows, so the pointers held to outer ones
// stay valid.
Json& JsonWriter::Slot(std::string_view name) {
  Json& top = *stack_.back();
  if (top.is_array()) {
    top.push_back(nullptr);
    return top.back();
  }
  return top[std::string(name)];
}

void JsonWriter::Bool(std::string_view name, bool& value) {
  Slot(name) = value;
}
void JsonWriter::Int(std::string_view name, std::int64_t& value) {
  Slot(name) = value;
}
void JsonWriter::Float(std::string_view name, double& value) {
  Slot(name) = value;
}
void JsonWriter::String(std::string_view name, std::string& value) {
  Slot(name) = value;
}
void JsonWriter::ColorValue(std::string_view name, Color& c) {
  // Written as four numbers, a form the reader accepts, which avoids rounding the components to
  // bytes.
  Slot(name) = Json::array({c.r, c.g, c.b, c.a});
}

bool JsonWriter::BeginRecord(std::string_view name) {
  Json& slot = Slot(name);
  slot = Json::object();
  stack_.push_back(&slot);
  return true;
}
void JsonWriter::EndRecord() {
  stack_.pop_back();
}

// The size is not needed, as Slot appends elements one by one; an empty list still writes [].
bool JsonWriter::BeginList(std::string_view name, std::size_t&) {
  Json& slot = Slot(name);
  slot = Json::array();
  stack_.push_back(&slot);
  return true;
}
void JsonWriter::EndList() {
  stack_.pop_back();
}

void JsonWriter::ObjectRef(std::string_view name, Object* current, std::function<bool(Object*)>) {
  Json& slot = Slot(name);
  if (current == nullptr || !current->IsAlive()) {
    slot = nullptr;
    return;
  }
  const std::int64_t id = idOf_ ? idOf_(current) : -1;
  if (id >= 0) {
    slot = id;
  } else if (externals_) {
    // The size before the push is the new entry's index, so the first outside object becomes
    // {"ext": 0}.
    slot = Json{{"ext", externals_->size()}};
    externals_->push_back(current);
  } else {
    slot = nullptr;
  }
}

void JsonWriter::AssetRef(std::string_view name, DataAsset* current,
                          std::function<bool(DataAsset*)>) {
  Json& slot = Slot(name);
  if (current == nullptr) {
    slot = nullptr;
  } else {
    slot = current->name();
  }
}

}  // namespace engine
