/*
 * Feeds arbitrary bytes to the save reader and checks that its results agree with each other. It
 * returns the first broken rule as text, or an empty string when all hold; rejected input also
 * passes, once its report is consistent.
 */
#include "game/core/SaveFuzz.h"

#include <string_view>

#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"

namespace zk {

std::string FuzzSaveReader(const std::uint8_t* data, std::size_t size) {
  // The fixed clock keeps the time from varying between runs, so a failing input can be replayed.
  const SaveStore store([] { return std::int64_t{1700000000}; });
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SaveLoadResult first = store.ReadSave(bytes);
  const bool hasRecord = first.record.has_value();
  const bool yieldsRecord = first.report.outcome == SaveOutcome::Loaded ||
                            first.report.outcome == SaveOutcome::Migrated ||
                            first.report.outcome == SaveOutcome::Repaired;
  if (hasRecord != yieldsRecord) return "outcome and record disagree";
  if (first.report.LoadsAsItIs() != (hasRecord && first.report.problems.empty()))
    return "a record that loads as it is has problems";
  if (!hasRecord) return "";
  if (!first.record->IsComplete()) return "the record yielded is not complete";

  const std::string text = SaveJson::Write(*first.record);
  const SaveLoadResult second = store.ReadSave(text);
  // Problems are checked before the outcome so that the message can quote the first one.
  if (!second.report.problems.empty())
    return "the written record reads back with problems: " + second.report.problems[0].ToString();
  if (second.report.outcome != SaveOutcome::Loaded) return "the written record does not load";
  if (!(second.record == first.record)) return "the written record reads back different";
  if (SaveJson::Write(*second.record) != text) return "writing twice gives different bytes";
  return "";
}

}  // namespace zk
