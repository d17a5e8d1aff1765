// Renders a contact sheet of every sprite and every character pose of the game's data:
//   contactsheet [out.png] [--columns N] [--only TEXT]
// --only keeps the cells whose label contains TEXT (a close look at one team, say).
// Exits non-zero when the data has errors or something on the sheet does not resolve.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tools/contactsheet/ContactSheet.h"

int main(int argc, char** argv) {
  std::string out = "contactsheet.png";
  int columns = 14;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--columns" && i + 1 < argc) {
      columns = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::printf("usage: contactsheet [out.png] [--columns N] [--only TEXT]\n");
      return 0;
    } else {
      out = arg;
    }
  }

  // A first run finds out how tall the sheet is; the second draws it at that size.
  engine::ApplicationOptions options;
  options.headless = true;
  options.assetsDir = ZK_ASSETS_DIR;
  options.generatedDir = ZK_GENERATED_DIR;
  options.frameTime = 0.02f;
  bool dataOk = engine::Application::Init(options);
  const auto size = contactsheet::MeasureSheet(contactsheet::CollectSections(only), columns);
  engine::Application::Shutdown();

  options.windowWidth = size.width;
  options.windowHeight = size.height;
  options.screenshotPath = out;
  dataOk = engine::Application::Init(options) && dataOk;
  constexpr int kFrames = 10;
  std::vector<std::string> problems;
  contactsheet::BuildSheet(contactsheet::CollectSections(only), columns,
                           kFrames * options.frameTime, problems);
  for (int i = 0; i < kFrames; ++i) engine::Application::Step();
  engine::Application::Shutdown();

  for (const auto& p : problems)
    std::fprintf(stderr, "contactsheet: does not resolve: %s\n", p.c_str());
  std::printf("contactsheet: %dx%d written to %s\n", size.width, size.height, out.c_str());
  return (!dataOk || engine::Log::errorCount() > 0 || !problems.empty()) ? 1 : 0;
}
