// In the tests, a headless host with an empty script answers whenever no
// host is set. This file is linked into every test program as an object of
// its own, so that its registration runs before main.
#include "platform/headless/headless_host.h"

namespace platform {
namespace {

Host& StandIn() {
  static HeadlessHost standIn;
  return standIn;
}

[[maybe_unused]] const bool standInRegistered = (SetStandInHost(StandIn), true);

}  // namespace
}  // namespace platform
