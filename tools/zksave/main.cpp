// zksave — inspect and migrate "gameSave.json" files with the game's own save code.
//
//   zksave check FILE              prints the save version and every problem found (not JSON,
//                                  wrong types, missing members); exit 0 when the game would load
//                                  the file as it is, 1 otherwise.
//   zksave migrate [--now S] FILE  prints the version-4 record that the save store's LoadSave
//                                  yields for the file (the migration chain alone), exactly as
//                                  the game writes "gameSave.json"; exit 1 with a message on
//                                  stderr when it yields none. --now sets the Unix time that a
//                                  version-1 player who had not agreed to the terms is stamped
//                                  with (default: the current time).
//
// Neither command writes anything: no copy of a damaged file is kept.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "game/core/FileIO.h"
#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"

namespace {

int Usage() {
  std::cerr << "usage: zksave check FILE\n"
               "       zksave migrate [--now UNIX_SECONDS] FILE\n";
  return 2;
}

// Reads the file and runs the load logic on it, as LoadSave does, without keeping any copy.
zk::SaveLoadResult Load(const zk::SaveStore& store, const std::string& file) {
  zk::SaveLoadResult result;
  const zk::FileIO::ReadResult read = zk::FileIO::ReadFile(file);
  if (read.status == zk::FileIO::ReadStatus::NotFound) {
    result.report.outcome = zk::SaveOutcome::NoFile;
    return result;
  }
  if (read.status == zk::FileIO::ReadStatus::Error) {
    result.report.outcome = zk::SaveOutcome::NewPlayerUnreadable;
    result.report.problems.push_back(zk::SaveProblem{zk::SaveProblem::Kind::NotJson, "",
                                                     "the file can't be read: " + read.error});
    return result;
  }
  return store.ReadSave(read.bytes);
}

std::string VersionText(const zk::SaveReport& r) {
  if (r.outcome == zk::SaveOutcome::NoFile) return "none (no such file)";
  if (r.saveVersion == -1) return "none (no record could be read)";
  if (r.saveVersion == 0) return "none (no \"saveVersion\" member)";
  return std::to_string(r.saveVersion);
}

std::string ResultText(const zk::SaveReport& r) {
  using zk::SaveOutcome;
  switch (r.outcome) {
    case SaveOutcome::NoFile:
      return "no such file: the game would start a new player";
    case SaveOutcome::Loaded:
      return "loads as it is";
    case SaveOutcome::Migrated:
      return "loads as it is, migrated from version " + std::to_string(r.saveVersion) + " to 4";
    case SaveOutcome::Repaired:
      return "damaged: the game would keep a copy and load what can be read";
    case SaveOutcome::NewPlayerNoVersion:
      return "no save version: the game would start a new player";
    case SaveOutcome::NewPlayerNewerVersion:
      return "version " + std::to_string(r.saveVersion) +
             " is newer than 4: the game would keep a copy and start a new player";
    case SaveOutcome::NewPlayerUnreadable:
      return "unreadable: the game would keep a copy and start a new player";
  }
  return "?";
}

int Check(const std::string& file) {
  const zk::SaveStore store;
  const zk::SaveLoadResult result = Load(store, file);
  const zk::SaveReport& r = result.report;
  std::cout << "file: " << file << "\n";
  std::cout << "saveVersion: " << VersionText(r) << "\n";
  for (const auto& p : r.problems) std::cout << "problem: " << p.ToString() << "\n";
  std::cout << "problems: " << r.problems.size() << "\n";
  std::cout << "result: " << ResultText(r) << "\n";
  return r.LoadsAsItIs() ? 0 : 1;
}

int Migrate(const std::string& file, std::int64_t now, bool haveNow) {
  const zk::SaveStore store = haveNow ? zk::SaveStore([now] { return now; }) : zk::SaveStore();
  const zk::SaveLoadResult result = Load(store, file);
  if (!result.record) {
    std::cerr << "zksave: " << file << ": no version-4 record: " << ResultText(result.report)
              << "\n";
    for (const auto& p : result.report.problems) std::cerr << "zksave: " << p.ToString() << "\n";
    return 1;
  }
  for (const auto& p : result.report.problems)
    std::cerr << "zksave: warning: " << p.ToString() << " (recovered)\n";
  const std::string text = zk::SaveJson::Write(*result.record);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "check") {
      if (argc != 3) return Usage();
      return Check(argv[2]);
    }
    if (command == "migrate") {
      std::int64_t now = 0;
      bool haveNow = false;
      int i = 2;
      if (i < argc && std::string_view(argv[i]) == "--now") {
        if (i + 1 >= argc) return Usage();
        const std::string_view s = argv[i + 1];
        const auto r = std::from_chars(s.data(), s.data() + s.size(), now);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return Usage();
        haveNow = true;
        i += 2;
      }
      if (argc != i + 1) return Usage();
      return Migrate(argv[i], now, haveNow);
    }
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "zksave: " << e.what() << "\n";
    return 1;
  }
}
