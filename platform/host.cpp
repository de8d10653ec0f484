/*
 * Holds a pointer to the host in force without owning it; while that is null, CurrentHost falls
 * back to one static headless host.
 */
#include "platform/host.h"

#include "platform/headless_host.h"
#include "platform/progress.h"

namespace platform {
namespace {

Host* current = nullptr;

}  // namespace

Host& CurrentHost() {
  if (!current) {
    static HeadlessHost standIn;
    current = &standIn;
  }
  return *current;
}

void SetHost(Host* host) {
  current = host;
}

bool PresentIfDue() {
  return CurrentHost().PresentIfDue();
}

}  // namespace platform
