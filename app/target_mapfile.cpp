/*
 * Carries the bad-sector map named by the environment setting through a session: one attempt to
 * load it, write-backs as the set changes, and a release. TargetMap remembers that the load was
 * tried, so later targets pass through LoadTargetMapfile without effect.
 */
#include "app/target_mapfile.h"

#include "config/colour_scheme.h"
#include "sectors/bad_sector_map.h"
#include "sectors/bad_sectors.h"
#include "view/feedback.h"

namespace app {
namespace {

struct TargetMapfileState {
  bool offered = false;      // only the first target is the setting's
  bool failureTold = false;  // a write that failed is told once
};

TargetMapfileState TargetMap;

void Tell(const std::string& text) {
  view::ShowMessage(text, config::RoleAttr(config::RoleEvenMain),
                    config::RoleAttr(config::RoleHeadingOdd), 5, 1);
}

}  // namespace

void LoadTargetMapfile() {
  if (TargetMap.offered) return;
  TargetMap.offered = true;
  bool named = false;
  const sectors::MapLoadResult result = sectors::LoadSettingMap(named);
  // A missing map stays silent like an unset one; a message is left for a named map that is there
  // but cannot be used.
  if (!named || result.result == sectors::MapLoad::Loaded ||
      result.result == sectors::MapLoad::Missing)
    return;
  Tell("DEXLON_MAPFILE: " + sectors::MapLoadText(result) + "; not used");
}

void WriteBackTargetMapfile() {
  platform::WriteFault fault = platform::WriteFault::None;
  if (sectors::WriteBackSettingMap(fault)) {
    TargetMap.failureTold = false;
    return;
  }
  // One message per run of failures: fail, fail, succeed, fail tells twice, because the success
  // clears the flag.
  if (TargetMap.failureTold) return;
  TargetMap.failureTold = true;
  Tell("DEXLON_MAPFILE NOT written: " + platform::WriteFaultText(fault));
}

void ReleaseTargetMapfile() {
  WriteBackTargetMapfile();
  sectors::ReleaseSettingMap();
}

void ResetTargetMapfile() {
  TargetMap = {};
}

}  // namespace app
