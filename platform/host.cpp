#include "platform/host.h"

#include <stdexcept>

#include "platform/progress.h"

namespace platform {
namespace {

Host* current = nullptr;
Host& (*makeStandIn)() = nullptr;

}  // namespace

Host& CurrentHost() {
  if (!current) {
    if (!makeStandIn) throw std::logic_error("no host is set");
    current = &makeStandIn();
  }
  return *current;
}

Host* HostIfAny() {
  if (!current && !makeStandIn) return nullptr;
  return &CurrentHost();
}

void SetHost(Host* host) {
  current = host;
}

void SetStandInHost(Host& (*standIn)()) {
  makeStandIn = standIn;
}

bool PresentIfDue() {
  return CurrentHost().PresentIfDue();
}

}  // namespace platform
