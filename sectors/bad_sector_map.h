// The bad-sector set as a rescue mapfile (sectors/mapfile.h): loaded into
// the set, and written from it. The blocks of the last map loaded are kept,
// so a map written back keeps what it said of the sectors the editor never
// read (a rescue's good and untried areas); its bad blocks are exactly the
// set.
#pragma once

#include <string>

#include "platform/in_place_write.h"
#include "sectors/mapfile.h"

namespace sectors {

enum class MapLoad { Loaded, Missing, NotAFile, TooLarge, Unreadable, Malformed };
struct MapLoadResult {
  MapLoad result = MapLoad::Loaded;
  int line = 0;  // a malformed map's line
  std::string reason;
};

// Reads the mapfile and applies it: its bad blocks ('-', '*', '/') join the
// set, its good ones ('+') leave it, untried ones ('?') change nothing. A
// map that cannot be read or is malformed changes nothing.
MapLoadResult LoadBadSectorMap(const std::string& path);

// The set as a map of the target: the loaded map's blocks (untried '?'
// where none was loaded), '-' where the set has a sector the map did not
// call bad, '?' where the map called a sector bad that left the set.
Mapfile BadSectorMap();

// Writes BadSectorMap to path (replacing the file whole); the set then
// counts as saved.
platform::WriteFault SaveBadSectorMap(const std::string& path);

// The words for a load that failed ("Bad map, line 4: a gap before it").
std::string MapLoadText(const MapLoadResult& result);

// DEXLON_MAPFILE: the map of the target the program starts with, loaded
// when it opens and written back whenever the set has changed. A map that
// is missing is made at the first change; one that cannot be read, or is
// malformed, is never written over (the result says why). Unset: nothing.
MapLoadResult LoadSettingMap(bool& named);
// Writes the set back when it changed since it was loaded or saved; true
// when nothing had to be written or the write succeeded.
bool WriteBackSettingMap(platform::WriteFault& fault);
// The target is let go: the setting's map stops following the set.
void ReleaseSettingMap();
// The setting's path while it follows the set, else empty.
const std::string& SettingMapPath();

void ResetBadSectorMap();

}  // namespace sectors
