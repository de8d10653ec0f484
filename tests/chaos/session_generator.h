// Random sessions biased toward the program's commands: each step of a
// session is one of a family of user actions (moving, editing and writing,
// searching and replacing, seeking, saving to a recovery file, printing,
// help, other targets, the quit question, junk), drawn by weight from a seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/chaos/session.h"

namespace chaos {

struct GeneratorSettings {
  int families = 60;  // how many family steps a session holds
  // The names a session may type at the target prompt (and may start on),
  // and names that fail to open there (the prompt then asks again).
  std::vector<std::string> targetNames;
  std::vector<std::string> badTargetNames;
  // Names for the recovery file prompt.
  std::vector<std::string> recoveryNames;
  // The file selector may walk the directories (only where the session
  // cannot write outside its own).
  bool fileSelector = false;
  // Ctrl-Z may open the customization screen (DEXLON names a copy).
  bool customization = false;
};

// The command line a session starts with, drawn from the same seed.
std::vector<std::string> GenerateArguments(uint64_t seed, const GeneratorSettings& settings);

// `startsAtPrompt`: the arguments open no target, so the session first
// types a name at the start-up prompt.
Session GenerateSession(uint64_t seed, const GeneratorSettings& settings, bool startsAtPrompt);

}  // namespace chaos
