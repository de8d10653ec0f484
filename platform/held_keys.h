// Keys a host has for the program while the BIOS queue is full (a paste,
// a long script of type-ahead). The PC dropped them; a host keeps them, in
// order, and moves them in as the program makes room.
#pragma once

#include <deque>

#include "platform/keyboard.h"

namespace platform {

struct HeldKeys {
  std::deque<KeyPress> keys;
};

// Pushes the key, or keeps it when the queue is full or keys kept before
// it still wait (they come first).
void DeliverOrHoldKey(HeldKeys& held, KeyPress key);

// Moves kept keys into the queue while it has room; true when one moved.
bool MoveHeldKeys(HeldKeys& held);

}  // namespace platform
