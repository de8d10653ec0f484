/*
 * Feeds keys into the BIOS queue up to KeyQueueCapacity and keeps the overflow in order behind it;
 * a key that finds 65536 already held is dropped.
 */
#include "platform/held_keys.h"

namespace platform {
namespace {

// Far more than any paste, and still bounded.
constexpr size_t MaxHeldKeys = 65536;

}  // namespace

void DeliverOrHoldKey(HeldKeys& held, KeyPress key) {
  if (held.keys.empty() && QueuedKeys() < KeyQueueCapacity)
    PushKey(key);
  else if (held.keys.size() < MaxHeldKeys)
    held.keys.push_back(key);
}

bool MoveHeldKeys(HeldKeys& held) {
  bool moved = false;
  while (!held.keys.empty() && QueuedKeys() < KeyQueueCapacity) {
    PushKey(held.keys.front());
    held.keys.pop_front();
    moved = true;
  }
  return moved;
}

}  // namespace platform
