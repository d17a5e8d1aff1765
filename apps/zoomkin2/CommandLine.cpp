/*
 * Turns the program's arguments into the fields of CommandLine. Parse walks the list once from
 * left to right, stores each value as it goes, and stops at the first bad flag with a message;
 * after the walk it checks which flags may go together. An empty optional means success. On an
 * error the fields set so far keep their values, so the caller should use them only after success.
 * A repeated flag simply overwrites the earlier value.
 */
#include "apps/zoomkin2/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace zk {

namespace {
// The whole string must be the number: for "12abc" from_chars stops at the "a", so ptr is not end
// and the result is false, though out already holds 12. Empty text, a leading space or plus sign
// and a value too big for T fail as well.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the flag and moves the loop's own index onto it, so the next turn
    // starts behind the value. At the end of the list it returns false and leaves out alone.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      headless = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad flag later in the list still wins over the help text.
      help = true;
    } else if (a == "--frames") {
      // Negative counts are refused because -1 is the default that main reads as "not given"; 0 is
      // accepted.
      if (!value(v) || !ParseNumber(v, frames) || frames < 0) return "--frames needs a count";
    } else if (a == "--fixed-dt") {
      // Written as !(x > 0) so that "nan", which from_chars accepts, is refused too.
      if (!value(v) || !ParseNumber(v, fixedDt) || !(fixedDt > 0.0f) || fixedDt > 1.0f)
        return "--fixed-dt needs seconds between 0 and 1";
    } else if (a == "--seed") {
      // The seed is unsigned, so "-1" fails to parse.
      if (!value(v) || !ParseNumber(v, seed)) return "--seed needs a whole number";
    } else if (a == "--data-dir") {
      if (!value(dataDir) || dataDir.empty()) return "--data-dir needs a folder";
    } else if (a == "--assets") {
      if (!value(assetsDir) || assetsDir.empty()) return "--assets needs a folder";
    } else if (a == "--scene") {
      if (!value(scene) || scene.empty()) return "--scene needs a scene name";
    } else if (a == "--screenshot") {
      if (!value(screenshot) || screenshot.empty()) return "--screenshot needs a file name";
    } else if (a == "--demo") {
      // The demo's name is optional: "--demo race" or just "--demo".
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        demo = args[++i];
      } else {
        demo = std::string("boot");
      }
      // Runs for the default name too, and demo is set on both paths, so the dereference is valid.
      if (*demo != "boot" && *demo != "race" && *demo != "cup" && *demo != "journey")
        return "--demo is boot, race, cup or journey, not " + *demo;
    } else if (a == "--difficulty") {
      if (!value(difficulty) ||
          (difficulty != "Easy" && difficulty != "Medium" && difficulty != "Hard"))
        return "--difficulty is Easy, Medium or Hard";
    } else if (a == "--level") {
      if (!value(level) || level.empty()) return "--level needs a level name";
    } else if (a == "--analytics-log") {
      if (!value(analyticsLog) || analyticsLog.empty()) return "--analytics-log needs a file name";
    } else if (a == "--remote-settings") {
      if (!value(remoteSettings) || remoteSettings.empty())
        return "--remote-settings needs a file name";
    } else if (a == "--sound-out") {
      if (!value(soundOut) || soundOut.empty()) return "--sound-out needs a file name";
    } else if (a == "--window") {
      // A missing size and a size without an "x" both end up as npos. "1280x720" splits at 4 into
      // "1280" and "720"; "1280x720x2" fails because "720x2" is not a whole number.
      const auto x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), windowWidth) ||
          !ParseNumber(v.substr(x + 1), windowHeight) || windowWidth < 160 || windowHeight < 120 ||
          windowWidth > 7680 || windowHeight > 4320)
        return "--window needs WIDTHxHEIGHT, from 160x120 to 7680x4320";
    } else if (a == "--shot-every") {
      if (!value(v) || !ParseNumber(v, shotEvery) || !(shotEvery >= 0.1f) || shotEvery > 600.0f)
        return "--shot-every needs seconds from 0.1 to 600";
    } else if (a == "--language") {
      if (!value(language) || language.empty()) return "--language needs a language code";
    } else if (a == "--cup") {
      if (!value(cup) || cup.empty()) return "--cup needs a cup name";
    } else {
      return "unknown flag " + a;
    }
  }
  // Flags of the other demo would be ignored: say so rather than race something else.
  if (!cup.empty() && demo == "race") return "--cup goes with --demo cup, not --demo race";
  // An empty optional differs from any name, so --language without --demo is refused, while --cup
  // and --level pass without one.
  if (!language.empty() && demo != "journey") return "--language goes with --demo journey";
  if (!level.empty() && demo == "cup")
    return "--level goes with --demo race; a cup races its own levels";
  return std::nullopt;
}

std::string CommandLine::Usage() {
  return "usage: zoomkin2 [--headless] [--frames N] [--fixed-dt SECONDS] [--seed N]\n"
         "                [--data-dir DIR] [--assets DIR] [--demo [NAME]] [--scene NAME]\n         "
         "       [--screenshot FILE] [--analytics-log FILE] [--sound-out FILE]\n"
         "                [--window WIDTHxHEIGHT]\n"
         "                [--remote-settings FILE]\n"
         "  --demo race [--difficulty Easy|Medium|Hard] [--level NAME]  races with the autopilot\n"
         "  --demo cup [--cup NAME]  races a whole cup; both print results, the same for a seed\n"
         "  --demo journey [--language CODE]  a scripted new player (picking that language) walks "
         "the screens; one line per scene and action\n"
         "  --remote-settings FILE  these settings stand in for the remote settings service\n"
         "  --sound-out FILE  with a demo: the run's sound as a WAV, as a player would hear it\n"
         "  --shot-every SECONDS  race demos with --screenshot: a picture every so many race s\n";
}

std::string CommandLine::DefaultDataDir() {
  // A variable that is set but empty counts as unset. The last fallback is relative to the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/zoomkin2";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/zoomkin2";
  return "zoomkin2-data";
}

}  // namespace zk
