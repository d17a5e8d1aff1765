#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/serial/DataAsset.h"

namespace engine {

class DataAsset;

enum class ValueKind { Absent, Null, Bool, Number, String, Array, Object };

// One visitor per direction (reading files, writing them, cloning objects). Classes list their
// fields once in Visit(FieldVisitor&) through the Field() helpers below; the visitor decides
// whether values are read or written. Inside a list, elements have empty names.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual bool IsReading() const = 0;
  // What the file holds under that name (reading only; writers answer Absent).
  virtual ValueKind Peek(std::string_view name) const = 0;

  virtual void Bool(std::string_view name, bool& value) = 0;
  virtual void Int(std::string_view name, std::int64_t& value) = 0;
  virtual void Float(std::string_view name, double& value) = 0;
  virtual void String(std::string_view name, std::string& value) = 0;
  virtual void ColorValue(std::string_view name, Color& value) = 0;

  // Returns false when the member is absent (reading) - the caller then skips it.
  virtual bool BeginRecord(std::string_view name) = 0;
  virtual void EndRecord() = 0;
  // Reading sets `size`; writing takes it.
  virtual bool BeginList(std::string_view name, std::size_t& size) = 0;
  virtual void EndList() = 0;

  // A reference to an object or component of the same file. `assign` takes the resolved object
  // (or nullptr) and returns false when it has the wrong type.
  virtual void ObjectRef(std::string_view name, Object* current,
                         std::function<bool(Object*)> assign) = 0;
  // A data asset by name.
  virtual void AssetRef(std::string_view name, DataAsset* current,
                        std::function<bool(DataAsset*)> assign) = 0;
  // Reports a problem at the current path (readers collect these).
  virtual void Fail(std::string_view name, const std::string& reason) = 0;
};

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept Visitable = requires(T& t, FieldVisitor& v) {
  t.Visit(v);
};

// Enums read and write by name when the game gives them a name table.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value);

template <class T>
bool AssignObjectRef(T*& field, Object* o) {
  if (o == nullptr) {
    field = nullptr;
    return true;
  }
  if (auto* t = dynamic_cast<T*>(o)) {
    field = t;
    return true;
  }
  // A reference to an object may stand for the component of that type on it.
  if constexpr (std::is_base_of_v<Component, T>) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      if (auto* c = go->template GetComponent<T>()) {
        field = c;
        return true;
      }
    }
  }
  return false;
}

template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    v.Bool(name, value);
  } else if constexpr (std::is_enum_v<U>) {
    if constexpr (EnumNames<U>::defined) {
      if (v.IsReading() && v.Peek(name) == ValueKind::String) {
        std::string s;
        v.String(name, s);
        if (auto e = EnumNames<U>::Parse(s)) {
          value = *e;
        } else {
          v.Fail(name, "unknown value \"" + s + "\"");
        }
        return;
      }
    }
    auto i = static_cast<std::int64_t>(value);
    v.Int(name, i);
    if (v.IsReading()) value = static_cast<U>(i);
  } else if constexpr (std::is_integral_v<U>) {
    auto i = static_cast<std::int64_t>(value);
    v.Int(name, i);
    if (v.IsReading()) value = static_cast<U>(i);
  } else if constexpr (std::is_floating_point_v<U>) {
    double d = static_cast<double>(value);
    v.Float(name, d);
    if (v.IsReading()) value = static_cast<U>(d);
  } else if constexpr (std::is_same_v<U, std::string>) {
    v.String(name, value);
  } else if constexpr (std::is_same_v<U, Color>) {
    v.ColorValue(name, value);
  } else if constexpr (std::is_same_v<U, glm::vec2> || std::is_same_v<U, glm::vec3> ||
                       std::is_same_v<U, glm::vec4>) {
    std::size_t n = static_cast<std::size_t>(U::length());
    if (!v.BeginList(name, n)) return;
    if (v.IsReading() && n != static_cast<std::size_t>(U::length())) {
      v.EndList();
      v.Fail(name, "expected " + std::to_string(U::length()) + " numbers");
      return;
    }
    for (int i = 0; i < U::length(); ++i) Field(v, "", value[i]);
    v.EndList();
  } else if constexpr (IsStdVector<U>::value) {
    std::size_t n = value.size();
    if (!v.BeginList(name, n)) return;
    if (v.IsReading()) value.resize(n);
    for (auto& element : value) Field(v, "", element);
    v.EndList();
  } else if constexpr (IsStdOptional<U>::value) {
    if (v.IsReading()) {
      const ValueKind k = v.Peek(name);
      if (k == ValueKind::Absent || k == ValueKind::Null) {
        value.reset();
        return;
      }
      if (!value) value.emplace();
      Field(v, name, *value);
    } else if (value) {
      Field(v, name, *value);
    }
  } else if constexpr (IsRef<U>::value) {
    using Target = std::remove_pointer_t<decltype(value.get())>;
    Target* raw = value.get();
    v.ObjectRef(name, raw, [&value](Object* o) {
      Target* t = nullptr;
      if (!AssignObjectRef(t, o)) return false;
      value = Ref<Target>(t);
      return true;
    });
  } else if constexpr (std::is_pointer_v<U>) {
    using Target = std::remove_pointer_t<U>;
    if constexpr (std::is_base_of_v<DataAsset, Target>) {
      v.AssetRef(name, const_cast<std::remove_const_t<Target>*>(value), [&value](DataAsset* a) {
        if (a == nullptr) {
          value = nullptr;
          return true;
        }
        auto* t = dynamic_cast<Target*>(a);
        if (!t) return false;
        value = t;
        return true;
      });
    } else {
      static_assert(std::is_base_of_v<Object, Target>, "pointer fields must name engine objects");
      v.ObjectRef(name, value, [&value](Object* o) {
        std::remove_const_t<Target>* t = nullptr;
        if (!AssignObjectRef(t, o)) return false;
        value = t;
        return true;
      });
    }
  } else if constexpr (Visitable<U>) {
    if (!v.BeginRecord(name)) return;
    value.Visit(v);
    v.EndRecord();
  } else {
    static_assert(sizeof(U) == 0, "this field type cannot be visited");
  }
}

}  // namespace engine
