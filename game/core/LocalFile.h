#pragma once

#include <string>

#include "engine/serial/FieldVisitor.h"

namespace zk {

// One file that ships in the app package and is copied into the private files folder: `path` is
// a folder relative to both roots ("" for the root itself), `filename` the file's name.
struct LocalFile {
  std::string path;
  std::string filename;

  void Visit(engine::FieldVisitor& v) {
    engine::Field(v, "path", path);
    engine::Field(v, "filename", filename);
  }
};

}  // namespace zk
