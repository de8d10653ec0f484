/*
 * Keeps a model in memory of the bytes each followed file should hold, and updates it from the
 * write and record reports the program sends. Each report is checked as it arrives: against the
 * last key taken, the colours on the screen, and the file's size. Files are followed, drives
 * mapped and keys set before the oracle is installed; the comparison with the disk comes after the
 * program has ended. Changes made by another program are announced separately, so that the model
 * expects them. Files are matched by device and inode, so a drive and a path to the same file
 * share one model.
 */
#include "tests/chaos/write_oracle.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "config/colour_scheme.h"
#include "platform/headless/headless_host.h"
#include "sectors/sector_source.h"
#include "tests/support/fixtures.h"

namespace chaos {
namespace {

// The observers are plain functions with no context argument, so they find their oracle here. One
// oracle at a time can be installed in a process, and it is not owned.
WriteOracle* Installed = nullptr;

void ObserveWrite(const edit::WriteReport& report) {
  if (Installed) Installed->OnWrite(report);
}

void ObserveRecord(const recovery::RecordReport& report) {
  if (Installed) Installed->OnRecord(report);
}

// On Linux the link under /proc/self/fd names the open file; when it cannot be read, the text is
// "descriptor 7" or the like.
std::string PathOfDescriptor(int fd) {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  return ec ? "descriptor " + std::to_string(fd) : path.string();
}

std::string Hex2(unsigned v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", v & 0xFF);
  return buffer;
}

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

bool IsYes(platform::KeyPress key) {
  return key.ascii == 'y' || key.ascii == 'Y';
}

}  // namespace

// Null uninstalls: both observers are cleared, so an oracle about to go out of scope gets no more
// reports.
void InstallOracle(WriteOracle* oracle) {
  Installed = oracle;
  edit::WriteState.Observer = oracle ? ObserveWrite : nullptr;
  recovery::Recovery.Observer = oracle ? ObserveRecord : nullptr;
}

// The bytes are read now and become the baseline, so this must come before the program's first
// write to the file. A path that cannot be examined is not followed, without a fault.
void WriteOracle::Follow(const std::string& path, bool target, bool replaceable) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return;
  FileModel m;
  m.path = path;
  m.device = st.st_dev;
  m.inode = st.st_ino;
  m.bytes = testing_support::ReadBytes(path);
  m.target = target;
  m.replaceable = replaceable;
  files_.push_back(std::move(m));
}

// Paths are collected first because Follow appends to files_, which would invalidate the loop over
// it. The old model stays beside the new one; its inode no longer matches the path, which
// CompareWithDisk accepts for replaceable files.
void WriteOracle::FollowReplacements() {
  std::vector<std::string> replaced;
  for (const FileModel& m : files_) {
    if (!m.replaceable) continue;
    struct stat st {};
    if (stat(m.path.c_str(), &st) == 0 && !ModelOf(st.st_dev, st.st_ino))
      replaced.push_back(m.path);
  }
  for (const std::string& path : replaced) Follow(path, false, true);
}

void WriteOracle::MapDrive(char letter, const std::string& path) {
  drives_[letter] = path;
}

// The pointer goes into files_, so it holds only until a model is added or erased.
FileModel* WriteOracle::ModelOf(dev_t device, ino_t inode) {
  for (FileModel& m : files_)
    if (m.device == device && m.inode == inode) return &m;
  return nullptr;
}

FileModel* WriteOracle::ModelOfPath(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return nullptr;
  return ModelOf(st.st_dev, st.st_ino);
}

// `where` is filled even when no model is found, since the caller quotes it in the fault. Drive 0
// is A:, looked up through its mapped path; a file is identified by its open descriptor, which
// stays with the opened file even if the path now names another.
FileModel* WriteOracle::ModelOfReport(const edit::WriteReport& report, std::string& where) {
  if (report.diskMode) {
    char letter = static_cast<char>('A' + report.driveNumber);
    where = std::string("drive ") + letter + ":";
    auto it = drives_.find(letter);
    if (it == drives_.end()) return nullptr;
    where += " (" + it->second + ")";
    return ModelOfPath(it->second);
  }
  where = "the file " + sectors::TargetNameAsGiven;
  struct stat st {};
  if (fstat(sectors::TargetFile, &st) != 0) return nullptr;
  return ModelOf(st.st_dev, st.st_ino);
}

void WriteOracle::OtherProgramWrote(const std::string& path, int64_t offset, uint8_t byte) {
  FileModel* model = ModelOfPath(path);
  // A change outside the modelled bytes is ignored, so the model never grows here.
  if (!model || offset < 0 || static_cast<size_t>(offset) >= model->bytes.size()) return;
  model->bytes[static_cast<size_t>(offset)] = byte;
  model->changedByOthers = true;
}

// Called after the rename, with the identity read before it. The bytes are kept because the
// replacement is a copy of the old file. From then on the old inode has no model, so a write
// through a descriptor still open on it is not credited to this file.
void WriteOracle::OtherProgramReplaced(const std::string& path, dev_t oldDevice, ino_t oldInode) {
  FileModel* model = ModelOf(oldDevice, oldInode);
  struct stat st {};
  if (!model || stat(path.c_str(), &st) != 0) return;
  model->device = st.st_dev;
  model->inode = st.st_ino;
  model->changedByOthers = true;
}

void WriteOracle::OtherProgramCutRecords(const std::string& path, int64_t size) {
  FileModel* model = ModelOfPath(path);
  if (!model) return;
  model->bytes.resize(static_cast<size_t>(size));
  // OpenCount records which opening of the recovery file was current, so OnRecord can tell whether
  // the program has reopened it since.
  changedRecordFiles_[{model->device, model->inode}] = recovery::Recovery.OpenCount;
}

// Must run before the file is unlinked, since its identity is read through the path. The model is
// dropped so that CompareWithDisk does not look for a file that is meant to be gone.
void WriteOracle::OtherProgramRemovedRecords(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return;
  changedRecordFiles_[{st.st_dev, st.st_ino}] = recovery::Recovery.OpenCount;
  std::erase_if(files_,
                [&](const FileModel& m) { return m.device == st.st_dev && m.inode == st.st_ino; });
}

void WriteOracle::CheckConfirmed(const edit::WriteReport& report) {
  const uint64_t taken = platform::KeysTaken();
  // KeysTaken is a count, so the last key is at taken - 1. Zero, or more keys than the session
  // has, leaves the answer unknown: a write is then a fault, while a decline passes.
  const bool known = taken > 0 && taken <= keys_.size();
  // Over another program's bytes, the last answer is the W that chose it.
  const bool yes = known && (report.overOthers ? (keys_[taken - 1].ascii | 0x20) == 'w'
                                               : IsYes(keys_[taken - 1]));
  const std::string sector = " of sector " + std::to_string(report.sector);
  if (report.outcome == edit::WriteOutcome::Written && !yes)
    Fault("unconfirmed: the write" + sector + " was made, but the last key the program took" +
          (known ? " (key " + std::to_string(taken) + ") was no Y" : " is not known"));
  if (report.outcome == edit::WriteOutcome::Declined && yes)
    Fault("unconfirmed: the write" + sector + " was answered with Y (key " + std::to_string(taken) +
          ") but declined");
}

// Needs the model as it was before this write, and a range already checked against its size;
// OnWrite sees to both. One fault per write is enough, so it stops at the first unmarked byte.
void WriteOracle::CheckShown(const edit::WriteReport& report, const FileModel& model) {
  const uint8_t changed = config::RoleAttr(config::RoleChanged);
  const uint8_t found = config::RoleAttr(config::RoleFound);
  const uint8_t cursor = config::RoleAttr(config::RoleEditCursor);
  for (uint32_t o = 0; o < report.count && o < 512; ++o) {
    const uint8_t before = model.bytes[static_cast<size_t>(report.position) + o];
    if (report.bytes[o] == before) continue;
    // The screen shows 24 bytes a row, two columns each: offset 50 is at row 3 + 2 = 5, column 7 +
    // 2 * 2 = 11.
    const int row = 3 + static_cast<int>(o / 24);
    const int col = 7 + 2 * static_cast<int>(o % 24);
    const uint8_t shown = platform::HeadlessHost::Attr(row, col);
    if (shown == changed || shown == found || shown == cursor) continue;
    // Bytes another program wrote, written over after the question that
    // said so: the user chose that knowingly.
    if (report.overOthers) continue;
    Fault("unmarked: the write of sector " + std::to_string(report.sector) + " changes offset " +
          std::to_string(o) + " from " + Hex2(before) + " to " + Hex2(report.bytes[o]) +
          ", which the screen showed in attribute " + Hex2(shown) + ", not as changed (" +
          Hex2(changed) + ") or found (" + Hex2(found) + ")");
    return;
  }
}

// The order matters: confirmation is judged for declined writes too, but only a finished write
// goes on to the model, and its bytes are copied in last. A failed write leaves the model alone,
// so bytes it did put on disk show up in CompareWithDisk.
void WriteOracle::OnWrite(const edit::WriteReport& report) {
  switch (report.outcome) {
    case edit::WriteOutcome::Written:
      ++counts_.written;
      break;
    case edit::WriteOutcome::Declined:
    case edit::WriteOutcome::Discarded:
      ++counts_.declined;
      break;
    case edit::WriteOutcome::Failed:
      ++counts_.failed;
      break;
  }
  if (report.confirmationDue && report.outcome != edit::WriteOutcome::Failed)
    CheckConfirmed(report);
  if (report.outcome != edit::WriteOutcome::Written) return;
  std::string where;
  FileModel* model = ModelOfReport(report, where);
  // A target in the ignored directory has no model by intent. The added slash keeps a sibling
  // whose name merely starts the same from matching.
  if (!model && !ignoredDirectory_.empty() &&
      PathOfDescriptor(sectors::TargetFile).rfind(ignoredDirectory_ + "/", 0) == 0)
    return;
  if (!model) {
    Fault("stray: a write of sector " + std::to_string(report.sector) + " to " + where +
          " was reported done; no fixture of the session is there");
    return;
  }
  const uint64_t end = static_cast<uint64_t>(report.position) + report.count;
  // A write must stay within the file: 512 bytes at 3584 end at 4096, which is too far for a file
  // of 3917 bytes. Returning here also keeps CheckShown and the copy inside the model.
  if (report.position < 0 || end > model->bytes.size()) {
    Fault("grew: the write of sector " + std::to_string(report.sector) + " to " + where +
          " ends at byte " + std::to_string(end) + ", past the end of its " +
          std::to_string(model->bytes.size()) + " bytes");
    return;
  }
  // A global replacement's batch shows its sectors as they are replaced,
  // not as each is written.
  if (!report.unattended) CheckShown(report, *model);
  std::copy(report.bytes, report.bytes + report.count,
            model->bytes.begin() + static_cast<std::ptrdiff_t>(report.position));
}

void WriteOracle::OnRecord(const recovery::RecordReport& report) {
  struct stat st {};
  const bool open = fstat(report.file, &st) == 0;
  if (open) {
    auto changed = changedRecordFiles_.find({st.st_dev, st.st_ino});
    // The note about a cut or removed file is used up by the first report on it, written or not.
    // Writing is a fault only if the program has not reopened the file since the change.
    if (changed != changedRecordFiles_.end()) {
      const bool sameOpening = changed->second == recovery::Recovery.OpenCount;
      changedRecordFiles_.erase(changed);
      if (report.written && sameOpening) {
        Fault("blind: record " + std::to_string(report.record) +
              " was written into a recovery file another program had cut or removed");
        return;
      }
    }
  }
  if (!report.written) return;
  ++counts_.records;
  if (!open) {
    Fault("stray: record " + std::to_string(report.record) +
          " was reported written to a file that is not open");
    return;
  }
  FileModel* model = ModelOf(st.st_dev, st.st_ino);
  if (!model) {
    // A file the program made: it started empty.
    FileModel m;
    m.path = PathOfDescriptor(report.file);
    m.device = st.st_dev;
    m.inode = st.st_ino;
    // Adding a model can move the others, so the pointer is taken from the vector afterwards.
    files_.push_back(std::move(m));
    model = &files_.back();
  }
  // UndoFault reads this flag: a file that took records is not expected to return to its first
  // bytes.
  model->records = true;
  const size_t at = static_cast<size_t>(report.offset);
  // A record past the end leaves a gap of zeros, as a file written beyond its end reads back.
  if (model->bytes.size() < at + recovery::RecordSize)
    model->bytes.resize(at + recovery::RecordSize, 0);
  std::copy(report.bytes, report.bytes + recovery::RecordSize,
            model->bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Works in two passes: each model against its file, then the directory for files without a model.
// It adds faults and goes on, so one bad file does not hide another.
void WriteOracle::CompareWithDisk(const std::string& directory,
                                  const std::vector<std::string>& ignored) {
  for (const FileModel& m : files_) {
    struct stat st {};
    const bool same =
        stat(m.path.c_str(), &st) == 0 && st.st_dev == m.device && st.st_ino == m.inode;
    // A replaced file that may be replaced is judged through the model of its new inode, if
    // FollowReplacements added one.
    if (!same && m.replaceable) continue;
    if (!same) {
      Fault("mismatch: " + BaseName(m.path) + " is no longer the file it was");
      continue;
    }
    std::vector<uint8_t> disk = testing_support::ReadBytes(m.path);
    // Equal lengths are settled first, so the loop below can index both buffers.
    if (disk.size() != m.bytes.size()) {
      Fault("mismatch: " + BaseName(m.path) + " is " + std::to_string(disk.size()) +
            " bytes long; the reported writes leave it " + std::to_string(m.bytes.size()));
      continue;
    }
    // `first` equal to the size means no difference yet. A first difference at byte 3600 is
    // reported as sector 7, offset 16.
    size_t first = disk.size(), count = 0;
    for (size_t i = 0; i < disk.size(); ++i) {
      if (disk[i] == m.bytes[i]) continue;
      if (first == disk.size()) first = i;
      ++count;
    }
    if (count > 0)
      Fault("mismatch: " + BaseName(m.path) + " differs from what the reported writes make in " +
            std::to_string(count) + " bytes, the first at byte " + std::to_string(first) +
            " (sector " + std::to_string(first / 512) + ", offset " + std::to_string(first % 512) +
            "): " + Hex2(disk[first]) + " on disk, " + Hex2(m.bytes[first]) + " reported");
  }
  std::error_code ec;
  // Only regular files directly in the directory are looked at, not those in its subdirectories.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    bool skip = ModelOfPath(entry.path().string()) != nullptr;
    // The ignored names are prefixes: "dexlon" also covers any longer name that begins with it.
    for (const std::string& prefix : ignored) skip = skip || name.rfind(prefix, 0) == 0;
    if (skip) continue;
    const auto size = entry.file_size(ec);
    // An empty file is no fault: it holds no bytes that would need a report.
    if (!ec && size > 0)
      Fault("stray: " + name + " holds " + std::to_string(size) +
            " bytes that no reported write put there");
  }
}

}  // namespace chaos
