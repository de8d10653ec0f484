#include "tests/chaos/undo_check.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "journal/journal_writer.h"
#include "journal/undo.h"
#include "tests/support/fixtures.h"

namespace chaos {

std::string UndoFault(const World& world, const WriteOracle& oracle) {
  std::error_code ec;
  std::string journalFile;
  for (const auto& entry : std::filesystem::directory_iterator(world.journal, ec))
    if (entry.path().extension() == ".journal") journalFile = entry.path().string();
  if (journalFile.empty()) return "";
  journal::ResetJournal();  // closes this run's journal, as the program's end does
  std::ostringstream out, err;
  const int code = journal::RunUndo({journalFile}, out, err);
  // A recovery record written into a target, or a saved customization that
  // replaced the program's copy, changes what the undo then leaves alone,
  // rightly: only then may it end incomplete.
  bool changedOtherwise = false;
  for (const FileModel& m : oracle.Files()) {
    struct stat st {};
    const bool replaced = stat(m.path.c_str(), &st) != 0 || st.st_ino != m.inode;
    changedOtherwise =
        changedOtherwise || m.records || m.changedByOthers || (m.replaceable && replaced);
  }
  if (code != journal::UndoComplete && !(code == journal::UndoIncomplete && changedOtherwise))
    return "undo: --undo ended with code " + std::to_string(code) + ": " + out.str() + err.str();
  for (const FileModel& m : oracle.Files()) {
    // Records are no sector writes to take back; another program's bytes
    // stay (and a file it replaced holds its writes no longer).
    if (!m.target || m.records || m.changedByOthers) continue;
    const std::string name = std::filesystem::path(m.path).filename().string();
    if (testing_support::ReadBytes(m.path) != testing_support::ReadBytes(world.masters.at(name)))
      return "undo: after --undo, " + name + " does not hold the bytes it started with";
  }
  return "";
}

}  // namespace chaos
