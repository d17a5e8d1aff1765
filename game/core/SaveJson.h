#pragma once

#include <string>
#include <string_view>

#include "game/core/GameSave4.h"
#include "game/core/SaveFileContent.h"

namespace zk {

// The writer and reader of "gameSave.json". Pure functions on bytes: no file work.
//
// Writing: one JSON object, UTF-8 without byte-order mark, two spaces per level, a line break
// after every member, ": " between name and value, members in the order, null
// (empty-optional) members left out, empty lists "[]" and empty records "{}", no line break after
// the closing brace. Strings escape '"', '\\' and control characters; bytes that are not valid
// UTF-8 are written as U+FFFD so that the file always reads back. Floats: see AppendFloat.
//
// Reading: any JSON text (a UTF-8 byte-order mark is skipped). Members are matched exactly, then
// ignoring ASCII letter case (an exact match wins; among several inexact ones the last wins, as
// does the last of duplicate names); unknown members are ignored; a null member reads as absent.
// A value of the wrong type (int: a JSON integer in 32-bit range; long: 64-bit; float: any finite
// number in single-precision range; bool; string; list: array; record and map: object) is left
// at its default and reported; null or wrongly typed list entries and map values are dropped and
// reported. Text that is not valid JSON is read as far as it goes: containers left open are
// closed, a member cut short is dropped (a number that runs up to the end of a truncated file
// too), and the syntax error is reported, so a truncated file keeps everything before the cut.
class SaveJson {
 public:
  // The text of "gameSave.json" for `record`.
  static std::string Write(const GameSave4& record);
  // Appends the same text to `out`.
  static void AppendTo(std::string& out, const GameSave4& record);

  // Shortest decimal text that reads back as the same single-precision value, as writes
  // a float: plain notation for 1e-7 <= |v| < 1e21 with ".0" appended to an integral value
  // ("0.0", "12.0", "-0.0", "0.1", "12.34"), exponent notation outside that range ("1e+21",
  // "1.5e-08"). Infinity and NaN (which JSON can't hold) are written as "0.0".
  static void AppendFloat(std::string& out, float value);
  static std::string FormatFloat(float value);

  // Reads a save file's bytes: the version probe, then the record of that version, with every
  // problem found. Never throws except std::bad_alloc.
  static SaveFileContent Read(std::string_view bytes);

  // Nesting deeper than this is not built (it can only be an unknown member or a wrong type).
  static constexpr int kMaxDepth = 64;
};

}  // namespace zk
