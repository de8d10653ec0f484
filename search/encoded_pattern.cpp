/*
 * Turns typed text into code points, spells them in three encodings with a parallel row of
 * other-case bytes, and scans a buffer for one such spelling. TypedTextToUnicode feeds EncodeText,
 * whose patterns carry table-chosen filter positions; ChooseFilterPositions can replace these from
 * a sample before FindEncoded runs. The two byte rows must stay equally long, since filter and
 * full compare index both with one offset.
 */
#include "search/encoded_pattern.h"

#include <algorithm>
#include <optional>

#include "platform/cp437.h"

#include "search/encoded_loop.h"
#include "search/fast_match.h"
#include "search/filter_choice.h"

#include "search/vector_lanes.h"

namespace search {
namespace {

// Moves i past the closing brace only on success; after a failure i still points at the backslash,
// which the caller then takes as an ordinary character.
std::optional<char32_t> EscapedCharacter(const std::string& typed, size_t& i) {
  // "\u{" then 1 to 6 hex digits then "}".
  if (typed.compare(i, 3, "\\u{") != 0) return std::nullopt;
  const size_t close = typed.find('}', i + 3);
  // Refuses a missing brace, empty braces and more than six digits, so value stays within 24 bits
  // and cannot overflow.
  if (close == std::string::npos || close == i + 3 || close - (i + 3) > 6) return std::nullopt;
  char32_t value = 0;
  for (size_t k = i + 3; k < close; ++k) {
    const char c = typed[k];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  i = close + 1;
  return value;
}

// The other case of an ASCII or Latin-1 letter, or the character itself.
char32_t OtherCase(char32_t c) {
  // Cases lie 20h apart: E9h gives C9h. F7h and D7h are the division and multiplication signs, and
  // DFh and FFh stay out because their capitals lie outside Latin-1.
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

void AppendUtf16(std::vector<uint8_t>& out, char32_t c, bool bigEndian) {
  auto unit = [&](uint32_t u) {
    const auto low = static_cast<uint8_t>(u & 0xFF), high = static_cast<uint8_t>(u >> 8);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  };
  if (c < 0x10000) {
    unit(c);
  } else {
    // Above FFFFh a surrogate pair is needed: 1F600h leaves v = F600h, whose top bits 3Dh give
    // D83Dh and low ten bits 200h give DE00h.
    const uint32_t v = c - 0x10000;
    unit(0xD800 + (v >> 10));
    unit(0xDC00 + (v & 0x3FF));
  }
}

void AppendUtf8(std::vector<uint8_t>& out, char32_t c) {
  std::string text;
  platform::AppendUtf8(text, c);
  out.insert(out.end(), text.begin(), text.end());
}

// One encoding of the text, with the other case's bytes beside it.
EncodedPattern Encode(const char* encoding, const std::u32string& text, bool ignoreCase,
                      void (*append)(std::vector<uint8_t>&, char32_t)) {
  EncodedPattern p;
  p.encoding = encoding;
  for (char32_t c : text) {
    std::vector<uint8_t> mine, theirs;
    append(mine, c);
    append(theirs, ignoreCase ? OtherCase(c) : c);
    // Keeps the rows aligned byte for byte; a longer or shorter other case would shift everything
    // after it.
    if (theirs.size() != mine.size()) theirs = mine;
    p.bytes.insert(p.bytes.end(), mine.begin(), mine.end());
    p.other.insert(p.other.end(), theirs.begin(), theirs.end());
  }
  return p;
}

PatternBytes BytesOf(const EncodedPattern& p) {
  return {p.bytes.data(), p.other.data(), static_cast<int>(p.bytes.size())};
}

// Choosing a row per byte cannot mix two letters, because case pairs differ in one byte only: C3
// A9 against C3 89 in UTF-8.
bool MatchesAt(const EncodedPattern& p, const uint8_t* at) {
  for (size_t k = 0; k < p.bytes.size(); ++k)
    if (at[k] != p.bytes[k] && at[k] != p.other[k]) return false;
  return true;
}

}  // namespace

int64_t FindEncodedPortable(const EncodedPattern& p, const uint8_t* data, int64_t length,
                            int64_t from) {
  const int64_t last = length - static_cast<int64_t>(p.bytes.size());
  if (p.bytes.empty()) return -1;
  const uint8_t a = p.bytes[static_cast<size_t>(p.first)],
                aOther = p.other[static_cast<size_t>(p.first)];
  for (int64_t i = std::max<int64_t>(from, 0); i <= last; ++i) {
    const uint8_t b = data[i + p.first];
    if ((b == a || b == aOther) && MatchesAt(p, data + i)) return i;
  }
  return -1;
}

std::u32string TypedTextToUnicode(const std::string& typed) {
  std::u32string text;
  for (size_t i = 0; i < typed.size();) {
    if (std::optional<char32_t> c = EscapedCharacter(typed, i)) {
      // One impossible escape empties the whole text, so no shortened text is searched for
      // instead.
      if (*c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) return U"";
      text += *c;
      continue;
    }
    text += platform::Cp437ToUnicode(static_cast<uint8_t>(typed[i++]));
  }
  return text;
}

std::vector<EncodedPattern> EncodeText(const std::u32string& text, bool ignoreCase) {
  std::vector<EncodedPattern> forms = {
      Encode("UTF-8", text, ignoreCase, AppendUtf8),
      Encode("UTF-16LE", text, ignoreCase,
             [](std::vector<uint8_t>& out, char32_t c) { AppendUtf16(out, c, false); }),
      Encode("UTF-16BE", text, ignoreCase,
             [](std::vector<uint8_t>& out, char32_t c) { AppendUtf16(out, c, true); }),
  };
  std::vector<EncodedPattern> distinct;
  for (EncodedPattern& form : forms) {
    // Both byte orders coincide when each unit has equal halves, as 4141h does; searching twice
    // would find the same places.
    const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const EncodedPattern& d) {
      return d.bytes == form.bytes && d.other == form.other;
    });
    if (seen || form.bytes.empty()) continue;
    const FilterPositions at = TableFilterPositions(BytesOf(form));
    form.first = at.first;
    form.second = at.second;
    distinct.push_back(std::move(form));
  }
  return distinct;
}

void ChooseFilterPositions(std::vector<EncodedPattern>& patterns, const uint8_t* sample,
                           size_t sampleBytes) {
  for (EncodedPattern& p : patterns) {
    // New positions change how many candidates need a full compare, not which matches are found. A
    // missing or too short sample gives the table's choice again.
    const FilterPositions at = SampledFilterPositions(BytesOf(p), sample, sampleBytes);
    p.first = at.first;
    p.second = at.second;
  }
}

int64_t FindEncoded(const EncodedPattern& p, const uint8_t* data, int64_t length, int64_t from) {
  const auto n = static_cast<int64_t>(p.bytes.size());
  const int64_t last = length - n;  // the last position where the pattern fits
  if (n == 0 || from > last) return -1;
  const int64_t start = std::max<int64_t>(from, 0);
#if defined(__x86_64__) || defined(__i386__)
  const EncodedBytes bytes{p.bytes.data(), p.other.data(), n, p.first, p.second};
  // Text without letters has equal rows even when case is ignored, so it takes the loop with fewer
  // compares.
  const bool fold = p.other != p.bytes;
  // The furthest load starts at last + n - 1, the final data byte, and a 32-byte register then
  // reads 31 bytes beyond it.
  static_assert(SearchTailBytes >= 32, "the AVX2 loads reach 31 bytes on");
  if (BestEngine() == MatchEngine::Avx2) return FindEncodedAvx2(bytes, fold, data, start, last);
  return fold ? FindEncodedVector<Sse2Lanes, true>(bytes, data, start, last)
              : FindEncodedVector<Sse2Lanes, false>(bytes, data, start, last);
#else
  return FindEncodedPortable(p, data, length, start);
#endif
}

}  // namespace search
