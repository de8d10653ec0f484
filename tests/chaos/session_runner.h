// Runs one random session in a process of its own, in its own world, under
// the oracle, and says how it went: a crash or a sanitizer's report kills
// only that process, and a session that never ends is stopped by a timer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/chaos/session.h"
#include "tests/chaos/write_oracle.h"

namespace chaos {

struct SessionSpec {
  uint64_t seed = 0;
  std::vector<std::string> args;
  Session session;
  bool limitFileSizes = false;
  int printer = 0;  // which printer (MakeWorld)
  // The session walks the file selector: it runs only where the sandbox holds.
  bool needsSandbox = false;
};

struct Verdict {
  std::string fault;  // empty: the session passed; else "<kind>: what happened"
  OracleCounts counts;
  uint64_t keys = 0;       // keys in the session
  uint64_t keysTaken = 0;  // keys the program took before the session ended
  std::string ending;      // "quit", "prompt" (Esc at the target prompt), "end" (of the steps)
  bool confined = false;   // the sandbox held
  bool passed() const { return fault.empty(); }
};

// `quiet`: the session's own output (a sanitizer's report) is dropped, as
// while shrinking.
Verdict RunSession(const SessionSpec& spec, bool quiet);

// The kind of a fault: the word before its colon.
std::string FaultKind(const std::string& fault);

// The whole session drawn from a seed: its arguments, its steps and whether
// it runs under the file-size limit.
SessionSpec SpecFromSeed(uint64_t seed, int families);

}  // namespace chaos
