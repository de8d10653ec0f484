#include "view/work_reads.h"

#include <string>

#include "config/colour_scheme.h"
#include "sectors/sector_source.h"
#include "ui/screen.h"
#include "view/feedback.h"
#include "view/status_line.h"

namespace view {
namespace {

struct WorkReadState {
  int row = 0, col = 0;
  uint8_t attr = 0;
  int64_t unreadable = 0;
  bool driveGone = false;
};

WorkReadState Work;

constexpr int ReportSeconds = 3;

}  // namespace

void StartWorkCount(int row, int col, uint8_t attr) {
  Work = {row, col, attr, 0, false};
}

void CountUnreadable() {
  ++Work.unreadable;
  if (Work.row > 0)
    ui::WriteAt(Work.row, Work.col, Work.attr,
                " Unreadable: " + std::to_string(Work.unreadable) + " ");
}

int64_t UnreadableCounted() {
  return Work.unreadable;
}

namespace {

WorkRead ReadForWork(const sectors::SectorRead& read) {
  DrawStatusLine();
  if (read.status == sectors::ReadStatus::Ok) return WorkRead::Read;
  if (read.fault == platform::ReadFault::DriveGone) {
    Work.driveGone = true;
    return WorkRead::DriveGone;
  }
  CountUnreadable();
  return WorkRead::Unreadable;
}

}  // namespace

WorkRead ReadSectorForWork() {
  return ReadForWork(sectors::ReadSectorData());
}

WorkRead ReadSectorForWorkAt(int64_t sector) {
  return ReadForWork(sectors::ReadSectorAt(sector));
}

void ReportWorkEnd() {
  using namespace config;
  std::string text;
  if (Work.driveGone)
    text = "Drive not ready";
  else if (Work.unreadable == 1)
    text = "1 sector unreadable";
  else if (Work.unreadable > 1)
    text = std::to_string(Work.unreadable) + " sectors unreadable";
  Work = {};
  if (!text.empty())
    ShowMessage(text, RoleAttr(RoleEvenMain), RoleAttr(RoleHeadingOdd), ReportSeconds, 1);
}

void ResetWorkReads() {
  Work = {};
}

}  // namespace view
