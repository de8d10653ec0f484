#include "journal/journal_writer.h"

#include <set>

#include "journal/journal_v2.h"
#include "journal/undo.h"
#include "platform/claimed_files.h"
#include "platform/dos_errors.h"
#include "platform/file_identity.h"
#include "platform/state_files.h"
#include "platform/system.h"
#include "platform/upper_case.h"

namespace journal {

JournalState Journal;

namespace {

// A later run of the same second and process id cannot be: the suffix is
// for a clock set back.
constexpr int MaxNameTries = 100;

std::string JournalName(int64_t started, int pid, int attempt) {
  std::string name = "dexlon-" + platform::UtcStampText(started) + "-" + std::to_string(pid);
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name + ".journal";
}

platform::WriteFault MakeJournal() {
  if (Journal.Directory.empty()) return platform::WriteFault::PathNotFound;
  platform::WriteFault fault = platform::MakeDirectoryPath(Journal.Directory);
  if (fault != platform::WriteFault::None) return fault;
  JournalHeader header;
  header.started = platform::UnixTimeNow();
  header.pid = platform::ProcessId();
  for (int attempt = 0; attempt < MaxNameTries; ++attempt) {
    std::string path =
        Journal.Directory + "/" + JournalName(header.started, platform::ProcessId(), attempt);
    platform::FileHandle file = platform::NoFile;
    bool exists = false;
    fault = platform::CreateNewFile(path, file, exists);
    if (exists) continue;
    if (fault != platform::WriteFault::None) return fault;
    fault = platform::AppendDurably(file, HeaderLine(header));
    if (fault != platform::WriteFault::None) {
      platform::DosClose(file);
      return fault;
    }
    platform::SyncDirectory(Journal.Directory);
    Journal.File = file;
    Journal.Path = path;
    platform::ClaimFile(platform::FileRole::Journal, platform::IdentityOfHandle(file));
    Journal.Size = static_cast<int64_t>(HeaderLine(header).size());
    Journal.LastTargetLine.clear();
    return platform::WriteFault::None;
  }
  return platform::WriteFault::DeviceError;
}

}  // namespace

bool JournalTurnedOff() {
  std::optional<std::string> setting = platform::GetEnvironment("DEXLON_JOURNAL");
  return setting && platform::UpperCased(*setting) == "OFF";
}

namespace {

std::string DefaultDirectory() {
  // A relative XDG_STATE_HOME is not meant to be used.
  std::optional<std::string> state = platform::GetEnvironment("XDG_STATE_HOME");
  if (state && !state->empty() && (*state)[0] == '/') return *state + "/dexlon";
  std::string home = platform::HomeDirectory();
  if (home.empty()) return {};
  return platform::AbsoluteName(home) + "/.local/state/dexlon";
}

}  // namespace

std::string JournalDirectoryBySettings() {
  if (JournalTurnedOff()) return {};
  std::optional<std::string> setting = platform::GetEnvironment("DEXLON_JOURNAL");
  if (setting && !setting->empty()) return platform::AbsoluteName(*setting);
  return DefaultDirectory();
}

std::string JournalDirectory() {
  return JournalTurnedOff() ? DefaultDirectory() : JournalDirectoryBySettings();
}

void ChooseJournalDirectory() {
  Journal.Off = JournalTurnedOff();
  Journal.Directory = JournalDirectoryBySettings();
  Journal.Chosen = true;
}

namespace {

// The journal is still the file this run made, as long as it left it: not
// removed, not replaced by rename, not cut or written by another program.
// A record appended to a journal nobody can find again would announce a
// write that can never be taken back.
bool JournalAsLeft() {
  int64_t size = -1;
  return platform::NameStillNames(Journal.Path, Journal.File) &&
         platform::DosFileSize(Journal.File, size) == platform::dos::Ok && size == Journal.Size;
}

platform::WriteFault Append(const std::string& line) {
  platform::WriteFault fault = platform::AppendDurably(Journal.File, line);
  if (fault == platform::WriteFault::None) Journal.Size += static_cast<int64_t>(line.size());
  return fault;
}

platform::WriteFault Record(std::vector<WriteRecord> records, bool spans) {
  if (!Journal.Chosen) ChooseJournalDirectory();
  if (Journal.Off || records.empty()) return platform::WriteFault::None;
  Journal.LastWrite = 0;
  if (Journal.File != platform::NoFile && !JournalAsLeft()) {
    // This write is refused; the next one starts a new journal.
    platform::DosClose(Journal.File);
    platform::ReleaseFile(platform::FileRole::Journal);
    Journal.File = platform::NoFile;
    Journal.Path.clear();
    return platform::WriteFault::ChangedByOthers;
  }
  if (Journal.File == platform::NoFile) {
    platform::WriteFault fault = MakeJournal();
    if (fault != platform::WriteFault::None) return fault;
  }
  const int64_t now = platform::UnixTimeNow();
  std::string lines, lastTarget = Journal.LastTargetLine;
  uint64_t sequence = Journal.NextSequence;
  for (WriteRecord& record : records) {
    record.sequence = sequence++;
    record.time = now;
    if (!spans) {
      lines += WriteLine(record);
      continue;
    }
    KeepChangedSpan(record);
    std::string target = TargetLine(record);
    if (target != lastTarget) lines += lastTarget = std::move(target);
    lines += ChangeLine(record);
  }
  platform::WriteFault fault = Append(lines);
  if (fault == platform::WriteFault::None) {
    Journal.NextSequence = sequence;
    Journal.LastTargetLine = std::move(lastTarget);
    // A single write's failure is marked by RecordFailure; a batch's
    // sectors that were not written are found as before by --undo.
    if (!spans) Journal.LastWrite = sequence - 1;
  }
  return fault;
}

}  // namespace

platform::WriteFault RecordWrite(WriteRecord record) {
  return Record({std::move(record)}, false);
}

platform::WriteFault RecordWrites(std::vector<WriteRecord> records) {
  return Record(std::move(records), true);
}

void RecordFailure() {
  if (Journal.File == platform::NoFile || Journal.LastWrite == 0 || !JournalAsLeft()) return;
  // Without it --undo finds the sector as before and says so: nothing is
  // lost when this record cannot be written.
  Append(FailedLine({Journal.LastWrite, platform::UnixTimeNow()}));
  Journal.LastWrite = 0;
}

platform::WriteFault AppendTakenBack(const std::string& lines) {
  if (Journal.File == platform::NoFile || !JournalAsLeft())
    return platform::WriteFault::ChangedByOthers;
  return Append(lines);
}

bool NewestWriteToTakeBack(WriteRecord& write, bool& failed, bool& found, std::string& error) {
  found = false;
  if (Journal.File == platform::NoFile) return true;
  if (!JournalAsLeft()) {
    error = "another program removed or changed this run's journal";
    return false;
  }
  // The run appends through a descriptor that cannot read: the journal is
  // read through one of its own, which must be the same file.
  platform::FileHandle reader = platform::NoFile;
  if (platform::OpenJournalFile(Journal.Path, true, reader) != platform::WriteFault::None) {
    error = "this run's journal cannot be read";
    return false;
  }
  JournalContents contents;
  const bool same = platform::SameFile(platform::IdentityOfHandle(reader),
                                       platform::IdentityOfHandle(Journal.File));
  const bool read = same && ReadJournal(reader, contents, error);
  platform::DosClose(reader);
  if (!same) error = "another program replaced this run's journal";
  if (!read) return false;
  std::set<uint64_t> undone, failedWrites;
  for (const UndoneRecord& u : contents.undone) undone.insert(u.sequence);
  for (const FailedRecord& f : contents.failed) failedWrites.insert(f.sequence);
  for (auto it = contents.writes.rbegin(); it != contents.writes.rend(); ++it) {
    if (undone.count(it->sequence)) continue;
    write = *it;
    failed = failedWrites.count(it->sequence) > 0;
    found = true;
    return true;
  }
  return true;
}

void ResetJournal() {
  platform::ReleaseFile(platform::FileRole::Journal);
  if (Journal.File != platform::NoFile) platform::DosClose(Journal.File);
  Journal = {};
}

}  // namespace journal
