// Every write is journalled and can be taken back: edits written by the
// whole program on real files and on an mkfs.fat image mapped as a drive,
// then dexlon --undo, and the targets compared byte for byte.
#include "journal/undo.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <sstream>

#include "config/config_block.h"
#include "edit/write_sector.h"
#include "journal/journal_format.h"
#include "journal/journal_writer.h"
#include "platform/dos_errors.h"
#include "platform/state_files.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessHost;
using testing_support::Poke;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

struct UndoRun {
  int code;
  std::string out, err;
};

class Undo : public testing_support::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();  // first: the reset keeps journals in the build tree
    journalSetting.emplace("DEXLON_JOURNAL", journals);
  }
  void TearDown() override {
    journalSetting.reset();
    EditorTest::TearDown();
  }

  std::string journals = dir / "journals";
  std::optional<ScopedEnv> journalSetting;

  // One run of the program: the keys, then quitting.
  void Edit(const std::string& target, const std::string& keys) {
    testing_support::ResetProgramState();
    HeadlessHost h;
    h.Keys(keys).Pause(5).Check([] { EXPECT_EQ(testing_support::Cells(2, 64, 6), " Read "); });
    h.Keys("Esc y");
    testing_support::RunProgram(h, {target});
    EXPECT_TRUE(h.ScriptDone()) << keys;
  }

  UndoRun RunUndo(const std::vector<std::string>& args = {}) {
    std::ostringstream out, err;
    int code = journal::RunUndo(args, out, err);
    return {code, out.str(), err.str()};
  }

  std::vector<std::string> Journals() {
    std::vector<std::string> names;
    if (fs::exists(journals))
      for (const auto& entry : fs::directory_iterator(journals)) names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    return names;
  }

  journal::JournalContents Parsed(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
    journal::JournalContents contents;
    std::string error;
    EXPECT_TRUE(journal::ParseJournal(bytes, contents, error)) << error;
    return contents;
  }
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Undo, EditsInSeveralSectorsAreTakenBackNewestFirst) {
  std::string file = PatternFile("thousand.bin", 1000);
  const std::vector<uint8_t> original = ReadBytes(file);
  Edit(file, "F3 1 1 F4 y PgDn F3 End 2 2 F4 y F3 Tab x F4 y");
  ASSERT_NE(ReadBytes(file), original);
  ASSERT_EQ(Journals().size(), 1u);
  journal::JournalContents contents = Parsed(Journals()[0]);
  ASSERT_EQ(contents.writes.size(), 3u);
  EXPECT_EQ(contents.writes[1].before.size(), 488u);  // the short last sector
  EXPECT_EQ(contents.writes[1].path, fs::canonical(file).string());

  UndoRun run = RunUndo();
  EXPECT_EQ(run.code, journal::UndoComplete) << run.out << run.err;
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_TRUE(Has(run.out, "Taking back 3 writes, newest first:")) << run.out;
  size_t third = run.out.find("restored: #3"), second = run.out.find("restored: #2"),
         first = run.out.find("restored: #1");
  EXPECT_TRUE(third < second && second < first) << run.out;
  EXPECT_TRUE(Has(run.out, "sector 1 (488 bytes at offset 512)")) << run.out;
  // Three writes into two sectors, counted as what they are.
  EXPECT_TRUE(Has(run.out, "Took back 3 of 3 writes, into 2 sectors.")) << run.out;

  // The journal knows: a second run finds nothing left.
  UndoRun again = RunUndo();
  EXPECT_EQ(again.code, journal::UndoComplete);
  EXPECT_TRUE(Has(again.out, "Nothing to take back")) << again.out;
  EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(Undo, ADrivesSectorsAreTakenBackFromItsImage) {
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 1440);
  const std::vector<uint8_t> original = ReadBytes(image);
  {
    ScopedEnv drive("DEXLON_DRIVE_A", image);
    Edit("A:", "F3 Right Right Right Right Right Right 4 4 F4 y PgDn PgDn F3 0 0 F4 y");
  }
  ASSERT_NE(ReadBytes(image), original);
  journal::JournalContents contents = Parsed(Journals().at(0));
  ASSERT_EQ(contents.writes.size(), 2u);
  EXPECT_EQ(contents.writes[0].kind, journal::TargetKind::Drive);
  EXPECT_EQ(contents.writes[0].before.size(), 512u);
  // The drive letter's setting is gone: the journal names the image itself.
  UndoRun run = RunUndo();
  EXPECT_EQ(run.code, journal::UndoComplete) << run.out << run.err;
  EXPECT_EQ(ReadBytes(image), original);
}

// The journal's bytes before are the target's, read just before the write:
// here another program changed the sector while it was being edited (and
// the user, asked, chose to write over it).
TEST_F(Undo, TheRecordHoldsWhatTheTargetHeldNotWhatTheScreenShowed) {
  std::string file = PatternFile("shared.bin", 1024);
  testing_support::ResetProgramState();
  HeadlessHost h;
  h.Keys("F3 1 1").Check([&] { Poke(file, 100, 0xEE); }).Keys("F4 y w Esc y");
  testing_support::RunProgram(h, {file});
  journal::WriteRecord w = Parsed(Journals().at(0)).writes.at(0);
  EXPECT_EQ(w.before[100], 0xEE);
  EXPECT_EQ(w.before[0], testing_support::PatternByte(0));
  EXPECT_EQ(w.after[0], 0x11);
  EXPECT_EQ(w.after[100], testing_support::PatternByte(100));  // the screen's byte
}

TEST_F(Undo, ASectorChangedSinceIsReportedAndLeftWhileTheOthersAreRestored) {
  std::string file = PatternFile("three.bin", 3 * 512);
  const std::vector<uint8_t> original = ReadBytes(file);
  Edit(file, "F3 A A F4 y PgDn F3 B B F4 y PgDn F3 C C F4 y");
  Poke(file, 512 + 7, 0x99);  // another program writes into sector 1
  UndoRun run = RunUndo();
  EXPECT_EQ(run.code, journal::UndoIncomplete);
  EXPECT_TRUE(Has(run.out, "NOT restored: #2")) << run.out;
  EXPECT_TRUE(Has(run.out, "the sector changed since it was written")) << run.out;
  EXPECT_TRUE(Has(run.out, "Took back 2 of 3 writes, into 2 sectors.")) << run.out;
  std::vector<uint8_t> expected = original;
  expected[512] = 0xBB;
  expected[512 + 7] = 0x99;
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(Undo, ATargetReplacedOrGoneIsRefused) {
  for (bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "replaced" : "gone");
    fs::remove_all(journals);
    std::string file = PatternFile("victim.bin", 1024);
    Edit(file, "F3 5 5 F4 y");
    std::vector<uint8_t> now = ReadBytes(file);
    fs::remove(file);
    if (replaced) testing_support::WriteBytes(file, now);  // the same bytes, another file
    UndoRun run = RunUndo();
    EXPECT_EQ(run.code, journal::UndoIncomplete);
    EXPECT_TRUE(Has(run.out, replaced ? "the target is another file now" : "the target is gone"))
        << run.out;
    if (replaced) {
      EXPECT_EQ(ReadBytes(file), now);
    }
  }
}

// Every write is journalled before it begins, also one the target then
// refuses: that record finds its sector as before and needs nothing, even
// where the target cannot be opened for writing; a write that was made
// cannot be taken back there, and says so.
TEST_F(Undo, ATargetThatCannotBeWrittenNeedsNothingForTheWritesItRefused) {
  if (!testing_support::SandboxAvailable())
    GTEST_SKIP() << "no Landlock to make an image unwritable";
  std::string image = dir / "floppy.img";
  testing_support::MakeFatImage(image, 360);
  fs::create_directories(journals);
  ScopedEnv drive("DEXLON_DRIVE_A", image);
  const std::vector<uint8_t> original = ReadBytes(image);
  testing_support::RunInChild(
      [&] {
        // Only the journals may be written: the image is read-only even for root.
        ASSERT_TRUE(testing_support::ConfineWrites({journals}, {}));
        testing_support::ResetProgramState();
        HeadlessHost h;
        h.Keys("F3 1 1 F4 y").Pause(5000).Keys("Esc").Pause(5).Check([] {
          EXPECT_EQ(testing_support::Cells(2, 64, 6), " Read ");
        });
        h.Keys("Esc y");
        testing_support::RunProgram(h, {"A:"});
        EXPECT_TRUE(h.ScriptDone());
        ASSERT_EQ(ReadBytes(image), original);
        UndoRun run = RunUndo();
        EXPECT_EQ(run.code, journal::UndoComplete) << run.out << run.err;
        EXPECT_TRUE(Has(run.out, "nothing to take back (the write failed when it was made): #1"))
            << run.out;
        EXPECT_TRUE(Has(run.out, "Took back 0 of 0 writes, into 0 sectors.\n1 write had failed"))
            << run.out;
      },
      false);
  fs::remove_all(journals);
  Edit("A:", "F3 2 2 F4 y");
  const std::vector<uint8_t> edited = ReadBytes(image);
  ASSERT_NE(edited, original);
  testing_support::RunInChild(
      [&] {
        ASSERT_TRUE(testing_support::ConfineWrites({journals}, {}));
        UndoRun run = RunUndo();
        EXPECT_EQ(run.code, journal::UndoIncomplete);
        EXPECT_TRUE(Has(run.out, "NOT restored: #1")) << run.out;
        EXPECT_TRUE(Has(run.out, "cannot be opened for writing")) << run.out;
      },
      false);
  EXPECT_EQ(ReadBytes(image), edited);
}

// The journal, opened as a target (the file selector reaches it), is never
// written: the write is refused and every write of the run can still be
// taken back.
TEST_F(Undo, TheRunsOwnJournalIsNeverWrittenAsATarget) {
  std::string file = PatternFile("first.bin", 1024);
  const std::vector<uint8_t> original = ReadBytes(file);
  testing_support::ResetProgramState();
  HeadlessHost h;
  // F5, and the journal chosen in the file selector by its mask.
  h.Keys("F3 1 1 F4 y").Pause(5).Check([&] { ASSERT_EQ(Journals().size(), 1u); });
  h.Key("F5").Type(journals + "/*.journal").Keys("Enter").Pause(5);
  h.Keys("Down Enter").Pause(5).Keys("Down Enter").Pause(5);  // into the directory, its journal
  h.Check(
      [] { EXPECT_EQ(testing_support::Cells(2, 64, 6), " Read ") << HeadlessHost::ScreenText(); });
  h.Keys("F3 2 2 F4 y").Pause(5).Check([] {
    EXPECT_TRUE(HeadlessHost::ScreenText().find(
                    "NOT written: The file is this run's write journal!") != std::string::npos)
        << HeadlessHost::ScreenText();
  });
  h.Pause(5000).Keys("Esc Esc y");
  testing_support::RunProgram(h, {file});
  EXPECT_TRUE(h.ScriptDone());
  UndoRun run = RunUndo();
  EXPECT_EQ(run.code, journal::UndoComplete) << run.out << run.err;
  EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(Undo, ADryRunOnlyReports) {
  std::string file = PatternFile("dry.bin", 1024);
  // Sector 0 twice: the dry run must see it as the newer write's undo leaves it.
  Edit(file, "F3 7 7 F4 y F3 Right Right 6 6 F4 y PgDn F3 8 8 F4 y");
  const std::vector<uint8_t> edited = ReadBytes(file);
  const std::vector<uint8_t> journalBefore = ReadBytes(Journals().at(0));
  UndoRun run = RunUndo({"--dry-run"});
  EXPECT_EQ(run.code, journal::UndoComplete);
  EXPECT_TRUE(Has(run.out, "a dry run: nothing is changed")) << run.out;
  EXPECT_TRUE(Has(run.out, "would restore: #1")) << run.out;
  EXPECT_TRUE(Has(run.out, "Would take back 3 of 3 writes, into 2 sectors.")) << run.out;
  // Each write is listed once, with what would be done to it.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '#'), 3) << run.out;
  EXPECT_EQ(ReadBytes(file), edited);
  EXPECT_EQ(ReadBytes(Journals().at(0)), journalBefore);
}

TEST_F(Undo, ADamagedJournalIsRefusedAndNothingIsRestored) {
  std::string file = PatternFile("damaged.bin", 1024);
  Edit(file, "F3 9 9 F4 y PgDn F3 9 9 F4 y");
  const std::vector<uint8_t> edited = ReadBytes(file);
  std::string path = Journals().at(0);
  std::vector<uint8_t> bytes = ReadBytes(path);
  bytes[bytes.size() - 40] ^= 0x04;  // inside the last record
  testing_support::WriteBytes(path, bytes);
  UndoRun run = RunUndo({path});
  EXPECT_EQ(run.code, journal::UndoImpossible);
  EXPECT_TRUE(Has(run.err, "line 3 is damaged")) << run.err;
  EXPECT_TRUE(Has(run.err, "nothing was restored")) << run.err;
  EXPECT_EQ(ReadBytes(file), edited);
}

// Without a name, the journal written to last: one --undo takes back one run.
TEST_F(Undo, WithoutANameTheNewestJournalIsTaken) {
  std::string file = PatternFile("runs.bin", 1024);
  const std::vector<uint8_t> original = ReadBytes(file);
  Edit(file, "F3 1 1 F4 y");
  ASSERT_EQ(Journals().size(), 1u);
  const std::string first = Journals()[0];
  const std::vector<uint8_t> afterFirst = ReadBytes(file);
  Edit(file, "F3 Right Right 2 2 F4 y");
  std::vector<std::string> names = Journals();
  ASSERT_EQ(names.size(), 2u);
  const std::string second = names[0] == first ? names[1] : names[0];
  // Both runs may start in the same second: their times of change decide.
  fs::last_write_time(first, fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(RunUndo().code, journal::UndoComplete);
  EXPECT_EQ(ReadBytes(file), afterFirst);
  EXPECT_EQ(RunUndo({first}).code, journal::UndoComplete);
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_TRUE(Has(RunUndo({second}).out, "Nothing to take back"));
}

// A run of writes without questions, as a global replacement makes them:
// each is journalled, and one --undo takes them all back.
TEST_F(Undo, WritesWithoutQuestionsAreEachJournalled) {
  std::string file = PatternFile("global.bin", 8 * 512);
  const std::vector<uint8_t> original = ReadBytes(file);
  ASSERT_EQ(sectors::OpenTargetByName(file), sectors::OpenResult::Opened);
  config::ConfirmWrites = false;
  for (int32_t sector = 0; sector < 8; sector += 2) {
    sectors::CurrentSector = sector;
    sectors::ReadSectorData();
    sectors::SectorBuffer[3] = 0x33;
    ASSERT_EQ(edit::WriteSector(), edit::WriteOutcome::Written);
  }
  sectors::CloseTarget();
  journal::ResetJournal();
  EXPECT_EQ(Parsed(Journals().at(0)).writes.size(), 4u);
  UndoRun run = RunUndo();
  EXPECT_EQ(run.code, journal::UndoComplete) << run.out;
  EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(Undo, WrongWordsAndNoJournalAreTold) {
  UndoRun bad = RunUndo({"--bogus"});
  EXPECT_EQ(bad.code, journal::UndoImpossible);
  EXPECT_TRUE(Has(bad.err, "Usage: dexlon --undo [--dry-run] [JOURNAL]")) << bad.err;
  EXPECT_EQ(RunUndo({"a", "b"}).code, journal::UndoImpossible);
  UndoRun none = RunUndo();
  EXPECT_EQ(none.code, journal::UndoImpossible);
  EXPECT_TRUE(Has(none.err, "no journal in")) << none.err;
  EXPECT_EQ(RunUndo({dir / "missing.journal"}).code, journal::UndoImpossible);
}

// A journal written by the version before (format 1: every write on its
// own line with its target and whole sector) is still taken back.
TEST_F(Undo, AVersionOneJournalIsStillTakenBack) {
  std::string file = PatternFile("old.bin", 3 * 512);
  const std::vector<uint8_t> original = ReadBytes(file);
  Edit(file, "F3 1 2 F4 y PgDn PgDn F3 3 4 F4 y");
  const std::string path = Journals().at(0);
  std::vector<uint8_t> bytes = ReadBytes(path);
  std::string text(bytes.begin(), bytes.end());
  const size_t headerEnd = text.find(" crc=");
  std::string header = text.substr(0, headerEnd);
  ASSERT_EQ(header.rfind("DEXLON-JOURNAL 2 ", 0), 0u) << header;
  header[15] = '1';
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", journal::Crc32(header));
  text = header + " crc=" + crc + text.substr(text.find('\n'));
  testing_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(Parsed(path).header.version, 1);
  UndoRun run = RunUndo({path});
  EXPECT_EQ(run.code, journal::UndoComplete) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "Took back 2 of 2 writes, into 2 sectors.")) << run.out;
  EXPECT_EQ(ReadBytes(file), original);
}

// A journal's own bytes quoted in an error never reach the terminal raw.
TEST_F(Undo, AJournalOfAnotherVersionIsRefusedWithItsBytesMadeSafe) {
  std::string path = dir / "strange.journal";
  std::string header = "DEXLON-JOURNAL 9\x1b[2J started=1 pid=1";
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", journal::Crc32(header));
  std::string text = header + " crc=" + crc + "\n";
  testing_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  UndoRun run = RunUndo({path});
  EXPECT_EQ(run.code, journal::UndoImpossible);
  EXPECT_TRUE(Has(run.err, "version 9\\x1B[2J is not known")) << run.err;
  EXPECT_FALSE(Has(run.err, "\x1b")) << run.err;
}

TEST(UndoConsole, NamesNeverReachTheTerminalAsControls) {
  EXPECT_EQ(journal::ConsoleSafe("/a\x1b[2Jb\nc\\d\x7f"), "/a\\x1B[2Jb\\x0Ac\\x5Cd\\x7F");
  EXPECT_EQ(journal::ConsoleSafe("/caf\xC3\xA9 \xC2\x9B"), "/caf\xC3\xA9 \\xC2\\x9B");
}

}  // namespace

namespace trust {

// A journal of hand-made records of real writes into `file`: each record's
// target is the file as it is now.
std::string JournalOf(const std::vector<journal::WriteRecord>& writes) {
  journal::JournalHeader header;
  header.started = 1790000000;
  header.pid = 4242;
  std::string text = journal::HeaderLine(header);
  for (const journal::WriteRecord& w : writes) text += journal::WriteLine(w);
  return text;
}

journal::WriteRecord RecordOf(const std::string& file, uint64_t sequence, int64_t sector,
                              const std::vector<uint8_t>& before,
                              const std::vector<uint8_t>& after) {
  journal::WriteRecord w;
  w.sequence = sequence;
  w.time = 1790000000 + static_cast<int64_t>(sequence);
  w.path = fs::canonical(file).string();
  platform::FileHandle handle = platform::NoFile;
  EXPECT_EQ(platform::OpenSectorTarget(w.path, true, handle), platform::dos::Ok);
  EXPECT_TRUE(platform::SignatureOfHandle(handle, w.signature));
  platform::DosClose(handle);
  w.sector = sector;
  w.offset = sector * 512;
  w.before = before;
  w.after = after;
  return w;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace trust

// Two journals of one path: the first run wrote the file, which was then
// replaced by rename (same bytes, another inode); the second wrote the new
// file. Joined, the newer record is taken back, the older one is refused:
// each record's target is checked, not only the first one met.
TEST_F(Undo, EveryRecordsTargetIsCheckedNotOnlyTheNewest) {
  std::string file = PatternFile("joined.bin", 1024);
  Edit(file, "F3 1 1 F4 y");
  const journal::WriteRecord older = Parsed(Journals().at(0)).writes.at(0);
  fs::remove_all(journals);
  fs::copy_file(file, file + ".new");
  fs::rename(file + ".new", file);
  Edit(file, "PgDn F3 2 2 F4 y");
  journal::WriteRecord newer = Parsed(Journals().at(0)).writes.at(0);
  newer.sequence = 2;
  const std::string joined = dir / "joined.journal";
  const std::string text = trust::JournalOf({older, newer});
  testing_support::WriteBytes(joined, std::vector<uint8_t>(text.begin(), text.end()));
  chmod(joined.c_str(), 0600);
  const std::vector<uint8_t> edited = ReadBytes(file);
  UndoRun run = RunUndo({joined});
  EXPECT_EQ(run.code, journal::UndoIncomplete) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "restored: #2")) << run.out;
  EXPECT_TRUE(Has(run.out, "NOT restored: #1")) << run.out;
  EXPECT_TRUE(Has(run.out, "the target is another file now")) << run.out;
  std::vector<uint8_t> expected = edited;
  expected[512] = testing_support::PatternByte(512);
  EXPECT_EQ(ReadBytes(file), expected) << "sector 0 of the new file keeps its 11";
}

// A journal another user could have planted (one that names the victim's
// file and its real identity, with chosen bytes) is refused; the victim's
// own journal in a sticky shared directory is taken.
TEST_F(Undo, AJournalOthersCouldHaveWrittenIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant a journal as nobody";
  std::string file = PatternFile("victim.bin", 512);
  const std::vector<uint8_t> original = ReadBytes(file);
  std::vector<uint8_t> chosen(512, 0x66);
  const std::string text =
      trust::JournalOf({trust::RecordOf(file, 1, 0, chosen, original)});  // "restores" 66s
  const std::string shared = dir / "shared";
  chmod(dir.path().c_str(), 0755);  // nobody may reach the shared directory
  struct Case {
    const char* what;
    mode_t directoryMode;
    bool plantedByNobody;
    mode_t journalMode;
    const char* refusal;  // empty: taken
  } cases[] = {
      {"planted by another user", 01777, true, 0600, "it belongs to another user"},
      {"writable by others", 01777, false, 0622, "others may write into it"},
      {"in a directory others may change", 0777, false, 0600,
       "it lies in a directory others may change"},
      {"the user's own, in a sticky directory", 01777, false, 0600, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::WriteBytes(file, original);
    fs::remove_all(shared);
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.directoryMode), 0);
    const std::string path = shared + "/dexlon-20260101T000000Z-1.journal";
    auto plant = [&] {
      FILE* f = fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr) << strerror(errno);
      fwrite(text.data(), 1, text.size(), f);
      fclose(f);
      ASSERT_EQ(chmod(path.c_str(), c.journalMode), 0);
    };
    if (c.plantedByNobody)
      testing_support::RunInChild(plant, true);
    else
      plant();
    // Planted in the directory DEXLON_JOURNAL names, found as the newest.
    ScopedEnv setting("DEXLON_JOURNAL", shared);
    UndoRun run = RunUndo();
    if (*c.refusal) {
      EXPECT_EQ(run.code, journal::UndoImpossible) << run.out;
      EXPECT_TRUE(Has(run.err, std::string("is not trusted: ") + c.refusal)) << run.err;
      EXPECT_EQ(ReadBytes(file), original);
    } else {
      EXPECT_EQ(run.code, journal::UndoComplete) << run.out << run.err;
      EXPECT_EQ(ReadBytes(file), chosen);
    }
  }
  chmod(dir.path().c_str(), 0700);
}

// Two --undo runs at once on one journal of 400 writes: one takes them
// back, the other waits for it and then finds nothing left; the journal
// holds each take-back once and stays readable.
TEST_F(Undo, TwoRunsAtOnceLeaveAReadableJournal) {
  constexpr int Writes = 400;
  std::string file = PatternFile("four-hundred.bin", Writes * 512);
  const std::vector<uint8_t> original = ReadBytes(file);
  std::vector<uint8_t> edited = original;
  std::vector<journal::WriteRecord> records;
  for (int s = 0; s < Writes; ++s) {
    std::vector<uint8_t> before(original.begin() + s * 512, original.begin() + s * 512 + 512);
    std::vector<uint8_t> after(512, static_cast<uint8_t>(s));
    std::copy(after.begin(), after.end(), edited.begin() + s * 512);
    records.push_back({});
    records.back() = trust::RecordOf(file, static_cast<uint64_t>(s + 1), s, before, after);
  }
  testing_support::WriteBytes(file, edited);
  const std::string text = trust::JournalOf(records);
  const std::string path = dir / "busy.journal";
  testing_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  chmod(path.c_str(), 0600);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> runs;
  for (int i = 0; i < 2; ++i) {
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      char byte = 0;
      close(go[1]);
      if (read(go[0], &byte, 1) < 0) _exit(9);  // both start together
      std::ostringstream out, err;
      _exit(journal::RunUndo({path}, out, err));
    }
    runs.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // the end of the pipe lets both go
  for (pid_t pid : runs) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == journal::UndoComplete) << status;
  }
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(path, after));
  EXPECT_EQ(trust::Count(after, "\nU seq="), static_cast<size_t>(Writes));
  journal::JournalContents contents;
  std::string error;
  EXPECT_TRUE(journal::ParseJournal(after, contents, error)) << error;
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_TRUE(Has(RunUndo({path}).out, "Nothing to take back"));
}

// A name that is no journal: a sparse file of 2 TiB (of which only the
// first line is looked at, with or without a header), a block device.
TEST_F(Undo, OnlyARegularFileStartingWithAHeaderIsRead) {
  const std::string sparse = dir / "huge.img";
  journal::JournalHeader header;
  const std::string headerLine = journal::HeaderLine(header);
  for (bool withHeader : {false, true}) {
    SCOPED_TRACE(withHeader ? "a header, then zeros" : "zeros");
    testing_support::WriteBytes(
        sparse, withHeader ? std::vector<uint8_t>(headerLine.begin(), headerLine.end())
                           : std::vector<uint8_t>{});
    chmod(sparse.c_str(), 0600);
    if (truncate(sparse.c_str(), int64_t{2} << 40) != 0) GTEST_SKIP() << "no room for 2 TiB";
    testing_support::RunInChild(
        [&] {
#if !defined(__SANITIZE_ADDRESS__)
          // Reading the whole file would need far more than this.
          struct rlimit limit {
            uint64_t{1} << 30, uint64_t{1} << 30
          };
          setrlimit(RLIMIT_AS, &limit);
#endif
          UndoRun run = RunUndo({sparse});
          EXPECT_EQ(run.code, journal::UndoImpossible);
          EXPECT_TRUE(Has(run.err, withHeader ? "line 2 is damaged: it is longer than any record"
                                              : "it is not a journal of this program"))
              << run.err;
        },
        false);
  }
  fs::remove(sparse);
  for (const char* device : {"/dev/loop0", "/dev/ram0", "/dev/sda", "/dev/vda"}) {
    struct stat status;
    if (stat(device, &status) != 0 || !S_ISBLK(status.st_mode)) continue;
    UndoRun run = RunUndo({device});
    EXPECT_EQ(run.code, journal::UndoImpossible);
    EXPECT_TRUE(Has(run.err, "is no journal (not a regular file)")) << run.err;
    break;
  }
}
