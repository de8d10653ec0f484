/*
 * Makes and reads the short records that name a target once and keep a changed span instead of a
 * whole sector. KeepChangedSpan must run before ChangeLine, which writes the span, its place and
 * the sector's checksum as that call left them. On reading, IsChangeLine tells the two forms of a
 * write line apart, and ParseChangeLine starts from the target that ParseTargetLine filled and
 * adds the line's own fields.
 */
#include "journal/journal_v2.h"

#include <algorithm>
#include <cstdint>

#include "journal/journal_lines.h"

namespace journal {

using namespace lines;

namespace {

constexpr int64_t SectorBytes = 512;

}  // namespace

uint32_t SectorSum(const std::vector<uint8_t>& bytes) {
  return Crc32(std::string(bytes.begin(), bytes.end()));
}

void KeepChangedSpan(WriteRecord& record) {
  record.span = true;
  // Taken before the cut, while after still holds the whole sector; a second call would sum the
  // span alone.
  record.sectorSum = SectorSum(record.after);
  const size_t count = std::min(record.before.size(), record.after.size());
  // With before 41 42 43 44 and after 41 58 59 44, first stops at 1 and end at 3, and the offset
  // moves on by 1.
  size_t first = 0, end = count;
  while (first < count && record.before[first] == record.after[first]) ++first;
  while (end > first && record.before[end - 1] == record.after[end - 1]) --end;
  if (first == end) {  // nothing changed: one byte, as it is
    // ParseChangeLine refuses an empty span, so one byte is kept.
    first = 0;
    end = count > 0 ? 1 : 0;
  }
  record.before.assign(record.before.begin() + static_cast<std::ptrdiff_t>(first),
                       record.before.begin() + static_cast<std::ptrdiff_t>(end));
  record.after.assign(record.after.begin() + static_cast<std::ptrdiff_t>(first),
                      record.after.begin() + static_cast<std::ptrdiff_t>(end));
  record.offset += static_cast<int64_t>(first);
}

// The time is part of the text, so a later second makes a different line even for the same target.
std::string TargetLine(const WriteRecord& r) {
  return Sealed("T time=" + std::to_string(r.time) +
                " kind=" + (r.kind == TargetKind::File ? "file" : "drive") +
                " path=" + Hex(r.path) + " dev=" + std::to_string(r.signature.device) + " ino=" +
                std::to_string(r.signature.inode) + " born=" + std::to_string(r.signature.bornNs) +
                " size=" + std::to_string(r.signature.size) + BlockDeviceFields(r.signature));
}

std::string ChangeLine(const WriteRecord& r) {
  // Offset 1541 in sector 3 gives at=5, since the sector starts at 1536.
  return Sealed("W seq=" + std::to_string(r.sequence) + " sector=" + std::to_string(r.sector) +
                " at=" + std::to_string(r.offset - r.sector * SectorBytes) +
                " was=" + Hex(r.before.data(), r.before.size()) +
                " now=" + Hex(r.after.data(), r.after.size()) + " sum=" + Hex32(r.sectorSum));
}

bool IsChangeLine(const std::string& text) {
  // A write of version 1's form names its time right after its number.
  const size_t second = text.find(' ', 2);
  // In "W seq=7 sector=3" the blank at index 7 is the one found; npos is ruled out before the
  // index is used.
  return text.compare(0, 2, "W ") == 0 && second != std::string::npos &&
         text.compare(second + 1, 7, "sector=") == 0;
}

bool ParseTargetLine(const std::string& text, WriteRecord& target) {
  Fields fields(text, 2);
  std::string kind, path;
  std::vector<uint8_t> pathBytes;
  // A device's optional numbers from the target before would otherwise stay in a file's signature.
  target = {};
  if (!fields.NextNumber("time", target.time) || !fields.Next("kind", kind) ||
      !fields.Next("path", path) || !fields.NextNumber("dev", target.signature.device) ||
      !fields.NextNumber("ino", target.signature.inode) ||
      !fields.NextNumber("born", target.signature.bornNs) ||
      !fields.NextNumber("size", target.signature.size) ||
      !ParseDeviceFields(fields, target.signature))
    return false;
  if (kind != "file" && kind != "drive") return false;
  target.kind = kind == "file" ? TargetKind::File : TargetKind::Drive;
  if (!ParseHex(path, pathBytes) || pathBytes.empty() || pathBytes[0] != '/') return false;
  target.path.assign(pathBytes.begin(), pathBytes.end());
  return target.path.find('\0') == std::string::npos;
}

bool ParseChangeLine(const std::string& text, const WriteRecord& target, WriteRecord& record) {
  Fields fields(text, 2);
  std::string before, after, sum;
  std::vector<uint8_t> sumBytes;
  int64_t at = 0;
  record = target;
  record.span = true;
  if (!fields.NextNumber("seq", record.sequence) || !fields.NextNumber("sector", record.sector) ||
      !fields.NextNumber("at", at) || !fields.Next("was", before) || !fields.Next("now", after) ||
      !fields.Next("sum", sum) || !fields.AllTaken())
    return false;
  if (!ParseHex(sum, sumBytes) || sumBytes.size() != 4) return false;
  // The highest byte comes first, as Hex32 writes it: 0000012c is 300.
  record.sectorSum =
      static_cast<uint32_t>(sumBytes[0]) << 24 | sumBytes[1] << 16 | sumBytes[2] << 8 | sumBytes[3];
  // Stopping one sector below the limit leaves room to add at to the product further down.
  if (record.sequence == 0 || record.sector > INT64_MAX / SectorBytes - 1) return false;
  if (!ParseHex(before, record.before) || !ParseHex(after, record.after)) return false;
  // The span lies inside its sector, before and after of one length.
  const auto count = static_cast<int64_t>(record.before.size());
  // at is bounded first, so at + count cannot overflow; at 510 takes 2 bytes but not 3.
  if (count == 0 || record.after.size() != record.before.size() || at >= SectorBytes ||
      at + count > SectorBytes)
    return false;
  record.offset = record.sector * SectorBytes + at;
  return true;
}

}  // namespace journal
