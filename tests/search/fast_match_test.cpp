// The fast match against the plain definition of a match, for every engine:
// the pattern at a position of the sector where it ends within the valid
// bytes, compared byte for byte (a-z folded when case is ignored).
#include "search/fast_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "search/char_fold.h"

namespace {

using search::FirstSectorHoldingMatchWith;
using search::MatchEngine;
using search::PrepareFilter;

constexpr int Sector = 512;
constexpr MatchEngine Engines[] = {MatchEngine::Portable, MatchEngine::Sse2, MatchEngine::Avx2};

const char* Name(MatchEngine e) {
  return e == MatchEngine::Portable ? "portable" : e == MatchEngine::Sse2 ? "sse2" : "avx2";
}

// Sectors with the tail the filter may read; the tail is filled with bytes
// that would complete a match, so reading them would show.
struct Sectors {
  explicit Sectors(int count, uint8_t fill = 0)
      : bytes(static_cast<size_t>(count) * Sector + search::SectorTailBytes, fill) {}
  uint8_t* at(int sector, int offset = 0) { return bytes.data() + sector * Sector + offset; }
  void Put(int sector, int offset, const std::string& text) {
    std::memcpy(at(sector, offset), text.data(), text.size());
  }
  int count() const { return static_cast<int>((bytes.size() - search::SectorTailBytes) / Sector); }
  std::vector<uint8_t> bytes;
};

// The definition, position by position.
int Reference(const std::string& pattern, bool ignoreCase, Sectors& s, int validBytes) {
  const int length = static_cast<int>(pattern.size());
  for (int sector = 0; sector < s.count(); ++sector)
    for (int i = 0; i + length <= validBytes; ++i) {
      bool all = true;
      for (int k = 0; k < length && all; ++k) {
        uint8_t a = *s.at(sector, i + k), b = static_cast<uint8_t>(pattern[k]);
        all = ignoreCase ? search::FoldCase(a) == search::FoldCase(b) : a == b;
      }
      if (all) return sector;
    }
  return s.count();
}

int Fast(MatchEngine e, const std::string& pattern, bool ignoreCase, Sectors& s,
         int validBytes = Sector) {
  return FirstSectorHoldingMatchWith(e, PrepareFilter(pattern, ignoreCase), s.bytes.data(),
                                     s.count(), validBytes);
}

// The same with the filter chosen from the sectors themselves.
int FastFromData(MatchEngine e, const std::string& pattern, bool ignoreCase, Sectors& s,
                 int validBytes = Sector) {
  const size_t sample = static_cast<size_t>(s.count()) * Sector;
  return FirstSectorHoldingMatchWith(e, PrepareFilter(pattern, ignoreCase, s.bytes.data(), sample),
                                     s.bytes.data(), s.count(), validBytes);
}

// How many starting positions of the sectors the filter lets through.
int Candidates(const search::MatchFilter& f, Sectors& s) {
  int n = 0;
  const int last = Sector - static_cast<int>(f.pattern.size());
  for (int sector = 0; sector < s.count(); ++sector)
    for (int i = 0; i <= last; ++i) {
      const uint8_t x = *s.at(sector, i + f.first), y = *s.at(sector, i + f.second);
      n += (x == f.firstByte || x == f.firstOther) && (y == f.secondByte || y == f.secondOther);
    }
  return n;
}

TEST(FastMatch, PlacesInASector) {
  struct Case {
    const char* what;
    std::string pattern;
    int offset;  // where the pattern is put in sector 2 of 4
    int validBytes;
    bool found;
  } cases[] = {
      {"first byte", "ABCDEFGH", 0, 512, true},
      {"ending at the last byte", "ABCDEFGH", 504, 512, true},
      {"ending at the valid bytes' end", "XY", 98, 100, true},
      {"one byte past the valid bytes", "XY", 99, 100, false},
      {"wholly past the valid bytes", "XY", 300, 100, false},
      {"a single byte at 511", "\x7F", 511, 512, true},
      {"between two block boundaries", "0123456789abcdefghijklmnopqrst", 17, 512, true},
      {"across a 32-byte block", "needle", 29, 512, true},
      {"a repeated byte", "QQQQ", 250, 512, true},
      {"zeros then one", std::string("\0\0\0\x01", 4), 480, 512, true},
  };
  for (MatchEngine e : Engines)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(e)) + ": " + c.what);
      Sectors s(4, 0x20);
      s.Put(2, c.offset, c.pattern);
      EXPECT_EQ(Fast(e, c.pattern, false, s, c.validBytes), c.found ? 2 : 4);
    }
}

// A pattern split between the end of one sector and the start of the next
// is in neither; the filter's reading past a sector's end finds nothing
// there either.
TEST(FastMatch, NeverAcrossSectorsOrIntoTheTail) {
  const std::string pattern = "SPLITME";
  for (MatchEngine e : Engines) {
    SCOPED_TRACE(Name(e));
    Sectors s(3);
    s.Put(0, 509, "SPL");
    s.Put(1, 0, "ITME");
    std::memcpy(s.at(2, 508), "SPLI", 4);
    std::memcpy(s.at(3), "TME", 3);  // the tail after the last sector
    EXPECT_EQ(Fast(e, pattern, false, s), 3);
    // "LI" ends at 512 in sector 2, one past 511 valid bytes.
    EXPECT_EQ(Fast(e, "LI", false, s, 511), 3);
    EXPECT_EQ(Fast(e, "LI", false, s, 512), 2);
  }
}

TEST(FastMatch, IgnoringCaseFoldsOnlyAToZ) {
  struct Case {
    std::string pattern, sectorText;
    bool ignoreCase, found;
  } cases[] = {
      {"abc", "ABC", true, true},          {"abc", "aBc", true, true},
      {"ABC", "abc", true, true},          {"abc", "ABC", false, false},
      {"caf\x82", "CAF\x82", true, true},   // byte 130 matches only itself
      {"caf\x82", "CAFE", true, false},     // not its unaccented letter
      {"caf\x82", "CAF\x90", true, false},  // nor its upper-case form
      {"[@]", "{`}", true, false},          // neighbours of the letters are no letters
      {"a1b2", "A1B2", true, true},
  };
  for (MatchEngine e : Engines)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(e)) + ": " + c.pattern + " in " + c.sectorText);
      Sectors s(2, 0xFF);
      s.Put(1, 200, c.sectorText);
      EXPECT_EQ(Fast(e, c.pattern, c.ignoreCase, s), c.found ? 1 : 2);
    }
}

TEST(FastMatch, TheFirstOfManySectors) {
  for (MatchEngine e : Engines) {
    SCOPED_TRACE(Name(e));
    Sectors s(512);
    s.Put(300, 10, "mark");
    s.Put(400, 10, "mark");
    EXPECT_EQ(Fast(e, "mark", false, s), 300);
    EXPECT_EQ(FirstSectorHoldingMatchWith(e, PrepareFilter("mark", false), s.at(301), 200, Sector),
              99);
  }
}

// Random sectors with near misses planted: every engine answers as the
// definition does, for many patterns, lengths and valid-byte counts.
TEST(FastMatch, AgreesWithTheDefinitionOnRandomSectors) {
  std::mt19937 random(20240607);
  auto byte = [&](const std::string& alphabet) { return alphabet[random() % alphabet.size()]; };
  const std::string alphabets[] = {"ab", "aAbB\x82", std::string("\0\x01\xFF", 3)};
  for (int round = 0; round < 300; ++round) {
    const std::string& alphabet = alphabets[round % 3];
    std::string pattern;
    const int length = 1 + static_cast<int>(random() % 9);
    for (int k = 0; k < length; ++k) pattern += byte(alphabet);
    Sectors s(6);
    for (uint8_t& b : s.bytes) b = static_cast<uint8_t>(byte(alphabet));
    const bool ignoreCase = round % 2 == 1;
    const int validBytes = round % 5 == 0 ? static_cast<int>(random() % 513) : Sector;
    const int expected = Reference(pattern, ignoreCase, s, validBytes);
    for (MatchEngine e : Engines) {
      EXPECT_EQ(Fast(e, pattern, ignoreCase, s, validBytes), expected)
          << Name(e) << " round " << round << " length " << length << " valid " << validBytes;
      EXPECT_EQ(FastFromData(e, pattern, ignoreCase, s, validBytes), expected)
          << Name(e) << " round " << round << " from the data";
    }
  }
}

TEST(FastMatch, FiltersOnTheRarestBytes) {
  // Zeros are the commonest bytes on a disk: the filter avoids them.
  auto f = PrepareFilter(std::string("\0\0\0\0\0\0\0\x01", 8), false);
  EXPECT_EQ(f.firstByte, 0x01);
  EXPECT_EQ(f.first, 7);
  EXPECT_EQ(f.secondByte, 0x00);
  // A letter counts with both cases when case is ignored; the filter holds both.
  f = PrepareFilter("ex", true);
  EXPECT_EQ(f.pattern, "EX");
  EXPECT_EQ(f.firstByte, 'X');
  EXPECT_EQ(f.firstOther, 'x');
  // One value repeated: its two ends.
  f = PrepareFilter("zzzz", false);
  EXPECT_EQ(f.first, 0);
  EXPECT_EQ(f.second, 3);
}

// The filter's bytes chosen from the data: on ABAB... a pair of two fixed
// rare bytes lets half of all positions through, while the pattern holds a
// pair that never agrees there; and where the data cannot tell pairs apart
// (zeros), the general table still keeps the filter off the zeros.
TEST(FastMatch, TheFilterBytesComeFromTheData) {
  Sectors abab(64);
  for (size_t i = 0; i < abab.bytes.size(); ++i) abab.bytes[i] = i % 2 ? 'B' : 'A';
  const size_t sample = 64 * Sector;
  for (const std::string& pattern : std::vector<std::string>{
           "ABABABBA", "AABB", "BAAB", std::string(62, 'A') + "BA", "abababba"}) {
    SCOPED_TRACE(pattern);
    const bool ignoreCase = pattern[0] == 'a';
    const search::MatchFilter fromData =
        PrepareFilter(pattern, ignoreCase, abab.bytes.data(), sample);
    EXPECT_EQ(Candidates(fromData, abab), 0);
    EXPECT_EQ(fromData.pattern, PrepareFilter(pattern, ignoreCase).pattern);
    for (MatchEngine e : Engines) EXPECT_EQ(FastFromData(e, pattern, ignoreCase, abab), 64);
  }
  EXPECT_GT(Candidates(PrepareFilter("ABABABBA", false), abab), 64 * 200) << "the collapse";

  Sectors zeros(8);
  const std::string pattern("\0\0\0\0\0\0\0\x01", 8);
  const auto f = PrepareFilter(pattern, false, zeros.bytes.data(), 8 * Sector);
  EXPECT_EQ(f.firstByte, 0x01);
  EXPECT_EQ(f.first, 7);
  // A sample shorter than the pattern says nothing: the table decides.
  const auto none = PrepareFilter("ex", true, zeros.bytes.data(), 1);
  EXPECT_EQ(none.firstByte, 'X');
}

TEST(FastMatch, NothingToMatch) {
  for (MatchEngine e : Engines) {
    Sectors s(2);
    EXPECT_EQ(Fast(e, "longer than the valid bytes", false, s, 10), 2) << Name(e);
    EXPECT_EQ(FirstSectorHoldingMatchWith(e, PrepareFilter("x", false), s.bytes.data(), 0, Sector),
              0);
  }
}

}  // namespace
