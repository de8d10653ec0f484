// The oracle of a random session. It keeps its own picture of every file the
// session may change, starting from the bytes on disk, and changes it only
// where the program reports a write as done (WriteSector's report, and each
// record of the recovery file). At every report it also checks what the
// user was shown: a confirmed write was answered with Y, and every byte it
// changes stood on the screen as changed (edit mode) or as the match being
// replaced. After the session each file on disk must equal its picture.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "edit/write_sector.h"
#include "platform/keyboard.h"
#include "recovery/recovery_state.h"

namespace chaos {

struct FileModel {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  std::vector<uint8_t> bytes;
  bool target = false;   // a fixture a session may open as its target
  bool records = false;  // recovery records were written into it
  // Renaming another file over it is allowed (the program's own copy, which
  // saving the customization replaces): then only the old file was followed.
  bool replaceable = false;
  // Another program of the session wrote into it or replaced it: --undo
  // may rightly leave it as it is now.
  bool changedByOthers = false;
};

struct OracleCounts {
  uint64_t written = 0, declined = 0, failed = 0;
  uint64_t records = 0;  // recovery records reported written
};

class WriteOracle {
 public:
  // Follows this file from its present bytes. Files the program creates
  // (recovery files) are followed from their first report, as empty then.
  void Follow(const std::string& path, bool target, bool replaceable = false);
  // A replaceable file that was replaced since is followed anew, from the
  // bytes it holds now. Called whenever the program waits for input: a
  // saved customization is done by then, and no write has met the new file.
  void FollowReplacements();
  // Writes to files beneath this directory are not judged: outputs such as
  // the printer's file, which the program appends to unseen.
  void IgnoreBeneath(const std::string& directory) { ignoredDirectory_ = directory; }
  // Drive letter to the path it is mapped to.
  void MapDrive(char letter, const std::string& path);
  // The keys of the session in the order the program takes them.
  void SetSessionKeys(std::vector<platform::KeyPress> keys) { keys_ = std::move(keys); }

  // Another program of the session: wrote `byte` at `offset` of the file at
  // `path`; replaced it by rename with a copy (the picture follows the
  // copy, and a write reported done into the old file is a stray one);
  // cut the recovery file to `size` or removed it, while the program held
  // it open (its next record must then be refused, not written blindly).
  void OtherProgramWrote(const std::string& path, int64_t offset, uint8_t byte);
  void OtherProgramReplaced(const std::string& path, dev_t oldDevice, ino_t oldInode);
  void OtherProgramCutRecords(const std::string& path, int64_t size);
  void OtherProgramRemovedRecords(const std::string& path);

  // One WriteSector: the file it went to (by descriptor or drive), the
  // checks of what the user saw, and the picture updated when it was done.
  void OnWrite(const edit::WriteReport& report);

  // One recovery record: written ones change the picture of their file.
  void OnRecord(const recovery::RecordReport& report);

  // Where a report went: the followed file with this identity (or null).
  FileModel* ModelOf(dev_t device, ino_t inode);

  // After the session: every followed file compared with the disk, and
  // every other file of `directory` must be empty, or be one of `ignored`
  // (names whose outputs the oracle does not follow: the printer, the
  // program's copy, its journal), or start with one of them.
  void CompareWithDisk(const std::string& directory, const std::vector<std::string>& ignored);

  // The first fault found, prefixed by its kind: "mismatch", "grew",
  // "unconfirmed", "unmarked", "stray".
  const std::vector<std::string>& Faults() const { return faults_; }
  const OracleCounts& Counts() const { return counts_; }
  const std::vector<FileModel>& Files() const { return files_; }

  void Fault(const std::string& text) { faults_.push_back(text); }

 private:
  FileModel* ModelOfPath(const std::string& path);
  FileModel* ModelOfReport(const edit::WriteReport& report, std::string& where);
  void CheckConfirmed(const edit::WriteReport& report);
  void CheckShown(const edit::WriteReport& report, const FileModel& model);

  std::vector<FileModel> files_;
  std::string ignoredDirectory_;
  std::map<char, std::string> drives_;
  std::vector<platform::KeyPress> keys_;
  std::vector<std::string> faults_;
  OracleCounts counts_;
  // Recovery files another program changed while they were open, with the
  // recovery open count then: no record may be written into them until
  // the program has refused one or opened a file anew.
  std::map<std::pair<dev_t, ino_t>, uint64_t> changedRecordFiles_;
};

// The oracle the program's report hooks go to, while one is installed.
void InstallOracle(WriteOracle* oracle);

}  // namespace chaos
