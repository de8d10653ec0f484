// What a search finds and how it shows it, on the real program: matches
// within one sector, overlapping matches, the case rules, the highlight in
// the colour of found bytes and the keys that take it away, Shift-F8.
#include <gtest/gtest.h>

#include "search/search_state.h"
#include "sectors/sector_source.h"
#include "tests/search/search_fixture.h"

namespace {

using platform::HeadlessHost;
using platform::ToneRecord;
using search_testing::FindHexKeys;
using search_testing::FindTextKeys;
using search_testing::FoundOffsets;
using search_testing::Plant;
using search_testing::Sectors;
using testing_support::Cells;

const ToneRecord ClickTone{1000, 10};

class Matching : public testing_support::EditorTest {};

// One search on a fresh run: a text (with its case answer) or a hex text.
struct Search {
  const char* what;
  const char* text;  // F8 text, or null
  const char* hex;   // F6 text, or null
  const char* caseAnswer;
};

void RunSearch(platform::HeadlessHost& h, const Search& s) {
  // A text search ignoring case first, found nowhere: its case answer
  // stays for the hex searches.
  FindTextKeys(h, "zq");
  h.Key("y").Pause(5).Key("Space").Pause(5);
  if (s.text) {
    FindTextKeys(h, s.text);
    h.Key(s.caseAnswer);
  } else {
    FindHexKeys(h, s.hex);
  }
  h.Pause(5);
}

TEST(MatchingRules, WhatIsFoundWhere) {
  struct Case {
    Search search;
    const char* planted;  // in sector 1 at offset 40 (sector 0 stays blank)
    int32_t sector;       // where the search stops; -1: nothing found
    std::vector<int> painted;
  } cases[] = {
      {{"AA in AAA: twice", "AA", nullptr, "n"}, "AAA", 1, {40, 41, 42}},
      {{"abc ignoring case finds ABC", "abc", nullptr, "y"}, "ABC", 1, {40, 41, 42}},
      {{"abc ignoring case finds aBc", "abc", nullptr, "y"}, "aBc", 1, {40, 41, 42}},
      {{"abc with case finds no ABC", "abc", nullptr, "n"}, "ABC", -1, {}},
      // The line editor takes typed characters 32-127; byte 130 (an
      // accented e) is written in hex. Case is ignored in both searches.
      {{"130 is no e", "cafe", nullptr, "y"}, "CAF\x82", -1, {}},
      {{"130 matches itself", nullptr, "63 61 66 82", nullptr}, "CAF\x82", 1, {40, 41, 42, 43}},
      {{"130 is not its upper case", nullptr, "63 61 66 82", nullptr}, "CAF\x90", -1, {}},
      {{"hex pairs with blanks", nullptr, "41 42 43", nullptr}, "ABC", 1, {40, 41, 42}},
      {{"hex pairs without blanks", nullptr, "414243", nullptr}, "ABC", 1, {40, 41, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search.what);
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    std::vector<uint8_t> bytes = Sectors(4, 0x20);
    Plant(bytes, 1, 40, c.planted);
    testing_support::WriteBytes(dir / "rules.bin", bytes);
    HeadlessHost h;
    RunSearch(h, c.search);
    h.Check([&] {
      EXPECT_EQ(search::MatchShown, c.sector >= 0);
      if (c.sector >= 0) {
        EXPECT_EQ(sectors::CurrentSector, c.sector);
      }
      if (c.sector < 0) {
        EXPECT_EQ(Cells(12, 25, 15), "Text NOT found.");
      }
      EXPECT_EQ(FoundOffsets(), c.painted);
    });
    testing_support::RunProgram(h, {dir / "rules.bin"});
    EXPECT_TRUE(h.ScriptDone());
  }
}

// The case answer of the last text search stays in force for hex searches.
TEST_F(Matching, HexSixtyOneFindsFortyOneAfterATextSearchIgnoringCase) {
  std::vector<uint8_t> bytes = Sectors(6, 0x20);
  Plant(bytes, 2, 7, "x");
  Plant(bytes, 4, 9, "A");
  std::string file = BytesFile("case.bin", bytes);
  FindTextKeys(host, "X");
  host.Key("y").Pause(5).Check([] { EXPECT_EQ(sectors::CurrentSector, 2); });
  FindHexKeys(host, "61");
  host.Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 4);
    EXPECT_EQ(FoundOffsets(), std::vector<int>{9});
  });
  Run({file});
}

TEST_F(Matching, APatternSplitBetweenTwoSectorsIsNotFound) {
  std::vector<uint8_t> bytes = Sectors(4, 0x20);
  Plant(bytes, 1, 509, "SPL");
  Plant(bytes, 2, 0, "IT");
  std::string file = BytesFile("split.bin", bytes);
  FindTextKeys(host, "SPLIT");
  host.Key("n").Pause(5).Check([] {
    EXPECT_EQ(Cells(12, 25, 15), "Text NOT found.");
    EXPECT_FALSE(search::MatchShown);
  });
  Run({file});
}

// A match is painted in the colour of found bytes, each byte with its own
// glyph whatever the toggles say, running on into the next row; the dump's
// other bytes keep their dots.
TEST_F(Matching, TheHighlightShowsEachByteAndWrapsToTheNextRow) {
  std::vector<uint8_t> bytes = Sectors(2, 0x01);
  Plant(bytes, 0, 20, "\x01\x02\x03\x04\x05\x06");
  Plant(bytes, 0, 19, "\x09");
  std::string file = BytesFile("glyphs.bin", bytes);
  FindHexKeys(host, "01 02 03 04 05 06");
  host.Pause(5).Check([] {
    EXPECT_EQ(FoundOffsets(), (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(Cells(3, 76, 4), "☺☻♥♦");  // offsets 20-23 at the row's end
    EXPECT_EQ(Cells(4, 56, 3), "♣♠.");   // 24 and 25 on the next row; 26 a dot
    EXPECT_EQ(Cells(3, 47, 8), "01020304");
    EXPECT_EQ(Cells(4, 7, 4), "0506");
    EXPECT_EQ(Cells(3, 75, 1), ".");
  });
  Run({file});
}

// The keys that leave the sector, search or seek take a shown match away
// before their command; F7 and the other toggles keep it.
TEST(MatchClearing, WhichKeysTakeTheMatchAway) {
  struct Case {
    const char* keys;  // pressed with a match shown in sector 2 of 5
    bool cleared;
  } cases[] = {
      {"Home", true},   {"End", true},      {"PgUp", true},   {"PgDn", true},   {"Up", true},
      {"Down", true},   {"Left", true},     {"Right", true},  {"Tab", true},    {"S-Tab", true},
      {"F4 Esc", true}, {"S-F4 Esc", true}, {"F6 Esc", true}, {"F8 Esc", true}, {"F7", false},
      {"S-F7", false},  {"A-F7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    testing_support::ResetProgramState();
    testing_support::TempDir dir;
    std::vector<uint8_t> bytes = Sectors(5, 0x20);
    Plant(bytes, 2, 100, "mark");
    testing_support::WriteBytes(dir / "clear.bin", bytes);
    HeadlessHost h;
    FindTextKeys(h, "mark");
    h.Key("n").Pause(5).Check([] { ASSERT_EQ(FoundOffsets().size(), 4u); });
    h.Keys(c.keys).Pause(5).Check([&] {
      EXPECT_EQ(FoundOffsets().empty(), c.cleared);
      EXPECT_EQ(search::MatchShown, !c.cleared);
    });
    testing_support::RunProgram(h, {dir / "clear.bin"});
    EXPECT_TRUE(h.ScriptDone());
  }
}

// Shift-F8 goes on from the next sector (not to a second match in the same
// sector); at the last sector, or with nothing searched yet, it clicks.
TEST_F(Matching, ShiftF8SearchesOnFromTheNextSector) {
  std::vector<uint8_t> bytes = Sectors(8, 0x20);
  Plant(bytes, 1, 10, "key");
  Plant(bytes, 1, 300, "key");
  Plant(bytes, 5, 20, "key");
  std::string file = BytesFile("repeat.bin", bytes);
  host.Key("S-F8").Pause(5).Check([&] {
    EXPECT_EQ(host.Tones(), std::vector<ToneRecord>{ClickTone});
    host.ClearTones();
  });
  FindTextKeys(host, "key");
  host.Key("n")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 1);
        EXPECT_EQ(FoundOffsets(), (std::vector<int>{10, 11, 12, 300, 301, 302}));
      })
      .Key("S-F8")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(sectors::CurrentSector, 5);
        EXPECT_EQ(FoundOffsets(), (std::vector<int>{20, 21, 22}));
      })
      .Key("S-F8")
      .Pause(5)
      .Check([] {
        // Nothing after sector 5: the message, then back to sector 5.
        EXPECT_EQ(Cells(12, 25, 15), "Text NOT found.");
      })
      .Key("Space")
      .Pause(5)
      .Check([&] {
        EXPECT_EQ(sectors::CurrentSector, 5);
        host.ClearTones();
      })
      .Keys("End S-F8")
      .Pause(5)
      .Check([&] { EXPECT_EQ(host.Tones(), std::vector<ToneRecord>{ClickTone}); });
  Run({file});
}

// A key stops the scan after the sector being searched; without a match
// the message says so and the sector of the command comes back.
TEST_F(Matching, AKeyAbortsTheScan) {
  std::vector<uint8_t> bytes = Sectors(2000, 0x20);
  Plant(bytes, 1500, 0, "far");
  std::string file = BytesFile("abort.bin", bytes);
  host.Keys("PgDn PgDn PgDn");
  FindTextKeys(host, "far");
  // Typed ahead of the scan: it is seen before the start sector, which is
  // still searched.
  host.Keys("n Space")
      .Check([] {
        EXPECT_EQ(Cells(12, 25, 31), "Search ABORTED.  Press any key:");
        EXPECT_EQ(sectors::CurrentSector, 3);
      })
      .Key("Space")
      .Pause(5)
      .Check([] {
        EXPECT_EQ(Cells(2, 27, 28), "Sector:        3 of     1999");
        EXPECT_FALSE(search::MatchShown);
      });
  Run({file});
}

// The key that stops a scan that found a match is left for the command
// loop: here PgDn, which then moves on.
TEST_F(Matching, AKeyAfterAMatchIsLeftForTheCommandLoop) {
  std::vector<uint8_t> bytes = Sectors(6, 0x20);
  Plant(bytes, 0, 0, "here");
  std::string file = BytesFile("keep.bin", bytes);
  FindTextKeys(host, "here");
  host.Keys("n PgDn").Pause(5).Check([] {
    EXPECT_EQ(sectors::CurrentSector, 1);
    EXPECT_TRUE(FoundOffsets().empty());
  });
  Run({file});
}

}  // namespace
