#include "journal/undo.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "journal/journal_format.h"
#include "journal/journal_v2.h"
#include "journal/journal_writer.h"
#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/in_place_write.h"
#include "platform/state_files.h"

namespace journal {
namespace {

struct Request {
  bool dryRun = false;
  std::string journal;  // empty: the newest
};

bool ParseArgs(const std::vector<std::string>& args, Request& request, std::string& error) {
  for (const std::string& arg : args) {
    if (arg == "--dry-run") {
      request.dryRun = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + ConsoleSafe(arg);
      return false;
    } else if (request.journal.empty()) {
      request.journal = arg;
    } else {
      error = "one journal at a time";
      return false;
    }
  }
  return true;
}

bool IsJournalName(const std::string& name) {
  const std::string prefix = "dexlon-", suffix = ".journal";
  return name.size() > prefix.size() + suffix.size() &&
         name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The journal last written to; among equals, the last by name.
std::string NewestJournal(const std::string& directory) {
  std::vector<platform::DirectoryFile> files = platform::ListDirectoryFiles(directory);
  const platform::DirectoryFile* newest = nullptr;
  for (const platform::DirectoryFile& file : files) {
    if (!IsJournalName(file.name)) continue;
    if (!newest || file.modifiedNs > newest->modifiedNs ||
        (file.modifiedNs == newest->modifiedNs && file.name > newest->name))
      newest = &file;
  }
  return newest ? directory + "/" + newest->name : "";
}

std::string Describe(const WriteRecord& w) {
  return "#" + std::to_string(w.sequence) + "  " + platform::LocalTimeText(w.time) + "  " +
         ConsoleSafe(w.path) + "  sector " + std::to_string(w.sector) + " (" +
         std::to_string(w.before.size()) + " bytes at offset " + std::to_string(w.offset) + ")";
}

// A target as taking back finds it, opened once for all its records.
struct Target {
  platform::FileHandle handle = platform::NoFile;
  platform::FileSignature signature;  // as it is now
  std::string refusal;                // why none of its records is touched, or empty
  // Why the target is open for reading only, or empty. A write the target
  // refused (a read-only image) was journalled all the same, as every write
  // is before it begins: its sector still holds the bytes before and needs
  // nothing; only a sector that would need restoring is refused.
  std::string writeRefusal;
};

Target OpenTarget(const WriteRecord& w, bool dryRun) {
  Target target;
  uint16_t code = platform::OpenSectorTarget(w.path, dryRun, target.handle);
  if (code == platform::dos::FileNotFound || code == platform::dos::PathNotFound) {
    target.refusal = "the target is gone (or is no file or block device now)";
    return target;
  }
  if (code != platform::dos::Ok) {
    const std::string why = "the target cannot be opened " +
                            std::string(dryRun ? "for reading" : "for writing") + " (DOS code " +
                            std::to_string(code) + ")";
    if (dryRun || platform::OpenSectorTarget(w.path, true, target.handle) != platform::dos::Ok) {
      target.refusal = why;
      return target;
    }
    target.writeRefusal = why;
  }
  if (!platform::SignatureOfHandle(target.handle, target.signature))
    target.refusal = "the target cannot be told apart from another file";
  return target;
}

// Why the file at a record's path is not the one its write went to, or
// empty. Asked of every record: the file at a path may have been replaced
// between two writes of one journal.
std::string IdentityRefusal(const platform::FileSignature& now, const WriteRecord& w) {
  const platform::FileSignature& then = w.signature;
  if (now.device != then.device || now.inode != then.inode)
    return "the target is another file now (its device and inode differ)";
  if (now.bornNs != 0 && then.bornNs != 0 && now.bornNs != then.bornNs)
    return "the target is another file now (made anew under the same inode)";
  // A device node keeps its inode when another device takes its place, and
  // a loop device keeps its number when another file is attached to it.
  if (then.deviceNumber != 0 && now.deviceNumber != then.deviceNumber)
    return "the device name stands for another device now";
  if (then.backingInode != 0 &&
      (now.backingDevice != then.backingDevice || now.backingInode != then.backingInode))
    return "the loop device shows another file now";
  return {};
}

enum class TakeBackResult { TakenBack, FailedAtWrite, Refused };

// Whether the sector of a short record holds, all of it, what was written
// there: its bytes in the target (512, or a file's short last sector) have
// the record's checksum.
bool SectorAsWritten(platform::FileHandle handle, const WriteRecord& w, int64_t size) {
  constexpr int64_t SectorBytes = 512;
  const int64_t start = w.sector * SectorBytes;
  int64_t count = SectorBytes;
  if (w.kind == TargetKind::File) count = std::min(SectorBytes, size - start);
  if (count <= 0) return false;
  std::vector<uint8_t> sector(static_cast<size_t>(count));
  uint32_t got = 0;
  return platform::DosReadAt(handle, start, sector.data(), static_cast<uint32_t>(count), got) ==
             platform::dos::Ok &&
         got == count && SectorSum(sector) == w.sectorSum;
}

// Appends the records of writes taken back to the journal they came from.
using RecordAppender = std::function<platform::WriteFault(const std::string& lines)>;

class Undoer {
 public:
  Undoer(RecordAppender append, bool dryRun, std::ostream& out, std::ostream& err)
      : append_(std::move(append)), dryRun_(dryRun), out_(out), err_(err) {}
  ~Undoer() {
    for (auto& [path, target] : targets_)
      if (target.handle != platform::NoFile) platform::DosClose(target.handle);
  }

  // TakenBack when the write is (or, in a dry run, would be) taken back, or
  // is being written back in the batch in hand (Finish tells of those that
  // failed at their flush); FailedAtWrite for a write that had failed and
  // left the sector as before.
  TakeBackResult TakeBack(const WriteRecord& w, bool failedAtWrite) {
    auto [it, fresh] = targets_.try_emplace(w.path);
    if (fresh) it->second = OpenTarget(w, dryRun_);
    const Target& target = it->second;
    if (!target.refusal.empty()) return Refuse(w, target.refusal);
    const std::string other = IdentityRefusal(target.signature, w);
    if (!other.empty()) return Refuse(w, other);
    platform::FileSignature now;
    if (!platform::SignatureOfHandle(target.handle, now) || now.size != w.signature.size)
      return Refuse(w, "the target's size changed (it was " + std::to_string(w.signature.size) +
                           " bytes, it is " + std::to_string(now.size) + ")");
    std::vector<uint8_t> present(w.before.size());
    uint32_t got = 0;
    if (platform::DosReadAt(target.handle, w.offset, present.data(),
                            static_cast<uint32_t>(present.size()), got) != platform::dos::Ok ||
        got != present.size())
      return Refuse(w, "the sector cannot be read");
    // A dry run changes nothing, so what a sector written twice would hold
    // after its newer write is taken back is remembered instead.
    auto restoredInThought = wouldHold_.find({w.path, w.offset});
    if (restoredInThought != wouldHold_.end()) present = restoredInThought->second;
    if (present == w.before) {
      if (failedAtWrite) {
        out_ << "nothing to take back (the write failed when it was made): " << Describe(w) << "\n";
        Record(w);
        return TakeBackResult::FailedAtWrite;
      }
      out_ << "already as before: " << Describe(w) << "\n";
      Record(w);
      return TakenBack(w);
    }
    // A write reported as failed may still have reached the medium (a flush
    // that failed): it is taken back like any other.
    if (present != w.after) return Refuse(w, "the sector changed since it was written");
    // A short record holds only its span: the rest of the sector must be
    // as written too (a dry run cannot tell for a sector it took back a
    // newer write of in thought).
    if (w.span && !thoughtSectors_.count({w.path, w.sector}) &&
        !SectorAsWritten(target.handle, w, now.size))
      return Refuse(w, "the sector changed since it was written");
    if (!target.writeRefusal.empty()) return Refuse(w, target.writeRefusal);
    if (dryRun_) {
      out_ << "would restore: " << Describe(w) << "\n";
      wouldHold_[{w.path, w.offset}] = w.before;
      thoughtSectors_.insert({w.path, w.sector});
      return TakenBack(w);
    }
    platform::WriteFault fault = platform::WriteInPlaceUnflushed(
        target.handle, w.offset, w.before.data(), static_cast<uint32_t>(w.before.size()));
    if (fault != platform::WriteFault::None)
      return Refuse(w, "the write failed (" + platform::WriteFaultText(fault) + ")");
    unflushed_.push_back({&w, target.handle});
    if (unflushed_.size() >= BatchWrites) notRestored_ += FlushBatch();
    return TakeBackResult::TakenBack;
  }

  // After the last TakeBack: the batch in hand flushed. Returns how many
  // of the writes TakeBack counted failed at a flush after all.
  size_t Finish() { return notRestored_ + FlushBatch(); }

  // The sectors the writes taken back were in.
  size_t SectorsTakenBack() const { return sectors_.size(); }

  // Why the last write refused was not taken back.
  const std::string& LastRefusal() const { return lastRefusal_; }

 private:
  TakeBackResult TakenBack(const WriteRecord& w) {
    sectors_.insert({w.path, w.sector});
    return TakeBackResult::TakenBack;
  }

  TakeBackResult Refuse(const WriteRecord& w, const std::string& why) {
    lastRefusal_ = why;
    out_ << "NOT restored: " << Describe(w) << ": " << why << "\n";
    return TakeBackResult::Refused;
  }

  // The restores are written a batch at a time and flushed once per target
  // and batch; a sector counts as restored, and is said to be, only when
  // its target's flush succeeded.
  size_t FlushBatch() {
    std::map<platform::FileHandle, platform::WriteFault> flushed;
    for (const Unflushed& u : unflushed_)
      if (!flushed.count(u.handle)) flushed[u.handle] = platform::FlushInPlace(u.handle);
    size_t failed = 0;
    for (const Unflushed& u : unflushed_) {
      const platform::WriteFault fault = flushed[u.handle];
      if (fault != platform::WriteFault::None) {
        Refuse(*u.write, "the write failed (" + platform::WriteFaultText(fault) + ")");
        ++failed;
        continue;
      }
      out_ << "restored: " << Describe(*u.write) << "\n";
      Record(*u.write);
      TakenBack(*u.write);
    }
    unflushed_.clear();
    AppendRecorded();
    return failed;
  }

  // The journal learns that the write is taken back, so a later run does
  // not try again: a record each, appended with the batch's. Without them a
  // later run still finds the sectors as before and leaves them, so a
  // journal that cannot be written only warns.
  void Record(const WriteRecord& w) {
    if (dryRun_ || journalUnwritable_) return;
    recorded_ += UndoneLine({w.sequence, platform::UnixTimeNow()});
  }

  void AppendRecorded() {
    if (recorded_.empty() || journalUnwritable_) return;
    platform::WriteFault fault = append_(recorded_);
    recorded_.clear();
    if (fault != platform::WriteFault::None) {
      journalUnwritable_ = true;
      err_ << "dexlon: the journal cannot record what was taken back ("
           << platform::WriteFaultText(fault)
           << "); a later --undo finds those sectors as before and leaves them\n";
    }
  }

  RecordAppender append_;
  bool dryRun_;
  std::ostream& out_;
  std::ostream& err_;
  std::map<std::string, Target> targets_;
  std::map<std::pair<std::string, int64_t>, std::vector<uint8_t>> wouldHold_;
  std::set<std::pair<std::string, int64_t>> thoughtSectors_;
  std::set<std::pair<std::string, int64_t>> sectors_;
  bool journalUnwritable_ = false;
  // Restores written and not yet flushed, and undo records not yet appended.
  struct Unflushed {
    const WriteRecord* write;
    platform::FileHandle handle;
  };
  static constexpr size_t BatchWrites = 512;
  std::vector<Unflushed> unflushed_;
  size_t notRestored_ = 0;
  std::string recorded_;
  std::string lastRefusal_;
};

}  // namespace

bool ReadJournal(platform::FileHandle handle, JournalContents& contents, std::string& error) {
  JournalParser parser;
  std::vector<char> chunk(65536);
  std::string line;
  int64_t offset = 0;
  for (;;) {
    uint32_t got = 0;
    uint16_t code =
        platform::DosReadAt(handle, offset, chunk.data(), static_cast<uint32_t>(chunk.size()), got);
    if (code != platform::dos::Ok && code != platform::dos::ShortRead) {
      error = "it cannot be read (DOS code " + std::to_string(code) + ")";
      return false;
    }
    if (got == 0) break;
    offset += got;
    for (uint32_t i = 0; i < got; ++i) {
      if (chunk[i] != '\n') {
        line += chunk[i];
        if (line.size() <= JournalParser::MaxLineBytes) continue;
        return parser.Line(line, error);  // refused as too long
      }
      if (!parser.Line(line, error)) return false;
      line.clear();
    }
  }
  if (!line.empty()) {
    error = "line " + std::to_string(parser.LineNumber() + 1) +
            " is cut short: the journal ends inside a record";
    return false;
  }
  if (!parser.Finish(error)) return false;
  contents = std::move(parser.Contents());
  return true;
}

namespace {

std::ostream* waitingStream = nullptr;

void SayWaiting() {
  if (waitingStream)
    *waitingStream << "dexlon: another --undo is working on this journal; waiting for it to end"
                      " (Ctrl-C stops)\n";
}

std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ConsoleSafe(const std::string& name) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string safe;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const bool c1 = byte == 0xC2 && i + 1 < name.size() &&
                    static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || byte == '\\' || c1) {
      size_t n = c1 ? 2 : 1;
      for (size_t k = 0; k < n; ++k) {
        const auto b = static_cast<unsigned char>(name[i + k]);
        safe += "\\x";
        safe += Digits[b >> 4];
        safe += Digits[b & 0x0F];
      }
      i += n - 1;
    } else {
      safe += name[i];
    }
  }
  return safe;
}

int RunUndo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request request;
  std::string error;
  if (!ParseArgs(args, request, error)) {
    err << "dexlon: " << error << "\nUsage: dexlon --undo [--dry-run] [JOURNAL]\n";
    return UndoImpossible;
  }
  std::string path = request.journal.empty() ? "" : platform::AbsoluteName(request.journal);
  if (path.empty()) {
    std::string directory = JournalDirectory();
    path = directory.empty() ? "" : NewestJournal(directory);
    if (path.empty()) {
      err << "dexlon: no journal in "
          << (directory.empty() ? "(no home directory)" : ConsoleSafe(directory))
          << "; name one: dexlon --undo JOURNAL\n";
      return UndoImpossible;
    }
  }
  platform::FileHandle journal = platform::NoFile;
  platform::WriteFault fault = platform::OpenJournalFile(path, request.dryRun, journal);
  if (fault != platform::WriteFault::None) {
    err << "dexlon: the journal " << ConsoleSafe(path)
        << (fault == platform::WriteFault::PathNotFound ? " is no journal (not a regular file)"
                                                        : " cannot be read")
        << "; nothing was restored\n";
    return UndoImpossible;
  }
  struct Closer {
    platform::FileHandle handle;
    ~Closer() { platform::DosClose(handle); }
  } closer{journal};
  const std::string untrusted = platform::UntrustedJournalReason(journal, path);
  if (!untrusted.empty()) {
    err << "dexlon: the journal " << ConsoleSafe(path) << " is not trusted: " << untrusted
        << "; nothing was restored\n";
    return UndoImpossible;
  }
  // Two runs at once would both take the same writes back and both record
  // it; the second waits, then reads what the first recorded.
  waitingStream = &err;
  const bool locked = platform::LockJournal(journal, !request.dryRun, SayWaiting);
  waitingStream = nullptr;
  if (!locked) {
    err << "dexlon: the journal " << ConsoleSafe(path)
        << " cannot be locked against another --undo; nothing was restored\n";
    return UndoImpossible;
  }
  JournalContents contents;
  if (!ReadJournal(journal, contents, error)) {
    // The error may quote the file's own bytes.
    err << "dexlon: the journal " << ConsoleSafe(path) << " cannot be used: " << ConsoleSafe(error)
        << "; nothing was restored\n";
    return UndoImpossible;
  }
  std::set<uint64_t> undone, failed;
  for (const UndoneRecord& u : contents.undone) undone.insert(u.sequence);
  for (const FailedRecord& f : contents.failed) failed.insert(f.sequence);
  std::vector<const WriteRecord*> pending;
  for (auto it = contents.writes.rbegin(); it != contents.writes.rend(); ++it)
    if (!undone.count(it->sequence)) pending.push_back(&*it);

  out << "Journal: " << ConsoleSafe(path) << "\n";
  if (pending.empty()) {
    out << "Nothing to take back: every write in it was taken back already.\n";
    return UndoComplete;
  }
  out << (request.dryRun ? "Would take back " : "Taking back ")
      << Counted(pending.size(), "write", "writes") << ", newest first"
      << (request.dryRun ? " (a dry run: nothing is changed):\n" : ":\n");

  Undoer undoer(
      [journal](const std::string& lines) { return platform::AppendDurably(journal, lines); },
      request.dryRun, out, err);
  size_t takenBack = 0, failedAtWrite = 0;
  for (const WriteRecord* w : pending) {
    switch (undoer.TakeBack(*w, failed.count(w->sequence) > 0)) {
      case TakeBackResult::TakenBack:
        ++takenBack;
        break;
      case TakeBackResult::FailedAtWrite:
        ++failedAtWrite;
        break;
      case TakeBackResult::Refused:
        break;
    }
  }
  takenBack -= undoer.Finish();
  const size_t due = pending.size() - failedAtWrite;
  out << (request.dryRun ? "Would take back " : "Took back ") << takenBack << " of "
      << Counted(due, "write", "writes") << ", into "
      << Counted(undoer.SectorsTakenBack(), "sector", "sectors") << ".\n";
  if (failedAtWrite > 0)
    out << Counted(failedAtWrite, "write", "writes")
        << " had failed when made and left nothing to take back.\n";
  return takenBack == due ? UndoComplete : UndoIncomplete;
}

TakeBackOutcome TakeBackInTheRun(const WriteRecord& w, bool failedAtWrite) {
  std::ostringstream out, err;
  Undoer undoer(AppendTakenBack, false, out, err);
  const TakeBackResult result = undoer.TakeBack(w, failedAtWrite);
  const size_t failedAtFlush = undoer.Finish();
  using Kind = TakeBackOutcome::Kind;
  if (result == TakeBackResult::FailedAtWrite)
    return {Kind::NothingToTakeBack, "the write had failed when it was made"};
  if (result == TakeBackResult::Refused || failedAtFlush > 0)
    return {Kind::Refused, undoer.LastRefusal()};
  if (!err.str().empty()) return {Kind::Restored, "the journal cannot record it"};
  return {Kind::Restored, ""};
}

}  // namespace journal
