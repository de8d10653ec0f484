// How a search goes through the target towards LastSector, shared by the
// search within sectors (F8, F6) and the search of a text in encodings
// (Ctrl-F): the file system is asked where holes lie once a stretch, a hole
// is passed without a read, data is read in runs that stop where the data
// does, the status row counts the sectors as the scan goes (and passes a
// hole at once), and the filter's bytes are chosen again from the data now
// and then. What a search makes of each stretch is its own.
#pragma once

#include <cstdint>

namespace search {

class ScanWalk {
 public:
  explicit ScanWalk(int64_t start);

  struct Stretch {
    bool hole = false;  // every sector of it is zeros: nothing to read
    int64_t first = 0;
    int64_t count = 0;  // a hole's whole length; at most `room` sectors of data
  };

  // Whether the walk has passed LastSector.
  bool Done() const;

  // The stretch from where the walk stands, which the caller goes through
  // from its first sector.
  Stretch Next(int64_t room);

  // The caller went through `count` sectors from where the walk stands:
  // after a hole the status row shows its end at once, after data about 30
  // times a second, and the screen is brought up to date.
  void Passed(int64_t count, bool hole);

  // After a run of data with `whole` sectors read: whether the filter is
  // to be chosen from them (on the first such run, and every 64 MiB after).
  bool FilterDue(int64_t whole);

 private:
  int64_t first_;
  // Sectors before it are known to hold data (or may): the file system is
  // asked again only there.
  int64_t dataEnd_;
  int64_t runs_ = 0;
  uint32_t lastStatus_;
};

}  // namespace search
