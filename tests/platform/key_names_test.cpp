// The scripts' key names against the BIOS's own (scan code, character)
// pairs, written out here rather than taken from the name tables, and each
// name read back from its pair.
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both bytes are needed to tell keys apart: Tab and S-Tab share scan code 0Fh and differ only in
// the character.
struct NamedPair {
  const char* name;
  uint8_t scan, ascii;
};

// Some runs are sampled at their ends: F1 is 3Bh and F10 is 44h, nine further on, while F11 jumps
// to 85h. C-f joins the letter's scan code 21h with 06h, f being the sixth letter.
constexpr NamedPair BiosPairs[] = {
    {"Esc", 0x01, 0x1B},     {"Enter", 0x1C, 0x0D}, {"Tab", 0x0F, 0x09},  {"S-Tab", 0x0F, 0x00},
    {"BS", 0x0E, 0x08},      {"Break", 0x00, 0x00}, {"A-BS", 0x0E, 0x00}, {"A-Tab", 0xA5, 0x00},
    {"A-Enter", 0x1C, 0x00}, {"Left", 0x4B, 0},     {"Right", 0x4D, 0},   {"Up", 0x48, 0},
    {"Down", 0x50, 0},       {"Home", 0x47, 0},     {"End", 0x4F, 0},     {"PgUp", 0x49, 0},
    {"PgDn", 0x51, 0},       {"Ins", 0x52, 0},      {"Del", 0x53, 0},     {"C-Left", 0x73, 0},
    {"C-Right", 0x74, 0},    {"C-Up", 0x8D, 0},     {"C-Down", 0x91, 0},  {"C-Home", 0x77, 0},
    {"C-End", 0x75, 0},      {"C-PgUp", 0x84, 0},   {"C-PgDn", 0x76, 0},  {"C-Ins", 0x92, 0},
    {"C-Del", 0x93, 0},      {"A-Left", 0x9B, 0},   {"A-Right", 0x9D, 0}, {"A-Up", 0x98, 0},
    {"A-Down", 0xA0, 0},     {"A-Home", 0x97, 0},   {"A-End", 0x9F, 0},   {"A-PgUp", 0x99, 0},
    {"A-PgDn", 0xA1, 0},     {"A-Ins", 0xA2, 0},    {"A-Del", 0xA3, 0},   {"F1", 0x3B, 0},
    {"F10", 0x44, 0},        {"S-F1", 0x54, 0},     {"C-F1", 0x5E, 0},    {"A-F10", 0x71, 0},
    {"F11", 0x85, 0},        {"A-F12", 0x8C, 0},    {"A-a", 0x1E, 0},     {"A-1", 0x78, 0},
    {"A-=", 0x83, 0},        {"A-;", 0x27, 0},      {"C-f", 0x21, 0x06},
};

TEST(KeyNames, EachNameGivesTheBiosPairAndBack) {
  for (const NamedPair& key : BiosPairs) {
    const auto press = platform::KeyPressByName(key.name);
    // Must end the test on failure, because press is dereferenced just below.
    ASSERT_TRUE(press.has_value()) << key.name;
    EXPECT_EQ(press->scan, key.scan) << key.name;
    EXPECT_EQ(press->ascii, key.ascii) << key.name;
    const std::string back = platform::KeyPressName(*press);
    // Compares pairs, not spellings, so a name may come back written differently, as A-a does as
    // A-A. A name that cannot be read back gives an empty result, which differs from press.
    EXPECT_EQ(platform::KeyPressByName(back), press) << key.name << " read back as " << back;
  }
}

TEST(KeyNames, NamesThePcHasNoKeyForAreRefused) {
  // F0 and C-F13 fall just outside F1 to F12, and Left2 is a valid name with one character left
  // over.
  for (const char* name : {"S-Left", "S-Home", "A-Space", "C-F13", "F0", "X-F1", "Left2"})
    EXPECT_FALSE(platform::KeyPressByName(name).has_value()) << name;
}

}  // namespace
