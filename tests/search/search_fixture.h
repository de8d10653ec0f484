// Targets and key sequences shared by the search tests: files of whole
// sectors with texts planted at known places, and the keys of the F6 and
// F8 dialogs as a user types them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "config/colour_scheme.h"
#include "platform/headless/headless_host.h"
#include "tests/support/editor_test.h"

namespace search_testing {

constexpr int Sector = 512;

// `count` sectors of `fill`.
inline std::vector<uint8_t> Sectors(int count, uint8_t fill = 0) {
  return std::vector<uint8_t>(static_cast<size_t>(count) * Sector, fill);
}

inline void Plant(std::vector<uint8_t>& bytes, int sector, int offset, const std::string& text) {
  std::memcpy(bytes.data() + sector * Sector + offset, text.data(), text.size());
}

// F8: the text, the replacement and the start sector, each ended by Enter
// (each field emptied first: the first key typed replaces an offered text,
// but an empty answer must be typed too).
inline void FindTextKeys(platform::HeadlessHost& host, const std::string& text,
                         const std::string& replacement = "", const std::string& start = "") {
  host.Key("F8").Key("C-e").Type(text).Key("Enter");
  host.Key("C-e").Type(replacement).Key("Enter");
  host.Key("C-e").Type(start).Key("Enter");
}

// F6: the hex text and the start sector.
inline void FindHexKeys(platform::HeadlessHost& host, const std::string& hex,
                        const std::string& start = "") {
  host.Key("F6").Key("C-e").Type(hex).Key("Enter");
  host.Key("C-e").Type(start).Key("Enter");
}

inline uint8_t FoundAttr() {
  return config::RoleAttr(config::RoleFound);
}

// Whether the dump shows the byte at offset o in the colour of found bytes,
// in both its hex pair and its character cell.
inline bool PaintedFound(int o) {
  const int row = 3 + o / 24;
  return platform::HeadlessHost::Attr(row, 7 + 2 * (o % 24)) == FoundAttr() &&
         platform::HeadlessHost::Attr(row, 8 + 2 * (o % 24)) == FoundAttr() &&
         platform::HeadlessHost::Attr(row, 56 + o % 24) == FoundAttr();
}

// The offsets of the dump painted as found.
inline std::vector<int> FoundOffsets() {
  std::vector<int> found;
  for (int o = 0; o < Sector; ++o)
    if (PaintedFound(o)) found.push_back(o);
  return found;
}

}  // namespace search_testing
