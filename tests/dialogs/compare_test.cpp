// The comparison target on the main screen: Shift-F5 opens it (and refuses
// the target itself), Ctrl-N and Ctrl-B go from difference to difference,
// the differing bytes are painted as cmp -l lists them, Ctrl-W shows the
// other side, a write is compared again, sizes that differ are said, and
// the map of the differences is saved in both forms; a sector the shown
// side cannot read is unknown to all of them, and each side keeps its own
// bad sectors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "config/colour_scheme.h"
#include "sectors/comparison.h"
#include "sectors/mapfile.h"
#include "sectors/sector_source.h"
#include "tests/support/editor_test.h"
#include "view/sector_view.h"

namespace {

using platform::HeadlessHost;
using testing_support::Cells;
using testing_support::ReadBytes;
using testing_support::ScopedEnv;

constexpr int Sector = 512;

// 8192 sectors (4 MiB), each its own number in eight digits, 64 times.
std::vector<uint8_t> NumberedImage(int sectors = 8192) {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(sectors) * Sector);
  char digits[16];
  for (int s = 0; s < sectors; ++s) {
    std::snprintf(digits, sizeof digits, "%08d", s);
    for (int i = 0; i < Sector / 8; ++i) bytes.insert(bytes.end(), digits, digits + 8);
  }
  return bytes;
}

// The offsets of `sector` that cmp -l lists for the two files.
std::set<int> CmpOffsets(const std::string& a, const std::string& b, int sector) {
  std::set<int> offsets;
  FILE* out = popen(("cmp -l '" + a + "' '" + b + "' 2>/dev/null").c_str(), "r");
  if (!out) return offsets;
  long long position = 0;
  int x = 0, y = 0;
  while (std::fscanf(out, "%lld %o %o", &position, &x, &y) == 3)
    if ((position - 1) / Sector == sector)
      offsets.insert(static_cast<int>((position - 1) % Sector));
  pclose(out);
  return offsets;
}

std::string TextOf(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

std::set<int> PaintedOffsets() {
  std::set<int> painted;
  const uint8_t changed = config::RoleAttr(config::RoleChanged);
  for (int o = 0; o < Sector; ++o)
    if (HeadlessHost::Attr(view::DumpRow(o), view::HexColumn(o)) == changed &&
        HeadlessHost::Attr(view::DumpRow(o), view::CharColumn(o)) == changed)
      painted.insert(o);
  return painted;
}

class Compare : public testing_support::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    std::vector<uint8_t> bytes = NumberedImage();
    original = BytesFile("orig.img", bytes);
    for (int i = 0; i < 7; ++i) bytes[300 * Sector + 10 + i] = "CHANGED"[i];
    bytes[5000 * Sector + 511] = 'X';
    copy = BytesFile("copy.img", bytes);
  }
  // Shift-F5 with a name typed into its prompt.
  HeadlessHost& OpenComparison(const std::string& name) {
    return host.Key("S-F5").Pause(5).Key("C-e").Type(name).Key("Enter").Pause(5);
  }
  // F4 with a sector number typed into its prompt.
  HeadlessHost& GoTo(const std::string& sector) {
    return host.Key("F4").Key("C-e").Type(sector).Key("Enter");
  }
  static std::string Shown() { return HeadlessHost::Line(12); }
  static std::string Cell() { return Cells(2, 16, 10); }
  std::string original, copy;
};

TEST_F(Compare, NextAndPreviousDifferenceAndTheMarks) {
  OpenComparison(copy)
      .Check([] {
        EXPECT_TRUE(sectors::Comparison.Open);
        EXPECT_EQ(Cell(), "same      ");
        EXPECT_TRUE(PaintedOffsets().empty());
      })
      .Key("C-n")
      .Pause(5)
      .Check([this] {
        EXPECT_EQ(sectors::CurrentSector, 300);
        EXPECT_NE(Shown().find("Differs in 7 bytes; 299 sectors equal"), std::string::npos)
            << Shown();
        EXPECT_EQ(PaintedOffsets(), CmpOffsets(original, copy, 300));
        EXPECT_EQ(Cell(), "7 differ  ");
      })
      .Key("C-n")
      .Pause(5)
      .Check([this] {
        EXPECT_EQ(sectors::CurrentSector, 5000);
        EXPECT_EQ(PaintedOffsets(), CmpOffsets(original, copy, 5000));
        EXPECT_EQ(PaintedOffsets(), std::set<int>{511});
        EXPECT_EQ(Cell(), "1 differ  ");
      })
      .Key("C-n")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Shown().find("No difference after sector 5000"), std::string::npos) << Shown();
        EXPECT_EQ(sectors::CurrentSector, 5000);
      })
      .Pause(2100)
      .Key("C-b")
      .Pause(5)
      .Check([] { EXPECT_EQ(sectors::CurrentSector, 300); })
      .Key("C-b")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Shown().find("No difference before sector 300"), std::string::npos) << Shown();
      })
      .Pause(2100)
      .Key("PgDn")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(PaintedOffsets().empty()) << "the marks of sector 300 are gone";
        EXPECT_EQ(Cell(), "same      ");
      })
      .Key("Esc")
      .Key("y");
  Run({original});
}

// Ctrl-W shows the other side at the same sector: its bytes, its name,
// the same cells marked; and back.
TEST_F(Compare, TheSwapShowsTheOtherSide) {
  OpenComparison(copy)
      .Key("C-n")
      .Pause(2100)
      .Key("C-w")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 300);
        EXPECT_TRUE(sectors::ComparisonShown());
        EXPECT_EQ(Cells(3, 66, 7), "CHANGED");
        EXPECT_EQ(Cells(2, 5, 8), "COPY.IMG");
        EXPECT_EQ(PaintedOffsets().size(), 7u);
      })
      .Key("F3")
      .Pause(5)
      .Check([] { EXPECT_NE(Shown().find("read-only"), std::string::npos) << Shown(); })
      .Pause(3100)
      .Key("C-w")
      .Pause(5)
      .Check([] {
        EXPECT_FALSE(sectors::ComparisonShown());
        EXPECT_EQ(Cells(3, 66, 7), "0003000");
        EXPECT_EQ(Cells(2, 5, 8), "ORIG.IMG");
      })
      .Key("Esc")
      .Key("y");
  Run({original});
}

// A write into the shown sector is compared again: the byte now differs.
TEST_F(Compare, AWriteUpdatesTheMarks) {
  OpenComparison(copy)
      .Key("F3")
      .Type("41")
      .Key("F4")
      .Pause(5)
      .Key("Y")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(PaintedOffsets(), std::set<int>{0});
        EXPECT_EQ(Cell(), "1 differ  ");
      })
      .Key("Esc")
      .Key("y");
  Run({original});
  EXPECT_EQ(ReadBytes(original)[0], 0x41);
}

// Sizes that differ are said; the sectors past the shorter end differ.
TEST_F(Compare, SizesThatDiffer) {
  std::vector<uint8_t> longer = NumberedImage(8200);
  const std::string longFile = BytesFile("longer.img", longer);
  OpenComparison(copy)
      .Check([] {
        EXPECT_NE(Shown().find("Sizes differ: 8200 sectors here, 8192 there"), std::string::npos)
            << Shown();
      })
      .Pause(3100)
      .Key("F4")
      .Key("C-e")
      .Type("5000")
      .Key("Enter")
      .Key("C-n")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 8192) << "the first sector the other lacks";
        EXPECT_EQ(Cell(), "no other  ");
      })
      .Pause(2100)
      .Key("C-w")
      .Key("F4")
      .Key("C-e")
      .Type("5000")
      .Key("Enter")
      .Key("C-n")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Shown().find("No difference up to sector 8191"), std::string::npos) << Shown();
      })
      .Pause(2100)
      .Key("Esc")
      .Key("y");
  Run({longFile});
}

// Sizes that differ and unreadable sectors (6000 on either side, 8192 on
// the longer): a sector the other lacks differs even where it cannot be
// read here, and Ctrl-N stops at it with no count of bytes it does not
// have; the shorter side's walk to its end still counts what it could not
// compare.
TEST_F(Compare, UnreadableSectorsAndSizesThatDiffer) {
  const std::string longFile = BytesFile("longer.img", NumberedImage(8200));
  host.PlanReadFault(6000).PlanReadFault(8192);
  OpenComparison(copy).Pause(3100);
  GoTo("5000")
      .Key("C-n")
      .Pause(3500)  // the read's "Read Error!" first
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 8192);
        EXPECT_NE(
            Shown().find("Differs (unreadable here); 3190 sectors equal on the way, 1 sector"),
            std::string::npos)
            << Shown();
        EXPECT_EQ(Cells(2, 70, 5), "(BAD)");
        EXPECT_EQ(Cell(), "no other  ");
      })
      .Pause(2100)
      .Key("C-w");
  GoTo("5000")
      .Key("C-n")
      .Pause(5)
      .Check([] {
        EXPECT_TRUE(sectors::ComparisonShown());
        const std::string screen = HeadlessHost::ScreenText();
        EXPECT_NE(screen.find("No difference up to sector 8191, this target's last;"),
                  std::string::npos)
            << screen;
        EXPECT_NE(screen.find("1 sector unknown (unreadable)"), std::string::npos) << screen;
      })
      .Pause(2100)
      .Key("Esc")
      .Key("y");
  Run({longFile});
}

// The target itself is refused, by identity (here through a link); a name
// that does not exist is told; Shift-F5 again offers to close.
TEST_F(Compare, RefusalsAndClosing) {
  const std::string link = dir / "link.img";
  ASSERT_EQ(symlink(original.c_str(), link.c_str()), 0);
  OpenComparison(link)
      .Check([] {
        EXPECT_NE(Shown().find("That is the target itself"), std::string::npos) << Shown();
        EXPECT_FALSE(sectors::Comparison.Open);
      })
      .Pause(3100);
  OpenComparison(dir / "missing.img")
      .Check([] { EXPECT_NE(Shown().find("Not found"), std::string::npos) << Shown(); })
      .Pause(3100);
  OpenComparison(copy)
      .Key("C-n")
      .Pause(2100)
      .Key("S-F5")
      .Pause(5)
      .Check([] { EXPECT_NE(HeadlessHost::Line(11).find("Compared with"), std::string::npos); })
      .Key("c")
      .Pause(5)
      .Check([] {
        EXPECT_FALSE(sectors::Comparison.Open);
        EXPECT_TRUE(PaintedOffsets().empty());
        EXPECT_EQ(Cells(2, 5, 21), "ORIG.IMG             ") << "the cell is gone";
      })
      .Key("C-n")
      .Key("Esc")
      .Key("y");
  Run({original});
}

// The map of the differences, in the ddrescue form and as ranges.
TEST_F(Compare, TheMapOfTheDifferences) {
  const std::string map = dir / "diff.map", ranges = dir / "diff.txt";
  OpenComparison(copy)
      .Key("S-F5")
      .Key("m")
      .Key("C-e")
      .Type(map)
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Shown().find("2 sectors differ; map saved"), std::string::npos) << Shown();
      })
      .Pause(2100)
      .Key("S-F5")
      .Key("r")
      .Key("C-e")
      .Type(ranges)
      .Key("Enter")
      .Pause(2100)
      .Key("S-F5")
      .Key("m")
      .Key("C-e")
      .Type(map)
      .Key("Enter")
      .Pause(5)
      .Check([] { EXPECT_NE(Shown().find("exists"), std::string::npos) << Shown(); })
      .Pause(2100)
      .Key("Esc")
      .Key("y");
  Run({original});
  const std::string mapText = TextOf(map);
  EXPECT_NE(mapText.find("0x0000000000400000     +               1\n"), std::string::npos)
      << mapText;
  EXPECT_NE(mapText.find("0x00000000  0x00025800  +\n"
                         "0x00025800  0x00000200  -\n"
                         "0x00025A00  0x0024B600  +\n"
                         "0x00271000  0x00000200  -\n"
                         "0x00271200  0x0018EE00  +\n"),
            std::string::npos)
      << mapText;
  const std::string rangeText = TextOf(ranges);
  EXPECT_EQ(rangeText.substr(rangeText.find('\n') + 1), "300\n5000\n");
}

// A sector the shown side cannot read is unknown, never a difference: not
// to the marks (no cell painted, the mark's own colour kept, "unknown" in
// the cell, in edit mode too), not to Ctrl-N, which passes it and counts
// it apart, nor to the map. Sector 300 fails on whichever side is shown: the
// target itself, or the comparison target after Ctrl-W; the other side
// reads.
struct UnreadableCase {
  const char* name;
  bool swapped;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.name;
}

class CompareUnreadable : public Compare, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(CompareUnreadable, IsUnknownAndCountedApart) {
  const std::string ranges = dir / "diff.txt";
  host.PlanReadFault(300);
  OpenComparison(copy);
  if (GetParam().swapped) host.Key("C-w").Pause(5);
  const auto atSector300 = [](const char* where) {
    return [where] {
      EXPECT_EQ(sectors::CurrentSector, 300) << where;
      EXPECT_EQ(Cells(2, 70, 5), "(BAD)") << where;
      EXPECT_EQ(Cell(), "unknown   ") << where;
      EXPECT_TRUE(PaintedOffsets().empty()) << where;
    };
  };
  host.Key("C-n")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 5000);
        EXPECT_NE(
            Shown().find("Differs in 1 bytes; 4998 sectors equal on the way, 1 sector unknown"),
            std::string::npos)
            << Shown();
        EXPECT_EQ(PaintedOffsets(), std::set<int>{511});
      })
      .Pause(2100);
  GoTo("300").Pause(5).Check(atSector300("shown")).Check([] {
    // The cell painted as differing at 5000 keeps the mark's colour.
    EXPECT_EQ(HeadlessHost::Attr(view::DumpRow(511), view::HexColumn(511)),
              config::RoleAttr(config::RoleWait));
  });
  // Edit mode shows the sector's zeros; they are still none of its bytes.
  // (The comparison side is not edited.)
  if (!GetParam().swapped) host.Key("F3").Pause(5).Check(atSector300("in edit mode")).Key("Esc");
  host.Pause(5)
      .Key("S-F5")
      .Key("r")
      .Key("C-e")
      .Type(ranges)
      .Key("Enter")
      .Pause(5)
      .Check([] {
        EXPECT_NE(Shown().find("1 sector differ, 1 unknown; map saved"), std::string::npos)
            << Shown();
      })
      .Pause(2100)
      .Key("Esc")
      .Key("y");
  Run({original});
  const std::string rangeText = TextOf(ranges);
  EXPECT_EQ(rangeText.substr(rangeText.find('\n') + 1), "? 300\n5000\n");
}

INSTANTIATE_TEST_SUITE_P(BothSides, CompareUnreadable,
                         testing::Values(UnreadableCase{"TargetShown", false},
                                         UnreadableCase{"AfterSwap", true}),
                         [](const testing::TestParamInfo<UnreadableCase>& info) {
                           return std::string(info.param.name);
                         });

// The bad-sector set is the shown side's, and the setting's map the
// target's: a sector found unreadable on one side is read on the other
// after Ctrl-W (and is unknown there: the first side's set holds it), stays
// unreadable and unread on the first after Ctrl-W back, and reaches
// DEXLON_MAPFILE only when it is the target's. Sector 300 fails its first two reads (a read and its retry) on
// whichever side is shown first, then reads.
struct BadSectorsCase {
  const char* name;
  bool comparisonFirst;  // the comparison side is shown first (Ctrl-W)
};

void PrintTo(const BadSectorsCase& c, std::ostream* out) {
  *out << c.name;
}

class CompareBadSectors : public Compare, public testing::WithParamInterface<BadSectorsCase> {};

// The bad blocks of a mapfile as (position, size); none when it is missing.
std::vector<std::pair<int64_t, int64_t>> BadBlocks(const std::string& path) {
  std::vector<std::pair<int64_t, int64_t>> bad;
  if (access(path.c_str(), F_OK) != 0) return bad;
  const sectors::MapParse parse = sectors::ParseMapfile(TextOf(path));
  EXPECT_TRUE(parse.ok) << parse.reason;
  for (const sectors::MapBlock& block : parse.map.blocks)
    if (sectors::MapStatusIsBad(block.status)) bad.emplace_back(block.pos, block.size);
  return bad;
}

TEST_P(CompareBadSectors, EachSideKeepsItsOwn) {
  const bool comparisonFirst = GetParam().comparisonFirst;
  const std::string map = dir / "target.map";
  ScopedEnv setting("DEXLON_MAPFILE", map);
  host.PlanReadFault(300, {EIO, 2});
  // The characters from offset 10 on of the side that reads.
  const std::string reading = comparisonFirst ? "0003000" : "CHANGED";
  OpenComparison(copy);
  if (comparisonFirst) host.Key("C-w").Pause(5);
  GoTo("300")
      .Pause(3500)
      .Check([this] {
        EXPECT_EQ(Cells(2, 70, 5), "(BAD)");
        EXPECT_EQ(Cell(), "unknown   ");
        EXPECT_EQ(host.ReadAttempts(300), 2);
      })
      .Key("C-w")
      .Pause(5)
      .Check([this, reading] {
        EXPECT_EQ(Cells(2, 70, 5), "     ");
        EXPECT_EQ(Cells(3, 66, 7), reading);
        // The first side's set holds it: it is not compared.
        EXPECT_EQ(Cell(), "unknown   ");
        EXPECT_TRUE(PaintedOffsets().empty());
        EXPECT_FALSE(sectors::SectorKnownBad(300));
        EXPECT_TRUE(sectors::OtherSectorKnownBad(300));
        EXPECT_EQ(host.ReadAttempts(300), 3);
      })
      .Key("C-w")
      .Pause(5)
      .Check([this] {
        EXPECT_EQ(Cells(2, 70, 5), "(BAD)");
        EXPECT_TRUE(sectors::SectorKnownBad(300));
        EXPECT_EQ(host.ReadAttempts(300), 3) << "a sector of the side's set is not read again";
      })
      .Key("Esc")
      .Key("y");
  Run({original});
  // Only the target's own bad sector is in its map.
  using Blocks = std::vector<std::pair<int64_t, int64_t>>;
  const Blocks expected = comparisonFirst ? Blocks{} : Blocks{{300 * Sector, Sector}};
  EXPECT_EQ(BadBlocks(map), expected);
}

INSTANTIATE_TEST_SUITE_P(BothSides, CompareBadSectors,
                         testing::Values(BadSectorsCase{"TargetFirst", false},
                                         BadSectorsCase{"ComparisonFirst", true}),
                         [](const testing::TestParamInfo<BadSectorsCase>& info) {
                           return std::string(info.param.name);
                         });

// A sector the side not shown cannot read joins that side's set when the
// marks read it: neither a redraw nor a walk reads it again (it stays
// unknown), and Ctrl-W shows it bad at once. Sector 300 reads once (the
// target's read), then fails twice (the comparison side's read and its
// retry), then reads: every later attempt is the target's.
TEST_F(Compare, TheSideNotShownKeepsItsBadSectors) {
  host.PlanReadFault(300, {EIO, 2, 0, 1});
  OpenComparison(copy);
  const auto unknownAt300 = [this](int attempts) {
    return [this, attempts] {
      EXPECT_EQ(sectors::CurrentSector, 300);
      EXPECT_EQ(Cells(2, 70, 5), "     ");
      EXPECT_EQ(Cells(3, 66, 7), "0003000");
      EXPECT_EQ(Cell(), "unknown   ");
      EXPECT_TRUE(PaintedOffsets().empty());
      EXPECT_FALSE(sectors::SectorKnownBad(300));
      EXPECT_TRUE(sectors::OtherSectorKnownBad(300));
      EXPECT_EQ(host.ReadAttempts(300), attempts);
    };
  };
  const auto walkedTo5000 = [this](int attempts) {
    return [this, attempts] {
      EXPECT_EQ(sectors::CurrentSector, 5000);
      EXPECT_NE(Shown().find("Differs in 1 bytes; 4699 sectors equal on the way, 1 sector unknown"),
                std::string::npos)
          << Shown();
      EXPECT_EQ(host.ReadAttempts(300), attempts) << "the side not shown does not read it";
    };
  };
  GoTo("300").Pause(5).Check(unknownAt300(3));
  GoTo("300").Pause(5).Check(unknownAt300(4));
  GoTo("299").Pause(5).Key("C-n").Pause(5).Check(walkedTo5000(5)).Pause(2100);
  GoTo("299").Pause(5).Key("C-n").Pause(5).Check(walkedTo5000(6)).Pause(2100);
  GoTo("300")
      .Pause(5)
      .Check(unknownAt300(7))
      .Key("C-w")
      .Pause(5)
      .Check([this] {
        EXPECT_TRUE(sectors::ComparisonShown());
        EXPECT_EQ(Cells(2, 70, 5), "(BAD)");
        EXPECT_EQ(Cell(), "unknown   ");
        EXPECT_TRUE(sectors::SectorKnownBad(300));
        EXPECT_FALSE(sectors::OtherSectorKnownBad(300));
        EXPECT_EQ(host.ReadAttempts(300), 7) << "a known bad sector is not read again";
      })
      .Key("Esc")
      .Key("y");
  Run({original});
}

}  // namespace
