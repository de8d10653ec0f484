// Shortening a failing session: first the shortest prefix that still fails
// the same way, then whole runs of steps left out of it while it still does
// (delta debugging), within a budget of session runs.
#pragma once

#include <string>

#include "tests/chaos/session_runner.h"

namespace chaos {

struct ShrinkResult {
  size_t prefix = 0;  // the shortest failing prefix found, in steps
  Session minimal;    // a shorter session that still fails the same way
  std::string fault;  // the fault of the minimal session
  int runs = 0;       // sessions run while shrinking
};

ShrinkResult Shrink(const SessionSpec& failing, const std::string& fault, int maxRuns);

// What a failure prints: the seed, how to replay it, the prefix and the
// shortened steps.
std::string FailureReport(const SessionSpec& spec, const Verdict& verdict,
                          const ShrinkResult& shrunk);

}  // namespace chaos
