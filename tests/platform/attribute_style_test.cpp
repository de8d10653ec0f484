/*
 * Checks how a PC text attribute byte turns into foreground, background and flags under each of
 * three palettes. Show flattens a style into one line of text, so a table row can state the whole
 * look as a string and a mismatch prints both sides in full. The colour numbers expected in the
 * second test follow the permutation that the first one pins down.
 */
#include "platform/terminal/attribute_style.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using platform::StyleForAttribute;
using platform::TerminalPalette;

// Both colours are printed even when they are -1, flags only when set and in this fixed order, so
// an expected string must say "bold blink" and not "blink bold".
std::string Show(const platform::CellStyle& s) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "fg %d bg %d", s.foreground, s.background);
  std::string text = buffer;
  if (s.bold) text += " bold";
  if (s.dim) text += " dim";
  if (s.underline) text += " underline";
  if (s.reverse) text += " reverse";
  if (s.blink) text += " blink";
  if (s.invisible) text += " invisible";
  return text;
}

TEST(AttributeStyle, PcColoursMapToAnsiIndices) {
  // The permutation swaps bits 0 and 2 and keeps bits 1 and 3: PC 3 (0011) becomes 6 (0110), PC 14
  // (1110) becomes 11 (1011).
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc)
    EXPECT_EQ(platform::AnsiColour(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(AttributeStyle, LooksPerPalette) {
  struct Row {
    TerminalPalette palette;
    int attr;
    const char* expected;
  };
  // With sixteen colours 0x9F splits into foreground 15, background 1 (ANSI 4) and bit 7 for
  // blink. With eight, the foreground's bit 3 can only show as bold: in 0x1E, 14 is 8 + 6, and 6
  // maps to 3.
  const Row rows[] = {
      {TerminalPalette::SixteenColours, 0x07, "fg 7 bg 0"},
      {TerminalPalette::SixteenColours, 0x1E, "fg 11 bg 4"},  // yellow on blue
      {TerminalPalette::SixteenColours, 0x4F, "fg 15 bg 1"},  // white on red
      {TerminalPalette::SixteenColours, 0x36, "fg 3 bg 6"},   // brown on cyan
      {TerminalPalette::SixteenColours, 0x9F, "fg 15 bg 4 blink"},
      {TerminalPalette::SixteenColours, 0x00, "fg 0 bg 0"},
      {TerminalPalette::EightColours, 0x1E, "fg 3 bg 4 bold"},
      {TerminalPalette::EightColours, 0x17, "fg 7 bg 4"},
      {TerminalPalette::EightColours, 0x70, "fg 0 bg 7"},
      {TerminalPalette::EightColours, 0x08, "fg 7 bg 0 dim"},  // dark grey still shows
      {TerminalPalette::EightColours, 0x00, "fg 7 bg 0 invisible"},
      {TerminalPalette::EightColours, 0xCE, "fg 3 bg 1 bold blink"},
      {TerminalPalette::Monochrome, 0x07, "fg -1 bg -1"},
      {TerminalPalette::Monochrome, 0x0F, "fg -1 bg -1 bold"},
      {TerminalPalette::Monochrome, 0x70, "fg -1 bg -1 reverse"},
      {TerminalPalette::Monochrome, 0xF0, "fg -1 bg -1 reverse blink"},
      {TerminalPalette::Monochrome, 0x01, "fg -1 bg -1 underline"},
      {TerminalPalette::Monochrome, 0x09, "fg -1 bg -1 bold underline"},
      {TerminalPalette::Monochrome, 0x87, "fg -1 bg -1 blink"},
      {TerminalPalette::Monochrome, 0x00, "fg -1 bg -1 invisible"},
      {TerminalPalette::Monochrome, 0x08, "fg -1 bg -1 invisible"},
      {TerminalPalette::Monochrome, 0x1F, "fg -1 bg -1 bold"},  // colours mean nothing
  };
  // The palette's numeric value is the index here, so the order has to follow that of the
  // enumerators.
  const char* names[] = {"mono", "8", "16"};
  for (const Row& r : rows) {
    char what[32];
    std::snprintf(what, sizeof what, "%s colours, attribute %02X",
                  names[static_cast<int>(r.palette)], r.attr);
    EXPECT_EQ(Show(StyleForAttribute(static_cast<uint8_t>(r.attr), r.palette)), r.expected) << what;
  }
}

}  // namespace
