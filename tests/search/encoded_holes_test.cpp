// Ctrl-F over sparse files: holes are passed without a read, and every
// match is found as a read of every byte would find it. A table of texts
// planted in each encoding before a hole, just after one, across the
// boundary of data and hole either way, across sectors and in the short
// last sector, each search repeated by Shift-F8 to its end and compared
// with a search of the file's bytes one position at a time; texts that
// zeros hold (NUL characters) found in holes at once; and a text near the
// end of 20 TiB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "search/encoded_find.h"
#include "search/encoded_pattern.h"
#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"

namespace {

using platform::HeadlessHost;

constexpr int64_t Block = 4096;           // the file systems' unit of holes
constexpr int64_t BigHoleBlocks = 16384;  // 64 MiB

// Where the blocks of the file lie: data (filled with '.') or holes (block
// 3 is one). The short last sector's 100 bytes follow the last block.
struct Layout {
  static constexpr int64_t FirstHole = 1, Data2 = 2, Data4 = 4, BigHole = 5;
  static constexpr int64_t Data5 = BigHole + BigHoleBlocks, Hole6 = Data5 + 1, Last = Data5 + 2;
  static constexpr int64_t TailBytes = 100;
  static constexpr int64_t Size = (Last + 1) * Block + TailBytes;
  static bool IsData(int64_t block) {
    return block == 0 || block == Data2 || block == Data4 || block == Data5 || block == Last;
  }
};

struct Plant {
  int64_t at;  // absolute byte offset
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

const std::vector<uint8_t> Utf8Hole = Bytes("Hole");
const std::vector<uint8_t> LeHole = Bytes(std::string("H\0o\0l\0e\0", 8));
const std::vector<uint8_t> BeHole = Bytes(std::string("\0H\0o\0l\0e", 8));
std::vector<uint8_t> Without(std::vector<uint8_t> v, bool first) {
  v.erase(first ? v.begin() : v.end() - 1);
  return v;
}

// The texts and where they are; a form whose first or last byte is zero is
// planted without it beside a hole, whose zeros complete it.
std::vector<Plant> Plants() {
  const int64_t s = 512;
  return {
      {3 * s + 40, Utf8Hole},                                   // in data, a hole after it
      {Layout::FirstHole * Block - 7, Without(LeHole, false)},  // runs into the hole
      {Layout::Data2 * Block, Without(BeHole, true)},           // begins in the hole
      {Layout::Data2 * Block + 4 * s + 100, Bytes("hOLE")},     // the case ignored only
      {Layout::Data4 * Block, Bytes(std::string("A\0", 2))},    // "\u{0}A": from the hole
      {Layout::Data4 * Block + 3 * s + 509, LeHole},            // across two sectors
      {Layout::Data5 * Block, Without(BeHole, true)},           // from the 64 MiB hole
      {Layout::Hole6 * Block - 7, Without(LeHole, false)},      // into the next hole
      {Layout::Last * Block, Utf8Hole},                         // just after a hole
      {Layout::Last * Block + 6 * s + 509, BeHole},             // across two sectors
      {Layout::Last * Block + 7 * s + 508, Utf8Hole},           // the last whole sector's end
      {(Layout::Last + 1) * Block + 40, LeHole},                // in the short last sector
      {(Layout::Last + 1) * Block + 97, Bytes("Hol")},          // cut by the end: no match
  };
}

// The file's bytes as a read of every byte gives them.
std::vector<uint8_t> Contents() {
  std::vector<uint8_t> bytes(static_cast<size_t>(Layout::Size), 0);
  for (int64_t b = 0; b <= Layout::Last + 1; ++b)
    if (b > Layout::Last || Layout::IsData(b))
      std::fill(bytes.begin() + b * Block,
                bytes.begin() + std::min<int64_t>((b + 1) * Block, Layout::Size), '.');
  for (const Plant& p : Plants()) std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + p.at);
  return bytes;
}

// Writes the data blocks only: the rest stays hole. False when the file
// system keeps no holes (then nothing here tests them).
bool WriteSparse(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ftruncate(fd, Layout::Size) == 0;
  for (int64_t b = 0; b <= Layout::Last + 1 && ok; ++b) {
    if (b <= Layout::Last && !Layout::IsData(b)) continue;
    const int64_t length = std::min<int64_t>(Block, Layout::Size - b * Block);
    ok = pwrite(fd, bytes.data() + b * Block, static_cast<size_t>(length), b * Block) == length;
  }
  const bool holes = ok && lseek(fd, Layout::BigHole * Block, SEEK_DATA) == Layout::Data5 * Block;
  close(fd);
  return holes;
}

struct Match {
  int64_t start;
  std::string encoding;
  bool operator==(const Match&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Match& m) {
  return out << m.encoding << " at " << m.start << " (sector " << m.start / 512 << ")";
}

// The first match at or after `from`, one position at a time over every
// byte; the earlier form wins where two start at one place.
Match Oracle(const std::vector<uint8_t>& bytes, const std::vector<search::EncodedPattern>& forms,
             int64_t from) {
  for (int64_t p = from; p < static_cast<int64_t>(bytes.size()); ++p)
    for (const search::EncodedPattern& f : forms) {
      const auto n = static_cast<int64_t>(f.bytes.size());
      if (p + n > static_cast<int64_t>(bytes.size())) continue;
      bool all = true;
      for (int64_t k = 0; k < n && all; ++k) {
        const uint8_t b = bytes[static_cast<size_t>(p + k)];
        all = b == f.bytes[static_cast<size_t>(k)] || b == f.other[static_cast<size_t>(k)];
      }
      if (all) return {p, f.encoding};
    }
  return {-1, ""};
}

std::vector<search::EncodedPattern> Forms(const std::string& typed, bool ignoreCase) {
  return search::EncodeText(search::TypedTextToUnicode(typed), ignoreCase);
}

// The bytes this process has read so far (reads and preads of any file).
int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  int64_t value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return -1;
}

class EncodedHoles : public testing_support::EditorTest {
 protected:
  // Ctrl-F for `typed` from `start`, answering the case question.
  void Find(const std::string& typed, const std::string& start, bool ignoreCase) {
    host.Key("C-f").Key("C-e").Type(typed).Key("Enter").Key("C-e").Type(start).Key("Enter");
    host.Key(ignoreCase ? "y" : "n");
  }
  // What the search showed: a match, or none with "Text NOT found." (then
  // left with Space).
  void Record(std::vector<Match>& into) {
    host.Check([&into] {
      if (HeadlessHost::ScreenText().find("Text NOT found.") != std::string::npos) {
        into.push_back({-1, ""});
      } else {
        into.push_back({search::EncodedSearch.MatchStart, search::EncodedSearch.Encoding});
        EXPECT_EQ(sectors::CurrentSector, search::EncodedSearch.MatchStart / 512)
            << "shown where it starts";
      }
    });
  }
};

TEST_F(EncodedHoles, EveryMatchAsAReadOfEveryByteFindsIt) {
  const std::vector<uint8_t> bytes = Contents();
  const std::string file = dir / "sparse.img";
  if (!WriteSparse(file, bytes)) GTEST_SKIP() << "the file system here keeps no holes";

  struct Search {
    std::string typed, start;
    bool ignoreCase;
    int repeats;  // Shift-F8s after Ctrl-F; -1: until "Text NOT found."
  };
  const std::vector<Search> searches = {
      {"Hole", "", false, -1},
      {"hole", "", true, -1},          // hOLE too
      {"\\u{0}A", "", false, -1},      // each form from the hole before "A\0"
      {"\\u{0}", "", false, 3},        // zeros: in data, then in the first hole
      {"\\u{0}", "131100", false, 2},  // in the middle of the 64 MiB hole
      {"\\u{0}", std::to_string(Layout::Data5 * 8 + 7), false, 2},  // in data before a hole
      {"\\u{0}\\u{0}\\u{0}", std::to_string(Layout::Hole6 * 8 - 1), false, 2},
  };
  std::vector<Match> expected, found;
  for (const Search& s : searches) {
    const auto forms = Forms(s.typed, s.ignoreCase);
    Match m = Oracle(bytes, forms, s.start.empty() ? 0 : std::stoll(s.start) * 512);
    expected.push_back(m);
    Find(s.typed, s.start, s.ignoreCase);
    Record(found);
    for (int k = 0; m.start >= 0 && (s.repeats < 0 || k < s.repeats); ++k) {
      expected.push_back(m = Oracle(bytes, forms, m.start + 1));
      host.Key("S-F8");
      Record(found);
    }
    if (m.start < 0) host.Key("Space");
  }
  host.Keys("Esc y");
  const int64_t before = BytesRead();
  Run({file});
  const int64_t read = BytesRead() - before;
  ASSERT_EQ(found.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(found[k], expected[k]) << "search " << k;
  // The planted texts the table means to show, each found.
  EXPECT_NE(
      std::find(expected.begin(), expected.end(), Match{Layout::Data5 * Block - 1, "UTF-16BE"}),
      expected.end());
  EXPECT_NE(
      std::find(expected.begin(), expected.end(), Match{Layout::Data4 * Block - 3, "UTF-16BE"}),
      expected.end());
  // Every search that ran to the end passed the 64 MiB hole: a scan that
  // read it would have read it each time.
  if (before < 0) GTEST_SKIP() << "no /proc/self/io here: the bytes read were not counted";
  EXPECT_LT(read, BigHoleBlocks * Block / 2) << "the holes were read";
}

// A text near the end of a 20 TiB sparse file on tmpfs, each form once: a
// scan that read the holes would take hours; a NUL character is found in a
// hole at once.
TEST_F(EncodedHoles, TwentyTebibytesOnTmpfs) {
  constexpr int64_t Count = 20LL * 1024 * 1024 * 1024 * 2;
  constexpr int64_t ZerosAt = Count - 1000;
  testing_support::HugeSparseFile huge = testing_support::MakeHugeSparseFile(Count * 512);
  if (!huge.dir) GTEST_SKIP() << huge.whyNot;
  const int fd = open(huge.path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const std::vector<uint8_t> zeros(16384, 0);
  EXPECT_EQ(pwrite(fd, zeros.data(), zeros.size(), ZerosAt * 512), 16384);
  // "past" in UTF-16LE after 16 KiB of written zeros, at the end of the
  // data: its last zero is the hole's first byte.
  EXPECT_EQ(pwrite(fd, "Xp\0a\0s\0t", 8, (ZerosAt + 39) * 512 + 504), 8);
  // "end" in UTF-16BE in the last sector, and in UTF-16LE a byte later
  // with the zero after it.
  EXPECT_EQ(pwrite(fd, "X\0e\0n\0d", 7, (Count - 1) * 512 + 100), 7);
  close(fd);
  host.Pause(5);
  std::vector<Match> found;
  Find("past", "", false);
  Record(found);
  Find("END", "", true);
  Record(found);
  host.Key("S-F8");
  Record(found);
  host.Key("S-F8");
  Record(found);
  host.Key("Space");
  Find("\\u{0}", "10000000000", false);
  Record(found);
  host.Keys("Esc y");
  Run({huge.path});
  EXPECT_EQ(found, (std::vector<Match>{{(ZerosAt + 39) * 512 + 505, "UTF-16LE"},
                                       {(Count - 1) * 512 + 101, "UTF-16BE"},
                                       {(Count - 1) * 512 + 102, "UTF-16LE"},
                                       {-1, ""},
                                       {10000000000LL * 512, "UTF-8"}}));
}

}  // namespace
