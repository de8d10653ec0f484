// The command table's keys against the PC's own numbers: each row's name,
// read by the rules of the PC keyboard written out here, gives the row's
// code, and the same key pressed in a test script reaches the program as
// that code.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/command_table.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"
#include "ui/screen.h"

namespace {

constexpr int Extended = 256;  // an extended key's code is 256 + its scan code

// The named keys, as the BIOS gives them: the character, or 256 + the scan
// code where the character is 0.
const std::map<std::string, int> NamedKeyCodes = {
    {"Ctrl-Break", 0},
    {"Tab", 0x09},
    {"Esc", 0x1B},
    {"Enter", 0x0D},
    {"Shift-Tab", Extended + 0x0F},
    {"Home", Extended + 0x47},
    {"Up", Extended + 0x48},
    {"PgUp", Extended + 0x49},
    {"Left", Extended + 0x4B},
    {"Right", Extended + 0x4D},
    {"End", Extended + 0x4F},
    {"Down", Extended + 0x50},
    {"PgDn", Extended + 0x51},
    {"Ins", Extended + 0x52},
    {"Del", Extended + 0x53},
    {"Ctrl-Left", Extended + 0x73},
    {"Ctrl-Right", Extended + 0x74},
    {"Ctrl-End", Extended + 0x75},
    {"Ctrl-PgDn", Extended + 0x76},
    {"Ctrl-Home", Extended + 0x77},
    {"Ctrl-PgUp", Extended + 0x84},
};

// F1..F10 are scan codes 3Bh..44h; with Shift from 54h, Ctrl 5Eh, Alt 68h.
const std::map<std::string, int> FunctionKeyBase = {
    {"", 0x3B}, {"Shift-", 0x54}, {"Ctrl-", 0x5E}, {"Alt-", 0x68}};

std::optional<int> CodeOfName(const std::string& name) {
  if (auto named = NamedKeyCodes.find(name); named != NamedKeyCodes.end()) return named->second;
  if (name.size() == 6 && name.rfind("Ctrl-", 0) == 0 && name[5] >= 'A' && name[5] <= 'Z')
    return name[5] - 'A' + 1;
  for (const auto& [prefix, base] : FunctionKeyBase) {
    if (name.rfind(prefix + "F", 0) != 0) continue;
    const std::string number = name.substr(prefix.size() + 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
    const int n = std::stoi(number);
    if (n >= 1 && n <= 10) return Extended + base + n - 1;
  }
  return std::nullopt;
}

// The test scripts' name of a key: S-, C-, A- for the modifiers, a letter
// with Ctrl in lower case.
std::string ScriptName(std::string name) {
  if (name == "Ctrl-Break") return "Break";
  for (auto [row, script] : {std::pair{"Shift-", "S-"}, {"Ctrl-", "C-"}, {"Alt-", "A-"}})
    if (name.rfind(row, 0) == 0) {
      name = script + name.substr(std::string(row).size());
      if (name.size() == 3 && name[0] == 'C' && name[2] >= 'A' && name[2] <= 'Z')
        name[2] = static_cast<char>(name[2] - 'A' + 'a');
    }
  return name;
}

TEST(CommandKeys, EveryRowsNameGivesItsCode) {
  for (auto* row = app::CommandTableBegin(); row != app::CommandTableEnd(); ++row) {
    const std::optional<int> code = CodeOfName(row->keyName);
    ASSERT_TRUE(code.has_value()) << "no PC key is named " << row->keyName;
    EXPECT_EQ(row->key, *code) << row->keyName;
  }
}

TEST(CommandKeys, EveryRowsKeyPressedInAScriptReachesTheProgramAsItsCode) {
  for (auto* row = app::CommandTableBegin(); row != app::CommandTableEnd(); ++row) {
    const std::string script = ScriptName(row->keyName);
    const std::optional<platform::KeyPress> press = platform::KeyPressByName(script);
    ASSERT_TRUE(press.has_value()) << row->keyName << " as " << script;
    platform::ResetKeyboard();
    platform::PushKey(*press);
    EXPECT_EQ(ui::ReadKeyCode(), row->key) << row->keyName << " as " << script;
  }
  platform::ResetKeyboard();
}

}  // namespace
