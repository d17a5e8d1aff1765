/*
 * Turns JSON descriptions of object trees into live objects, for scenes, templates and copies of
 * existing objects. BuildObject does the work in each case, recursing into children and templates
 * while a BuildState gathers ids, pending references and errors. Building runs under a
 * LifecycleSuspend; the references are then resolved, and only after that are the trees activated.
 * A copy is first written to JSON by WriteObject and then built like a template. Most mistakes in
 * the input are recorded and skipped, so the rest of the tree still gets built.
 */
#include "engine/serial/SceneFile.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/JsonVisitors.h"
#include "engine/serial/Template.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

bool ReadJsonFile(const std::string& path, Json& out, LoadErrors& errors);

namespace {

// Keeps a template that includes itself, directly or through others, from recursing without end.
// The scene starts at depth 0 and each template adds 1, so the 17th nested template is refused.
constexpr int kMaxTemplateDepth = 16;

// State for one document. Ids are unique only within a file, so each template instance gets its
// own BuildState with its own ids and fixups, while the error list is shared with the outer one.
struct BuildState {
  std::string file;
  LoadErrors* errors;
  std::map<std::int64_t, Object*> ids;
  std::vector<RefFixup> fixups;
  const std::vector<Object*>* externals = nullptr;
  int depth = 0;

  void Error(const std::string& path, const std::string& reason) {
    errors->push_back({file, path, reason});
  }
};

// Makes an object or component reachable by its file id. The id is optional. When one is used
// twice, emplace keeps the first owner, so references go to that one.
void Register(BuildState& st, const Json& j, const std::string& path, Object* o) {
  auto it = j.find("id");
  if (it == j.end()) return;
  if (!it->is_number_integer()) {
    st.Error(path + "/id", "an id must be an integer");
    return;
  }
  const auto id = it->get<std::int64_t>();
  if (!st.ids.emplace(id, o).second)
    st.Error(path + "/id", "id " + std::to_string(id) + " is used twice");
}

// Run this once the whole document is built, so that a reference may point forwards as well as
// back. A reference that fails leaves its field as it was.
void ResolveFixups(BuildState& st) {
  for (auto& f : st.fixups) {
    auto it = st.ids.find(f.id);
    if (it == st.ids.end()) {
      st.Error(f.path, "reference " + std::to_string(f.id) + " does not resolve");
    } else if (!f.assign(it->second)) {
      st.Error(f.path, "reference " + std::to_string(f.id) + " has the wrong type");
    }
  }
  st.fixups.clear();
}

void ReadFields(BuildState& st, const Json& j, const std::string& path, Component* c,
                std::vector<std::string> reserved) {
  // Fixups go to the BuildState rather than to this short-lived context, since they are resolved
  // long after the reader is gone.
  ReadContext ctx{st.file, st.errors, &st.fixups, st.externals};
  JsonReader reader(j, path, ctx, std::move(reserved));
  c->Visit(reader);
  reader.Finish();
}

// The object already has a transform, which is swapped only when the file names another type.
// After a bad type the error is recorded and the fields are still read into the existing
// transform.
void ReadTransform(BuildState& st, const Json& j, const std::string& path, GameObject* go) {
  if (!j.is_object()) {
    st.Error(path, "a transform must be an object");
    return;
  }
  if (auto t = j.find("type"); t != j.end()) {
    if (!t->is_string()) {
      st.Error(path + "/type", "expected a type name");
    } else if (t->get<std::string>() != go->transform()->TypeName()) {
      auto created = TypeRegistry::CreateComponent(t->get<std::string>());
      auto* asTransform = dynamic_cast<Transform*>(created.get());
      if (!asTransform) {
        st.Error(path + "/type", "\"" + t->get<std::string>() + "\" is not a transform type");
      } else {
        // Ownership moves over only after the cast has succeeded; in the other branch `created`
        // still owns the component and frees it.
        created.release();
        go->ReplaceTransform(std::unique_ptr<Transform>(asTransform));
      }
    }
  }
  // Asks for the transform again, because the one seen above may have been replaced.
  ReadFields(st, j, path, go->transform(), {"type", "id"});
  Register(st, j, path, go->transform());
}

void ReadComponent(BuildState& st, const Json& cj, const std::string& path, GameObject* go,
                   bool overrideExisting) {
  if (!cj.is_object()) {
    st.Error(path, "a component must be an object");
    return;
  }
  auto t = cj.find("type");
  if (t == cj.end() || !t->is_string()) {
    st.Error(path + "/type", "a component needs a \"type\" name");
    return;
  }
  const std::string type = t->get<std::string>();
  Component* c = nullptr;
  // For a template instance, an entry changes the first component of the same type, and fields it
  // leaves out keep the template's values. If there is no such component, one is added, as for a
  // plain object.
  if (overrideExisting) {
    for (auto& existing : go->components())
      if (type == existing->TypeName()) {
        c = existing.get();
        break;
      }
  }
  if (!c) {
    auto created = TypeRegistry::CreateComponent(type);
    if (!created) {
      st.Error(path + "/type", "unknown component type \"" + type + "\"");
      return;
    }
    if (dynamic_cast<Transform*>(created.get())) {
      st.Error(path + "/type", "a transform belongs in the object's \"transform\" member");
      return;
    }
    // The object takes ownership; `c` is only a plain pointer for the steps below.
    c = go->AddComponent(std::move(created));
  }
  if (auto e = cj.find("enabled"); e != cj.end()) {
    if (e->is_boolean()) {
      c->SetEnabled(e->get<bool>());
    } else {
      st.Error(path + "/enabled", "expected a boolean");
    }
  }
  Register(st, cj, path, c);
  ReadFields(st, cj, path, c, {"type", "id", "enabled"});
}

GameObject* BuildObject(BuildState& st, const Json& j, const std::string& path, Scene* scene,
                        Transform* parent);

// Applies only the members present in `j`. An instance therefore lists just what differs from its
// template, and the rest stays as the template built it. Children listed here are added to the
// template's own, not matched with them.
void ReadObjectMembers(BuildState& st, const Json& j, const std::string& path, GameObject* go,
                       bool isInstance) {
  static const char* const kKnown[] = {"name",      "id",         "active",   "tag",     "layer",
                                       "transform", "components", "children", "template"};
  // These members are read by hand and not through a JsonReader, so unknown names have to be found
  // here.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKnown) known = known || it.key() == k;
    if (!known) st.Error(path + "/" + it.key(), "unknown field");
  }
  if (auto n = j.find("name"); n != j.end()) {
    if (n->is_string()) {
      go->SetName(n->get<std::string>());
    } else {
      st.Error(path + "/name", "expected a string");
    }
  }
  if (auto a = j.find("active"); a != j.end()) {
    if (a->is_boolean()) {
      go->SetActive(a->get<bool>());
    } else {
      st.Error(path + "/active", "expected a boolean");
    }
  }
  if (auto tg = j.find("tag"); tg != j.end()) {
    if (tg->is_string()) {
      go->SetTag(tg->get<std::string>());
    } else {
      st.Error(path + "/tag", "expected a string");
    }
  }
  if (auto l = j.find("layer"); l != j.end()) {
    if (l->is_string()) {
      // Names are looked up in the current layer table, so settings that name layers must be
      // loaded before scenes that use them.
      const int layer = Layers::NameToLayer(l->get<std::string>());
      if (layer < 0) {
        st.Error(path + "/layer", "unknown layer \"" + l->get<std::string>() + "\"");
      } else {
        go->SetLayer(layer);
      }
    } else if (l->is_number_integer() && l->get<int>() >= 0 && l->get<int>() < Layers::kCount) {
      go->SetLayer(l->get<int>());
    } else {
      st.Error(path + "/layer", "expected a layer name or a number from 0 to 31");
    }
  }
  // Comes before the children, because they are attached to go->transform() and this step may
  // replace it.
  if (auto t = j.find("transform"); t != j.end()) ReadTransform(st, *t, path + "/transform", go);
  if (auto cs = j.find("components"); cs != j.end()) {
    if (!cs->is_array()) {
      st.Error(path + "/components", "expected an array");
    } else {
      for (std::size_t i = 0; i < cs->size(); ++i)
        ReadComponent(st, (*cs)[i], path + "/components/" + std::to_string(i), go, isInstance);
    }
  }
  if (auto ch = j.find("children"); ch != j.end()) {
    if (!ch->is_array()) {
      st.Error(path + "/children", "expected an array");
    } else {
      // The result is ignored on purpose: a child that can't be built has recorded its error, and
      // its siblings still follow.
      for (std::size_t i = 0; i < ch->size(); ++i)
        BuildObject(st, (*ch)[i], path + "/children/" + std::to_string(i), go->scene(),
                    go->transform());
    }
  }
}

// Builds one object with everything below it, either fresh or from a template with the members of
// `j` laid over it. Returns nullptr when the object itself can't be made; errors further down are
// only recorded.
GameObject* BuildObject(BuildState& st, const Json& j, const std::string& path, Scene* scene,
                        Transform* parent) {
  if (!j.is_object()) {
    st.Error(path, "an object must be a JSON object");
    return nullptr;
  }
  GameObject* go = nullptr;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) {
      st.Error(path + "/template", "expected a template name");
      return nullptr;
    }
    if (st.depth >= kMaxTemplateDepth) {
      st.Error(path + "/template", "templates nest too deep (a template that includes itself?)");
      return nullptr;
    }
    Template* tpl = AssetDatabase::GetTemplate(t->get<std::string>());
    if (!tpl || !tpl->document) {
      st.Error(path + "/template", "unknown template \"" + t->get<std::string>() + "\"");
      return nullptr;
    }
    // With separate ids, an id 3 in the template and an id 3 in the outer file do not clash.
    // Errors found inside carry the template's file name.
    BuildState inner{tpl->file, st.errors, {}, {}, nullptr, st.depth + 1};
    const Json& doc = *static_cast<const Json*>(tpl->document.get());
    go = BuildObject(inner, doc, "", scene, parent);
    // Resolved before the overrides are read. Otherwise a field the instance sets to null would be
    // filled again by the template's own reference.
    ResolveFixups(inner);
    if (!go) return nullptr;
    ReadObjectMembers(st, j, path, go, true);
  } else {
    go = parent ? GameObject::Create("GameObject", parent) : GameObject::CreateIn(scene);
    ReadObjectMembers(st, j, path, go, false);
  }
  // For an instance, this registers the template's root under the id given in the outer file; ids
  // inside the template can't be reached from there.
  Register(st, j, path, go);
  return go;
}

}  // namespace

namespace {
LoadErrors BuildScene(Scene& scene, const Json& doc, const std::string& file) {
  LoadErrors errors;
  BuildState st{file, &errors, {}, {}, nullptr, 0};
  if (!doc.is_object()) {
    st.Error("", "a scene file must hold a JSON object");
    return errors;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") st.Error("/" + it.key(), "unknown field");
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) {
    st.Error("/objects", "a scene needs an \"objects\" array");
    return errors;
  }
  // Held as Ref and tested again before activation, so that a root that is gone by then is
  // skipped.
  std::vector<Ref<GameObject>> roots;
  {
    // Covers building and resolving, and ends with this block, before the first root is activated.
    LifecycleSuspend hold;
    for (std::size_t i = 0; i < objects->size(); ++i)
      if (GameObject* go =
              BuildObject(st, (*objects)[i], "/objects/" + std::to_string(i), &scene, nullptr))
        roots.emplace_back(go);
    ResolveFixups(st);
  }
  for (auto& r : roots)
    if (r) Lifecycle::ActivateTree(r.get());
  return errors;
}
}  // namespace

// Reads and parses the file without touching any scene. The name becomes part of a path, so "a/b"
// and names with ".." are refused.
std::shared_ptr<void> SceneFileLoader::Prepare(const std::string& sceneName, std::string& error) {
  if (sceneName.empty() || sceneName.find('/') != std::string::npos ||
      sceneName.find("..") != std::string::npos) {
    error = "invalid scene name \"" + sceneName + "\"";
    return nullptr;
  }
  LoadErrors errors;
  auto doc = std::make_shared<Json>();
  if (!ReadJsonFile(dir_ + "/" + sceneName + ".json", *doc, errors)) {
    // Relies on ReadJsonFile adding at least one error whenever it returns false.
    error = errors.front().ToString();
    return nullptr;
  }
  return doc;
}

bool SceneFileLoader::Build(Scene& scene, const std::shared_ptr<void>& prepared,
                            std::string& error) {
  // The cast is unchecked: `prepared` must be the non-null result of Prepare.
  const Json& doc = *static_cast<const Json*>(prepared.get());
  LoadErrors errors = BuildScene(scene, doc, dir_ + "/" + scene.name() + ".json");
  for (auto& e : errors) Log::Error(e.ToString());
  // A false result does not mean an empty scene, since objects that could be built stay in it.
  // Every error is logged, but only the first is handed back.
  if (!errors.empty()) error = errors.front().ToString();
  return errors.empty();
}

LoadErrors BuildSceneFromText(Scene& scene, const std::string& text, const std::string& file) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Invalid text returns before the scene is touched. Errors are returned to the caller here,
    // not logged.
    return {{file, "", std::string("not valid JSON: ") + e.what()}};
  }
  return BuildScene(scene, doc, file);
}

namespace {
// A parent decides the scene; without one the active scene is used, or a new "Untitled" scene if
// none is active.
Scene* TargetScene(Transform* parent) {
  if (parent) return parent->gameObject()->scene();
  Scene* s = SceneManager::GetActiveScene();
  return s ? s : SceneManager::CreateScene("Untitled");
}

// Builds a single tree from a template or copy. Errors are only logged, so the returned object may
// lack the parts that failed.
GameObject* BuildDetached(const Json& doc, const std::string& file, Transform* parent,
                          const std::vector<Object*>* externals) {
  LoadErrors errors;
  BuildState st{file, &errors, {}, {}, externals, 0};
  GameObject* go = nullptr;
  {
    LifecycleSuspend hold;
    go = BuildObject(st, doc, "", TargetScene(parent), parent);
    ResolveFixups(st);
  }
  for (auto& e : errors) Log::Error(e.ToString());
  if (go) Lifecycle::ActivateTree(go);
  return go;
}

// `ids` must hold this object, its components and all written descendants, because at() throws for
// a missing one.
void WriteObject(const GameObject* go, Json& out,
                 const std::unordered_map<const Object*, std::int64_t>& ids,
                 std::vector<Object*>& externals) {
  auto idOf = [&ids](const Object* o) -> std::int64_t {
    auto it = ids.find(o);
    return it == ids.end() ? -1 : it->second;
  };
  out["name"] = go->name();
  out["id"] = ids.at(go);
  out["active"] = go->activeSelf();
  out["tag"] = go->tag();
  out["layer"] = go->layer();
  Json& t = out["transform"];
  t = Json::object();
  {
    JsonWriter w(t, idOf, &externals);
    go->transform()->Visit(w);
  }
  // Type and id are set after Visit, so a field of the same name can't replace them.
  t["type"] = go->transform()->TypeName();
  t["id"] = ids.at(go->transform());
  Json& comps = out["components"];
  comps = Json::array();
  // Starts at 1 because the first component is the transform, already written above.
  for (std::size_t i = 1; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (c->IsDestroyPending()) continue;
    Json cj = Json::object();
    {
      JsonWriter w(cj, idOf, &externals);
      c->Visit(w);
    }
    cj["type"] = c->TypeName();
    cj["id"] = ids.at(c);
    cj["enabled"] = c->enabled();
    comps.push_back(std::move(cj));
  }
  Json& children = out["children"];
  children = Json::array();
  for (int i = 0; i < go->transform()->childCount(); ++i) {
    const GameObject* child = go->transform()->GetChild(i)->gameObject();
    if (child->IsDestroyPending()) continue;
    Json cj = Json::object();
    WriteObject(child, cj, ids, externals);
    children.push_back(std::move(cj));
  }
}
}  // namespace

GameObject* Instantiate(const Template* original, Transform* parent) {
  if (!original) return nullptr;
  Template* t = AssetDatabase::GetTemplate(original->name());  // reads it again if released
  // Falls back to the caller's template when the database has none by that name.
  const Template* use = t ? t : original;
  if (!use->document) return nullptr;
  return BuildDetached(*static_cast<const Json*>(use->document.get()), use->file, parent, nullptr);
}

GameObject* Instantiate(const Template* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
  GameObject* go = Instantiate(original, parent);
  if (go) {
    // Set after the tree is built and activated, replacing the placement the template gave the
    // root.
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
  }
  return go;
}

// Copies by writing the tree to JSON and building it again. References within the tree become ids,
// so they lead to the copied counterparts; references to outside objects go through `externals`
// and still lead to the same objects.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (IsGone(original)) return nullptr;
  std::unordered_map<const Object*, std::int64_t> ids;
  std::int64_t next = 1;
  original->ForEachInTree(true, [&](const GameObject& go) {
    // Numbers objects and components in one sequence: a root with two components takes 1, 2 and 3,
    // and the next object gets 4.
    ids[&go] = next++;
    for (auto& c : go.components()) ids[c.get()] = next++;
  });
  Json doc = Json::object();
  std::vector<Object*> externals;
  WriteObject(original, doc, ids, externals);
  // Only the root is renamed, "Enemy" to "Enemy(Clone)"; children keep their names.
  doc["name"] = original->name() + "(Clone)";
  return BuildDetached(doc, "copy of " + original->name(), parent, &externals);
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
  GameObject* go = Instantiate(original, parent);
  if (go) {
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
  }
  return go;
}

}  // namespace engine
