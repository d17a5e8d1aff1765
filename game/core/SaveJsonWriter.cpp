// The save file writer. Deliberately free of any JSON library: it is small, exact about
// the format (member order, indentation, float text) and faster than a generic serialiser.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/core/SaveJson.h"

namespace zk {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence starting at s[i] (RFC 3629), 0 when it is not valid.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  // The ranges shut out the forms that RFC 3629 forbids: lead bytes C0 and C1 and second bytes
  // below A0 after E0 or below 90 after F0 (overlong), above 9F after ED (surrogates), and above
  // 8F after F4 or lead bytes from F5 on (beyond U+10FFFF).
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto at = [&](std::size_t k) -> unsigned {
    // Past the end this yields 0, which is no continuation byte, so a sequence cut off by the end
    // of the string counts as invalid without a separate length test.
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
  };
  auto cont = [](unsigned b) { return (b & 0xC0u) == 0x80u; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(at(1)) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned b1 = at(1);
    const bool ok1 = b0 == 0xE0   ? (b1 >= 0xA0 && b1 <= 0xBF)
                     : b0 == 0xED ? (b1 >= 0x80 && b1 <= 0x9F)
                                  : cont(b1);
    return ok1 && cont(at(2)) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned b1 = at(1);
    const bool ok1 = b0 == 0xF0   ? (b1 >= 0x90 && b1 <= 0xBF)
                     : b0 == 0xF4 ? (b1 >= 0x80 && b1 <= 0x8F)
                                  : cont(b1);
    return ok1 && cont(at(2)) && cont(at(3)) ? 4 : 0;
  }
  return 0;
}

// Alternates between copying a plain run in one go and handling the single character or sequence
// that stopped it. The input may contain zero bytes, since the length comes from the view.
void AppendQuoted(std::string& out, std::string_view s) {
  out.push_back('"');
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Fast path: a run of printable ASCII that needs no escape (all of a Base64 paint job).
    std::size_t j = i;
    while (j < n) {
      const auto c = static_cast<unsigned char>(s[j]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++j;
    }
    out.append(s.data() + i, j - i);
    i = j;
    if (i >= n) break;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t len = Utf8SequenceLength(s, i);
      // Just one byte is replaced before trying again at the next. The surrogate ED A0 80
      // therefore becomes three U+FFFD, while valid text right after a bad byte is kept.
      if (len == 0) {
        out.append("\xEF\xBF\xBD");  // U+FFFD for a byte that is not valid UTF-8
        ++i;
      } else {
        out.append(s.data() + i, len);
        i += len;
      }
      continue;
    }
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default: {
        const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(esc, 6);
      }
    }
    ++i;
  }
  out.push_back('"');
}

// Emits JSON piece by piece and takes care of commas, line breaks and indentation. It does not
// check the sequence of calls: Key and Element need an open container, one value must follow each
// of them, and every Begin needs its End.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // Starts a member of the current object; its value follows.
  void Key(std::string_view name) {
    NextItem();
    AppendQuoted(out_, name);
    out_.append(": ");
  }
  // Starts an element of the current array; its value follows.
  void Element() { NextItem(); }

  void Int(std::int64_t v) {
    // A 64-bit integer needs at most 20 characters with its sign, so to_chars can't run out of
    // room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
  }
  void Bool(bool v) { out_.append(v ? "true" : "false"); }
  void Float(float v) { SaveJson::AppendFloat(out_, v); }
  void String(std::string_view v) { AppendQuoted(out_, v); }

  // Member helpers.
  void IntMember(std::string_view name, std::int64_t v) {
    Key(name);
    Int(v);
  }
  void BoolMember(std::string_view name, bool v) {
    Key(name);
    Bool(v);
  }
  void FloatMember(std::string_view name, float v) {
    Key(name);
    Float(v);
  }
  void StringMember(std::string_view name, const std::optional<std::string>& v) {
    if (!v) return;  // null: left out
    Key(name);
    String(*v);
  }
  void StringListValue(const std::vector<std::string>& list) {
    BeginArray();
    for (const auto& s : list) {
      Element();
      String(s);
    }
    EndArray();
  }
  // Writes "[]" for an empty list, while the optional overload below leaves the member out when
  // there is no list. The reader reports the two cases differently.
  void StringListMember(std::string_view name, const std::vector<std::string>& list) {
    Key(name);
    StringListValue(list);
  }
  void StringListMember(std::string_view name,
                        const std::optional<std::vector<std::string>>& list) {
    if (!list) return;
    StringListMember(name, *list);
  }

 private:
  // Adds a level that is still empty. Nothing else is written yet, so that Close can produce "{}"
  // or "[]" on one line.
  void Open(char c) {
    out_.push_back(c);
    empty_.push_back(true);
  }
  void Close(char c) {
    const bool wasEmpty = empty_.back();
    // Popped before Indent, which takes its width from the number of open containers; the closing
    // bracket thus lines up with the line that opened it.
    empty_.pop_back();
    if (!wasEmpty) {
      out_.push_back('\n');
      Indent();
    }
    out_.push_back(c);
  }
  // The comma is written before the next item, not after the last one, so no trailing comma can
  // appear. Two elements 1 and 2 at the top give "[", a line with "  1,", a line with "  2", then
  // "]".
  void NextItem() {
    if (!empty_.back()) out_.push_back(',');
    empty_.back() = false;
    out_.push_back('\n');
    Indent();
  }
  void Indent() { out_.append(2 * empty_.size(), ' '); }

  std::string& out_;
  std::vector<bool> empty_;  // per open container: nothing written in it yet
};

void WritePartSave(Writer& w, const PartSave& p) {
  w.BeginObject();
  w.IntMember("slot", p.slot);
  w.StringMember("id", p.id);
  w.EndObject();
}

// The order of the calls is the order in the file. `parts` is not optional, so it appears as "[]"
// when empty.
void WriteVehicleDNA(Writer& w, const VehicleDNA& v) {
  w.BeginObject();
  w.IntMember("saveSlotPosition", v.saveSlotPosition);
  w.StringMember("teamId", v.teamId);
  w.StringMember("bodyId", v.bodyId);
  w.StringMember("wheelFrontId", v.wheelFrontId);
  w.StringMember("wheelBackId", v.wheelBackId);
  w.Key("parts");
  w.BeginArray();
  for (const auto& p : v.parts) {
    w.Element();
    WritePartSave(w, p);
  }
  w.EndArray();
  w.StringMember("helmetId", v.helmetId);
  w.StringMember("skinB64", v.skinB64);
  // Computed from the vehicle at the time of writing. ReadVehicleDNA does not look at it.
  w.BoolMember("IsValid", v.IsValid());
  w.EndObject();
}

void WriteUnlocks(Writer& w, const Unlocks& u) {
  w.BeginObject();
  w.StringListMember("unlockedSingleRaceLevels", u.unlockedSingleRaceLevels);
  w.StringListMember("unlockedCups", u.unlockedCups);
  w.EndObject();
}

void WriteInventory(Writer& w, const InventoryDNA& inv) {
  w.BeginObject();
  w.StringListMember("ownedBodies", inv.ownedBodies);
  w.StringListMember("ownedWheels", inv.ownedWheels);
  w.StringListMember("ownedStickers", inv.ownedStickers);
  w.StringListMember("ownedHelmets", inv.ownedHelmets);
  w.StringListMember("ownedParts", inv.ownedParts);
  w.IntMember("ownedSlots", inv.ownedSlots);
  w.EndObject();
}

void WriteSeasonalEvents(Writer& w, const SeasonalEvents& s) {
  w.BeginObject();
  w.StringListMember("viewedEventKeys", s.viewedEventKeys);
  w.EndObject();
}

void WriteLevelStats(Writer& w, const LevelStats& s) {
  w.BeginObject();
  w.IntMember("numPlays", s.numPlays);
  w.IntMember("numFinishes", s.numFinishes);
  w.IntMember("starCount", s.starCount);
  w.IntMember("highestPosition", s.highestPosition);
  w.FloatMember("fastestTime", s.fastestTime);
  w.IntMember("coinsCollected", s.coinsCollected);
  w.EndObject();
}

void WriteCupStats(Writer& w, const CupStats& s) {
  w.BeginObject();
  w.IntMember("numPlays", s.numPlays);
  w.IntMember("numWins", s.numWins);
  w.EndObject();
}

// Writes the entries in the map's own order, which is the order RecordReader::Map restores, so
// reading and writing again keeps the sequence. `writeValue` must write exactly one value.
template <class T, class F>
void WriteMap(Writer& w, const OrderedMap<T>& map, F&& writeValue) {
  w.BeginObject();
  for (const auto& [key, value] : map) {
    w.Key(key);
    writeValue(w, value);
  }
  w.EndObject();
}

void WriteVehicleStats(Writer& w, const VehicleStats& s) {
  w.BeginObject();
  w.Key("cupStats");
  WriteMap(w, s.cupStats, WriteCupStats);
  w.BoolMember("hasChanged", s.hasChanged);
  w.EndObject();
}

// The three maps are not optional here, so an empty one is written as "{}".
void WriteStats(Writer& w, const Stats& s) {
  w.BeginObject();
  w.Key("levelStats");
  WriteMap(w, s.levelStats, WriteLevelStats);
  w.Key("cupStats");
  WriteMap(w, s.cupStats, WriteCupStats);
  w.Key("vehicleStats");
  WriteMap(w, s.vehicleStats, WriteVehicleStats);
  w.EndObject();
}

}  // namespace

void SaveJson::AppendFloat(std::string& out, float value) {
  // to_chars would write "inf" or "nan", which would make the file invalid JSON.
  if (!std::isfinite(value)) {
    out.append("0.0");
    return;
  }
  // Shortest round-trip digits, in exponent form: "[-]d[.ddd]e±XX".
  char buf[48];
  // The scientific form puts digits and exponent in known places, and to_chars ignores the locale,
  // so the decimal sign is always a point.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t ePos = sci.find('e');
  const bool negative = sci.front() == '-';
  // The shortest text that restores a float has at most 9 significant digits, so 16 is enough.
  char digits[16];
  std::size_t nDigits = 0;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (sci[i] != '.') digits[nDigits++] = sci[i];
  int exp10 = 0;
  // from_chars takes a '-' but not a '+', so a plus sign is stepped over.
  std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                  exp10);
  // Outside the plain range the scientific text is already the wanted form, as in "1e+21" or
  // "1.5e-08".
  if (exp10 < -7 || exp10 >= 21) {
    out.append(sci);
    return;
  }
  if (negative) out.push_back('-');
  const int n = static_cast<int>(nDigits);
  if (exp10 >= 0) {
    const int intDigits = exp10 + 1;
    // 12.34 has digits 1234 and exponent 1, so two digits go before the point and "34" after it.
    // 1500 is 1.5e+03: digits 15, four places to fill, so zeros are padded to "1500", and ".0"
    // follows.
    for (int i = 0; i < intDigits; ++i) out.push_back(i < n ? digits[i] : '0');
    out.push_back('.');
    if (n > intDigits)
      out.append(digits + intDigits, static_cast<std::size_t>(n - intDigits));
    else
      out.push_back('0');
  } else {
    out.append("0.");
    // 0.00123 is 1.23e-03: after "0." come two zeros and then the digits 123. With exponent -1
    // there are no zeros, so 0.1 gives "0.1".
    out.append(static_cast<std::size_t>(-exp10 - 1), '0');
    out.append(digits, nDigits);
  }
}

std::string SaveJson::FormatFloat(float value) {
  std::string s;
  AppendFloat(s, value);
  return s;
}

// Appends to `out` without clearing it, and indentation starts at zero whatever stands before. The
// sequence below fixes the member order of the file.
void SaveJson::AppendTo(std::string& out, const GameSave4& g) {
  Writer w(out);
  w.BeginObject();
  w.IntMember("saveVersion", g.saveVersion);
  w.StringMember("selectedLanguage", g.selectedLanguage);
  w.BoolMember("hasAgreedToTerms", g.hasAgreedToTerms);
  w.IntMember("selectedVehiclePosition", g.selectedVehiclePosition);
  w.IntMember("coinCount", g.coinCount);
  w.IntMember("lastLaunchTimestamp", g.lastLaunchTimestamp);
  // An empty optional leaves the member out, which ReadGameSave4 later reports as Missing; an
  // engaged but empty list is written as "[]" and reads back without a problem.
  if (g.vehicles) {
    w.Key("vehicles");
    w.BeginArray();
    for (const auto& v : *g.vehicles) {
      w.Element();
      WriteVehicleDNA(w, v);
    }
    w.EndArray();
  }
  if (g.unlocks) {
    w.Key("unlocks");
    WriteUnlocks(w, *g.unlocks);
  }
  if (g.inventory) {
    w.Key("inventory");
    WriteInventory(w, *g.inventory);
  }
  if (g.seasonalEvents) {
    w.Key("seasonalEvents");
    WriteSeasonalEvents(w, *g.seasonalEvents);
  }
  if (g.stats) {
    w.Key("stats");
    WriteStats(w, *g.stats);
  }
  // The flags appear just when they are true. Reading a file without them leaves the fields at
  // their defaults and reports nothing.
  if (g.isMusicMuted) w.BoolMember("isMusicMuted", true);
  if (g.isSoundMuted) w.BoolMember("isSoundMuted", true);
  w.EndObject();
}

std::string SaveJson::Write(const GameSave4& record) {
  std::string out;
  // A guess that saves most reallocations, as the paint jobs usually dominate: one vehicle with a
  // skin of 20000 characters reserves 4096 + 512 + 20000 = 24608 bytes. A guess that is too low
  // just makes the string grow.
  std::size_t estimate = 4096;
  if (record.vehicles)
    for (const auto& v : *record.vehicles) estimate += 512 + (v.skinB64 ? v.skinB64->size() : 0);
  out.reserve(estimate);
  AppendTo(out, record);
  return out;
}

}  // namespace zk
