// A global replacement writes each sector it changes once, with one journal
// record, in batches whose journal records reach the medium before any of
// their sectors is written; a batch cut by a failed write leaves every
// sector replaced or as it was, and every one of them can be taken back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "edit/write_sector.h"
#include "journal/journal_format.h"
#include "journal/undo.h"
#include "platform/host.h"
#include "platform/state_files.h"
#include "tests/recovery/recovery_fixture.h"
#include "tests/search/search_fixture.h"
#include "tests/support/editor_test.h"

namespace {

namespace fs = std::filesystem;
using search_testing::FindTextKeys;
using search_testing::Plant;
using search_testing::Sectors;
using testing_support::ReadBytes;

std::vector<edit::WriteReport> reports;

class GlobalReplace : public testing_support::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    journalSetting.emplace("DEXLON_JOURNAL", journals);
    reports.clear();
  }
  void TearDown() override {
    edit::WriteState.Observer = nullptr;
    journalSetting.reset();
    EditorTest::TearDown();
  }
  static testing_support::RunOptions Observed() {
    testing_support::RunOptions options;
    options.beforeStart = [] {
      edit::WriteState.Observer = [](const edit::WriteReport& r) { reports.push_back(r); };
    };
    return options;
  }
  journal::JournalContents TheJournal() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(journals)) found.push_back(entry.path());
    EXPECT_EQ(found.size(), 1u);
    std::string bytes, error;
    journal::JournalContents contents;
    EXPECT_TRUE(platform::ReadWholeFile(found.at(0), bytes));
    EXPECT_TRUE(journal::ParseJournal(bytes, contents, error)) << error;
    return contents;
  }
  int Undo(std::string& out) {
    std::ostringstream o, e;
    const int code = journal::RunUndo({}, o, e);
    out = o.str() + e.str();
    return code;
  }

  std::string journals = dir / "journals";
  std::optional<testing_support::ScopedEnv> journalSetting;
};

// 64 KiB of one letter: every position matches, and each of its 128
// sectors is written once and journalled once, not once per match.
TEST_F(GlobalReplace, EachSectorIsWrittenAndJournalledOnce) {
  const std::string path = BytesFile("letters.bin", Sectors(128, 'a'));
  FindTextKeys(host, "a", "b");
  host.Keys("n y").Pause(5);
  Run({path}, Observed());
  EXPECT_EQ(ReadBytes(path), Sectors(128, 'b'));
  ASSERT_EQ(reports.size(), 128u);
  for (size_t k = 0; k < reports.size(); ++k) {
    EXPECT_EQ(reports[k].sector, static_cast<int32_t>(k));
    EXPECT_EQ(reports[k].outcome, edit::WriteOutcome::Written);
  }
  const journal::JournalContents contents = TheJournal();
  ASSERT_EQ(contents.writes.size(), 128u);
  EXPECT_EQ(contents.writes[5].sector, 5);
  EXPECT_EQ(contents.writes[5].before, std::vector<uint8_t>(512, 'a'));
  EXPECT_EQ(contents.writes[5].after, std::vector<uint8_t>(512, 'b'));
  std::string out;
  EXPECT_EQ(Undo(out), journal::UndoComplete) << out;
  EXPECT_EQ(ReadBytes(path), Sectors(128, 'a'));
}

// A file-size limit cuts the batch inside a sector: the sectors before it
// are replaced, it and the ones after it are as they were, the failure
// names it, and every sector of the batch was journalled first, so
// --undo takes the whole replacement back.
TEST_F(GlobalReplace, ABatchCutByAFailedWriteLeavesEverySectorReplacedOrAsItWas) {
  std::vector<uint8_t> original = Sectors(300, '.');
  for (int s = 0; s < 300; s += 15) Plant(original, s, 200, "abc");
  const std::string path = BytesFile("target.bin", original);
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n y").Pause(5).Check([] {
    EXPECT_NE(platform::HeadlessHost::Line(12).find("Sector 195 NOT written"), std::string::npos)
        << platform::HeadlessHost::ScreenText();
  });
  host.Pause(4000);
  {
    // Sector 195's write reaches past the limit: cut, then put back.
    recovery_tests::ScopedFileSizeLimit limit(195 * 512 + 250);
    Run({path}, Observed());
  }
  std::vector<uint8_t> expected = original;
  for (int s = 0; s < 195; s += 15) Plant(expected, s, 200, "XYZ");
  EXPECT_EQ(ReadBytes(path), expected);
  ASSERT_EQ(reports.size(), 14u);
  EXPECT_EQ(reports.back().sector, 195);
  EXPECT_EQ(reports.back().outcome, edit::WriteOutcome::Failed);
  EXPECT_EQ(TheJournal().writes.size(), 20u) << "the whole batch, before any of it was written";
  std::string out;
  EXPECT_EQ(Undo(out), journal::UndoComplete) << out;
  EXPECT_EQ(ReadBytes(path), original);
}

// The journal of a global replacement holds each sector's changed span
// only, in lines of at most 100 bytes for an 8-byte change, with a
// checksum of the whole sector: --undo restores the spans byte for byte,
// and leaves a sector that another program changed elsewhere since.
TEST_F(GlobalReplace, ItsJournalHoldsTheChangedSpansAndTheirSectorsAreCheckedWhole) {
  std::vector<uint8_t> original = Sectors(40, '.');
  for (int s = 0; s < 40; s += 4) Plant(original, s, 200, "abcdefgh");
  const std::string path = BytesFile("target.bin", original);
  FindTextKeys(host, "abcdefgh", "ABCDEFGH");
  host.Keys("n y").Pause(5);
  Run({path});
  std::vector<uint8_t> replaced = original;
  for (int s = 0; s < 40; s += 4) Plant(replaced, s, 200, "ABCDEFGH");
  ASSERT_EQ(ReadBytes(path), replaced);

  std::string text;
  for (const auto& entry : fs::directory_iterator(journals)) {
    const std::vector<uint8_t> bytes = ReadBytes(entry.path());
    text.assign(bytes.begin(), bytes.end());
  }
  EXPECT_EQ(text.rfind("DEXLON-JOURNAL 2 ", 0), 0u);
  size_t writes = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start) + 1;
    const std::string line = text.substr(start, end - start);
    if (line.rfind("W ", 0) == 0) {
      ++writes;
      EXPECT_LE(line.size(), 100u) << line;
      EXPECT_NE(line.find(" at=200 was=6162636465666768 now=4142434445464748 sum="),
                std::string::npos)
          << line;
    }
    start = end;
  }
  EXPECT_EQ(writes, 10u);
  const journal::JournalContents contents = TheJournal();
  ASSERT_EQ(contents.writes.size(), 10u);
  EXPECT_EQ(contents.writes[1].offset, 4 * 512 + 200);

  // Another program writes into sector 8 outside the span.
  std::vector<uint8_t> changed = replaced;
  changed[8 * 512 + 3] = 'Z';
  testing_support::WriteBytes(path, changed);
  std::string out;
  EXPECT_EQ(Undo(out), journal::UndoIncomplete) << out;
  EXPECT_NE(out.find("sector 8 (8 bytes at offset 4296): the sector changed since it was written"),
            std::string::npos)
      << out;
  std::vector<uint8_t> expected = original;
  Plant(expected, 8, 200, "ABCDEFGH");
  expected[8 * 512 + 3] = 'Z';
  EXPECT_EQ(ReadBytes(path), expected);
}

// More sectors than a batch holds: two batches of writes, each journalled
// before it is written, and two batches of restores; every write is taken
// back and recorded as taken back.
TEST_F(GlobalReplace, ReplacementsAndUndoOfMoreThanABatch) {
  std::vector<uint8_t> original = Sectors(700, '.');
  for (int s = 0; s < 700; ++s) Plant(original, s, s % 500, "abc");
  const std::string path = BytesFile("target.bin", original);
  FindTextKeys(host, "abc", "XYZ");
  host.Keys("n y").Pause(5);
  Run({path}, Observed());
  std::vector<uint8_t> replaced = original;
  for (int s = 0; s < 700; ++s) Plant(replaced, s, s % 500, "XYZ");
  EXPECT_EQ(ReadBytes(path), replaced);
  EXPECT_EQ(reports.size(), 700u);
  EXPECT_EQ(TheJournal().writes.size(), 700u);
  std::string out;
  EXPECT_EQ(Undo(out), journal::UndoComplete) << out;
  EXPECT_NE(out.find("Took back 700 of 700 writes, into 700 sectors."), std::string::npos) << out;
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_EQ(TheJournal().undone.size(), 700u);
}

// Three sectors holding "abc" at 200 (1, 3 and 600: two runs of the scan)
// in 1024 sectors of dots.
std::vector<uint8_t> ThreeMatches() {
  std::vector<uint8_t> bytes = Sectors(1024, '.');
  for (int s : {1, 3, 600}) Plant(bytes, s, 200, "abc");
  return bytes;
}

// Another program that writes a Z at byte 10 of sector 3 at the first
// present of a global replacement of "abc" by "XYZ": each step of the scan
// takes time, so the screen is presented between its runs, after the first
// run was read and replaced and before its batch is written. Start types
// the replacement's keys up to its last answer.
struct OtherWriter {
  platform::HeadlessHost& Start(platform::HeadlessHost& h, const std::string& path) {
    h.SetWorkStep(platform::PresentIntervalMs);
    h.OnPresent([this, path] {
      if (!armed || written) return;
      written = true;
      testing_support::Poke(path, 3 * 512 + 10, 'Z');
    });
    FindTextKeys(h, "abc", "XYZ");
    return h.Keys("n").Check([this] { armed = true; }).Keys("y");
  }
  bool armed = false, written = false;
};

// Another program writes into a sector the scan has read and replaced, but
// whose batch is not written yet (after the scan's first run, the screen
// presented between runs). The batch asks about that sector as a single
// write asks: W writes the replacement over the other program's byte (and
// the journal's "before" is the byte it really wrote over, so --undo puts
// it back), D leaves the sector as the other program left it and the rest
// is replaced, Esc stops there with nothing more written. The sector
// before it, unchanged by anyone else, is written in every case.
TEST_F(GlobalReplace, ASectorAnotherProgramChangedIsAskedAboutBeforeItIsWritten) {
  struct Case {
    const char* answer;
    bool oursInSector3;   // the replacement is in sector 3 afterwards
    bool sector600Done;   // the batch went on after sector 3
    const char* summary;  // the summary's first line, or a piece of it
  } cases[] = {
      {"w", true, true, "3 replacements in 3 sectors"},
      {"d", false, true, "1 sector changed by another program was"},
      {"Esc", false, false, "Stopped at sector 3, which another program"},
  };
  for (bool drive : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.answer) + (drive ? ", a drive's image" : ", a file"));
      testing_support::ResetProgramState();
      reports.clear();
      fs::remove_all(journals);
      const std::vector<uint8_t> original = ThreeMatches();
      const std::string path = BytesFile("shared.bin", original);
      std::optional<testing_support::ScopedEnv> mapping;
      if (drive) mapping.emplace("DEXLON_DRIVE_A", path);
      std::vector<uint8_t> theirs = original;
      theirs[3 * 512 + 10] = 'Z';

      platform::HeadlessHost h;
      OtherWriter other;
      other.Start(h, path).Check([&] {
        EXPECT_TRUE(other.written);
        EXPECT_NE(platform::HeadlessHost::ScreenText().find(
                      "Sector 3 changed on disk since it was read:"),
                  std::string::npos)
            << platform::HeadlessHost::ScreenText();
        EXPECT_EQ(ReadBytes(path), theirs) << "nothing of the batch is written before the answer";
      });
      h.Keys(c.answer).Check([&] {
        const std::string screen = platform::HeadlessHost::ScreenText();
        EXPECT_NE(screen.find(c.summary), std::string::npos) << screen;
      });
      h.Pause(6000);
      testing_support::RunProgram(h, {drive ? "A:" : path}, Observed());
      EXPECT_TRUE(h.ScriptDone());

      std::vector<uint8_t> expected = theirs;
      Plant(expected, 1, 200, "XYZ");
      if (c.oursInSector3) {
        Plant(expected, 3, 200, "XYZ");
        expected[3 * 512 + 10] = '.';  // written over, as the user chose
      }
      if (c.sector600Done) Plant(expected, 600, 200, "XYZ");
      EXPECT_EQ(ReadBytes(path), expected);

      const journal::JournalContents contents = TheJournal();
      const size_t records = 1 + (c.oursInSector3 ? 1 : 0) + (c.sector600Done ? 1 : 0);
      ASSERT_EQ(contents.writes.size(), records);
      if (c.oursInSector3) {
        // The record of sector 3 starts at the other program's byte, which
        // the write changed back: its "before" is that byte.
        EXPECT_EQ(contents.writes[1].offset, 3 * 512 + 10);
        ASSERT_FALSE(contents.writes[1].before.empty());
        EXPECT_EQ(contents.writes[1].before[0], 'Z');
        EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const edit::WriteReport& r) {
          return r.sector == 3 && r.outcome == edit::WriteOutcome::Written && r.overOthers;
        }));
      }
      // --undo puts back what the target held before each write: the other
      // program's byte included.
      std::string out;
      EXPECT_EQ(Undo(out), journal::UndoComplete) << out;
      EXPECT_EQ(ReadBytes(path), theirs);
    }
}

// After a global replacement the sector shown holds what was written: an
// edit of it afterwards is written with no "Changed on Disk" question,
// since no other program wrote into it.
TEST_F(GlobalReplace, TheLastReplacedSectorIsEditedWithoutAFalseQuestion) {
  const std::string path = BytesFile("letters.bin", Sectors(4, 'a'));
  FindTextKeys(host, "a", "b");
  host.Keys("n y").Pause(3000).Keys("F3 1 1 F4 y").Check([] {
    EXPECT_EQ(platform::HeadlessHost::ScreenText().find("changed on disk"), std::string::npos)
        << platform::HeadlessHost::ScreenText();
  });
  host.Keys("Esc y");
  Run({path});
  std::vector<uint8_t> expected = Sectors(4, 'b');
  expected[3 * 512] = 0x11;
  EXPECT_EQ(ReadBytes(path), expected);
}

// A key typed while the replacement runs stops it, and the sectors it
// replaced are written; a sector another program changed meanwhile is
// asked about, and the key typed before the question showed (a W here) is
// no answer to it.
TEST_F(GlobalReplace, AKeyTypedBeforeTheQuestionDoesNotAnswerIt) {
  const std::vector<uint8_t> original = ThreeMatches();
  const std::string path = BytesFile("shared.bin", original);
  OtherWriter other;
  // The W comes while the scan runs, after its first run.
  other.Start(host, path).Pause(platform::PresentIntervalMs);
  host.Keys("w").Check([] {
    EXPECT_NE(
        platform::HeadlessHost::ScreenText().find("Sector 3 changed on disk since it was read:"),
        std::string::npos)
        << platform::HeadlessHost::ScreenText();
  });
  host.Keys("d").Pause(6000);
  Run({path});
  EXPECT_TRUE(other.written);
  std::vector<uint8_t> expected = original;
  expected[3 * 512 + 10] = 'Z';
  Plant(expected, 1, 200, "XYZ");
  EXPECT_EQ(ReadBytes(path), expected)
      << "the other program's byte is kept, sector 600 not reached";
}

// While the question about sector 3 is up, the other program writes into
// sector 1, which the batch had already read and found unchanged: after
// the answer it is read again and asked about in turn (D keeps the other
// program's byte there), and sector 3's journal record holds the bytes
// really written over.
TEST_F(GlobalReplace, ASectorChangedWhileTheQuestionIsUpIsAskedAboutToo) {
  const std::vector<uint8_t> original = ThreeMatches();
  const std::string path = BytesFile("shared.bin", original);
  OtherWriter other;
  other.Start(host, path).Check([&] { testing_support::Poke(path, 512 + 20, 'Y'); });
  host.Keys("w").Check([] {
    EXPECT_NE(
        platform::HeadlessHost::ScreenText().find("Sector 1 changed on disk since it was read:"),
        std::string::npos)
        << platform::HeadlessHost::ScreenText();
  });
  host.Keys("d").Pause(6000);
  Run({path}, Observed());
  std::vector<uint8_t> expected = original;
  expected[512 + 20] = 'Y';
  Plant(expected, 3, 200, "XYZ");
  Plant(expected, 600, 200, "XYZ");
  EXPECT_EQ(ReadBytes(path), expected);
  const journal::JournalContents contents = TheJournal();
  ASSERT_EQ(contents.writes.size(), 2u);
  EXPECT_EQ(contents.writes[0].offset, 3 * 512 + 10);
  std::string out;
  EXPECT_EQ(Undo(out), journal::UndoComplete) << out;
  std::vector<uint8_t> theirs = original;
  theirs[512 + 20] = 'Y';
  theirs[3 * 512 + 10] = 'Z';
  EXPECT_EQ(ReadBytes(path), theirs);
}

}  // namespace
