#pragma once

// Internal to engine/serial: the only header that brings in the JSON library.

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serial/FieldVisitor.h"
#include "engine/serial/LoadError.h"

namespace engine {

using Json = nlohmann::json;

// A reference to an object of the same file, resolved once the whole file is built.
struct RefFixup {
  std::string path;
  std::int64_t id = 0;  // file id, or -1 - index for an outside object
  std::function<bool(Object*)> assign;
};

struct ReadContext {
  std::string file;
  LoadErrors* errors = nullptr;
  std::vector<RefFixup>* fixups = nullptr;
  // Objects outside the copied subtree when cloning; referenced as {"ext": index}.
  const std::vector<Object*>* externals = nullptr;
};

class JsonReader final : public FieldVisitor {
 public:
  // `reserved` members of the top record are not fields (type, id, enabled...).
  JsonReader(const Json& root, std::string path, ReadContext& ctx,
             std::vector<std::string> reserved = {});
  bool IsReading() const override { return true; }
  ValueKind Peek(std::string_view name) const override;
  void Bool(std::string_view name, bool& value) override;
  void Int(std::string_view name, std::int64_t& value) override;
  void Float(std::string_view name, double& value) override;
  void String(std::string_view name, std::string& value) override;
  void ColorValue(std::string_view name, Color& value) override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  bool BeginList(std::string_view name, std::size_t& size) override;
  void EndList() override;
  void ObjectRef(std::string_view name, Object* current,
                 std::function<bool(Object*)> assign) override;
  void AssetRef(std::string_view name, DataAsset* current,
                std::function<bool(DataAsset*)> assign) override;
  void Fail(std::string_view name, const std::string& reason) override;
  // Reports members of the top record that no field took.
  void Finish();

 private:
  struct Frame {
    const Json* node;
    std::string path;
    std::unordered_set<std::string> visited;
    std::size_t index = 0;
  };
  const Json* Take(std::string_view name, std::string& path);
  void CheckUnvisited(const Frame& f);
  static const char* KindName(const Json& j);

  std::vector<Frame> stack_;
  ReadContext& ctx_;
  std::vector<std::string> reserved_;
};

class JsonWriter final : public FieldVisitor {
 public:
  // `idOf` gives the file id of an object inside what is written, or -1 for any other object,
  // which is then written as an outside reference (index into `externals`).
  JsonWriter(Json& root, std::function<std::int64_t(const Object*)> idOf,
             std::vector<Object*>* externals);
  bool IsReading() const override { return false; }
  ValueKind Peek(std::string_view) const override { return ValueKind::Absent; }
  void Bool(std::string_view name, bool& value) override;
  void Int(std::string_view name, std::int64_t& value) override;
  void Float(std::string_view name, double& value) override;
  void String(std::string_view name, std::string& value) override;
  void ColorValue(std::string_view name, Color& value) override;
  bool BeginRecord(std::string_view name) override;
  void EndRecord() override;
  bool BeginList(std::string_view name, std::size_t& size) override;
  void EndList() override;
  void ObjectRef(std::string_view name, Object* current,
                 std::function<bool(Object*)> assign) override;
  void AssetRef(std::string_view name, DataAsset* current,
                std::function<bool(DataAsset*)> assign) override;
  void Fail(std::string_view, const std::string&) override {}

 private:
  Json& Slot(std::string_view name);
  std::vector<Json*> stack_;
  std::function<std::int64_t(const Object*)> idOf_;
  std::vector<Object*>* externals_;
};

}  // namespace engine
