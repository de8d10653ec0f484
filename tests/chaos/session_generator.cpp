#include "tests/chaos/session_generator.h"

#include <stdexcept>

#include "platform/key_names.h"
#include "tests/chaos/random.h"

namespace chaos {
namespace {

// Appends actions to a session; every key is named as the headless host
// names it.
class Builder {
 public:
  Builder(Session& session, Dice& dice) : session_(session), dice_(dice) {}

  void Key(const std::string& name) {
    auto key = platform::KeyPressByName(name);
    if (!key) throw std::invalid_argument("no key named " + name);
    Raw(*key);
  }
  void Keys(std::initializer_list<const char*> names) {
    for (const char* n : names) Key(n);
  }
  void Raw(platform::KeyPress key) {
    Action a;
    a.key = key;
    session_.push_back(a);
  }
  void Char(uint8_t c) { Raw(platform::KeyPressForChar(c)); }
  void Text(const std::string& text) {
    for (char c : text) Char(static_cast<uint8_t>(c));
  }
  void Pause(uint32_t ms) {
    Action a;
    a.kind = Action::Kind::Pause;
    a.ms = ms;
    session_.push_back(a);
  }
  void Mouse(Action::Kind kind, int row, int col, uint16_t buttons = 0) {
    // Random clicks stay off the F5 label of the key bar: the target prompt
    // it brings ends the program at the next Esc, by design, and a session
    // that ends early tests little. F5 comes with a name to type.
    if (row == 25 && col >= 37 && col <= 42) col = 30;
    Action a;
    a.kind = kind;
    a.row = static_cast<uint8_t>(row);
    a.col = static_cast<uint8_t>(col);
    a.buttons = buttons;
    session_.push_back(a);
  }
  void Click(int row, int col, uint16_t buttons = 1) {
    Mouse(Action::Kind::Press, row, col, buttons);
    if (dice_.Percent(30)) Pause(dice_.Between(10, 200));
    Mouse(Action::Kind::Release, row, col);
  }
  // A button held down for a while (the program repeats some zones), maybe
  // moved, maybe joined by the other button.
  void Hold(int row, int col, uint16_t buttons) {
    Mouse(Action::Kind::Press, row, col, buttons);
    Pause(dice_.Between(100, 1500));
    if (dice_.Percent(25)) Mouse(Action::Kind::Move, dice_.Between(1, 25), dice_.Between(1, 80));
    if (dice_.Percent(15)) {
      Mouse(Action::Kind::Press, row, col, 3);
      Pause(dice_.Between(50, 500));
    }
    Mouse(Action::Kind::Release, row, col);
  }

  void Other(Action::Kind kind) {
    Action a;
    a.kind = kind;
    session_.push_back(a);
  }

  Dice& dice() { return dice_; }

 private:
  Session& session_;
  Dice& dice_;
};

// Every key but F5 (see Builder::Mouse).
const char* const AllKeyNames[] = {
    "F1",     "F2",      "F3",     "F4",    "F6",     "F7",     "F8",    "F9",      "F10",
    "F11",    "F12",     "S-F1",   "S-F2",  "S-F3",   "S-F4",   "S-F5",  "S-F6",    "S-F7",
    "S-F8",   "S-F9",    "S-F10",  "C-F1",  "C-F2",   "C-F5",   "C-F10", "A-F1",    "A-F7",
    "A-F10",  "Esc",     "Enter",  "Tab",   "S-Tab",  "BS",     "Space", "Home",    "End",
    "PgUp",   "PgDn",    "Up",     "Down",  "Left",   "Right",  "Ins",   "Del",     "Break",
    "C-Left", "C-Right", "C-Home", "C-End", "C-PgUp", "C-PgDn", "A-BS",  "A-Enter", "C-a",
    "C-c",    "C-e",     "C-p",    "C-r",   "C-s",    "C-t",    "C-x",   "C-y",     "C-z",
    "A-a",    "A-x",     "A-2",    "C-@",
};

std::string NumberText(Dice& d) {
  switch (d.Below(9)) {
    case 0:
      return std::to_string(d.Between(0, 8));
    case 1:
      return std::to_string(d.Between(0, 3000));
    case 2:
      return "-" + std::to_string(d.Between(1, 99999));
    case 3:
      return d.Pick({"99999", "65535", "2147483647", "2147483648", "4294967295", "999999999"});
    case 4:
      return d.Pick({"$1F", "$FFFF", "1F", "200", "7FFFFFFF", "80000000", "FFFF"});
    case 5:
      return d.Pick({"", " ", "  12", "+3", "--1", "1e3", "0x10", "12abc"});
    case 6:
      return std::to_string(d.Between(0, 40) * 512 + d.Between(0, 511));
    default:
      return std::to_string(d.Between(0, 12));
  }
}

std::string HexPatternText(Dice& d) {
  switch (d.Below(7)) {
    case 0:
      return d.Pick({"EB 3C 90", "55 AA", "00", "F6 F6", "FF", "4E 4F 20 4E 41 4D 45"});
    case 1:
      return d.Pick({"0a1f", "4142 43", " 41 ", "G1", "4", "ZZ ZZ", "  "});
    case 2: {
      std::string t;
      int n = d.Between(1, 27);
      for (int i = 0; i < n; ++i) {
        static const char digits[] = "0123456789ABCDEFabcdef";
        t += digits[d.Below(22)];
        t += digits[d.Below(22)];
        if (d.Percent(60)) t += ' ';
      }
      return t;
    }
    default: {
      // A byte of the patterned files (i * 7 + i / 512), likely found.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "%02X", d.Below(256));
      return buffer;
    }
  }
}

std::string FindText(Dice& d) {
  switch (d.Below(5)) {
    case 0:
      return d.Pick({"NO NAME", "FAT12", "FAT", "mkfs", "MSWIN", "This is not"});
    case 1:
      return d.Pick({"a", "AA", "ab", "xyz", "boot", "e"});
    case 2: {
      std::string t;
      int n = d.Between(1, 30);
      for (int i = 0; i < n; ++i) t += static_cast<char>(d.Between(0x20, 0x7E));
      return t;
    }
    default: {
      std::string t;
      int n = d.Between(1, 3);
      for (int i = 0; i < n; ++i) t += static_cast<char>(d.Between('A', 'z'));
      return t;
    }
  }
}

// A line-editor session in a field: editing keys, then the text.
void FieldEdits(Builder& b) {
  Dice& d = b.dice();
  if (!d.Percent(25)) return;
  int n = d.Between(1, 5);
  for (int i = 0; i < n; ++i)
    b.Key(d.Pick({"BS", "Del", "Home", "End", "Left", "Right", "Ins", "C-y", "C-Left", "C-End"}));
}

void TypeField(Builder& b, const std::string& text) {
  FieldEdits(b);
  if (b.dice().Percent(30)) {
    // Clear the field first, as a user replacing the default does.
    b.Key("Home");
    for (int i = 0; i < 12; ++i) b.Key("Del");
  }
  b.Text(text);
}

// Ends a field: mostly Enter, sometimes Esc, F2 or F10 (the editing help).
void EndField(Builder& b) {
  Dice& d = b.dice();
  int r = static_cast<int>(d.Below(100));
  if (r < 78) {
    b.Key("Enter");
  } else if (r < 88) {
    b.Key("Esc");
  } else if (r < 93) {
    b.Key("F2");
  } else {
    b.Key("F10");
    if (d.Percent(50)) b.Key(d.Pick({"Down", "PgDn", "Up"}));
    b.Key(d.Pick({"Esc", "Enter", "x"}));
    b.Key("Enter");
  }
}

void YesNo(Builder& b, int yesPercent) {
  Dice& d = b.dice();
  if (d.Percent(15)) b.Key(d.Pick({"F1", "Tab", "Down", "q", "1", "Enter"}));
  int r = static_cast<int>(d.Below(100));
  if (r < yesPercent / 2) {
    b.Char('y');
  } else if (r < yesPercent) {
    b.Char('Y');
  } else if (r < yesPercent + (100 - yesPercent) / 2) {
    b.Char(d.Percent(50) ? 'n' : 'N');
  } else {
    b.Key(d.Pick({"Esc", "Enter", "S-F6", "A-2", "Space", "t"}));
  }
}

void Navigate(Builder& b) {
  Dice& d = b.dice();
  int n = d.Between(1, 6);
  for (int i = 0; i < n; ++i) {
    int r = static_cast<int>(d.Below(100));
    if (r < 75) {
      b.Key(d.Pick(
          {"PgDn", "PgDn", "PgUp", "Home", "End", "Up", "Down", "Left", "Right", "Tab", "S-Tab"}));
    } else if (r < 90) {
      // The position bar: its arrows at rows 3 and 24, its track between.
      static const std::vector<int> rows = {3, 4, 23, 24};
      b.Click(d.Percent(70) ? d.Pick(rows) : d.Between(3, 24), d.Between(1, 3));
    } else {
      b.Hold(d.Percent(50) ? 3 : 24, 2, 1);
    }
  }
}

void EditSector(Builder& b) {
  Dice& d = b.dice();
  if (d.Percent(85))
    b.Key("F3");
  else
    b.Click(25, d.Between(21, 27));
  int n = d.Between(1, 40);
  bool hex = true;
  for (int i = 0; i < n; ++i) {
    int r = static_cast<int>(d.Below(100));
    if (r < 40) {
      static const char digits[] = "0123456789abcdefABCDEF";
      b.Char(hex ? digits[d.Below(22)] : static_cast<uint8_t>(d.Between(0x20, 0x7E)));
    } else if (r < 50) {
      b.Char(static_cast<uint8_t>(d.Between(0x20, 0x7E)));
    } else if (r < 53) {
      b.Raw({0, static_cast<uint8_t>(d.Between(0x80, 0xFF))});
    } else if (r < 60) {
      b.Key("Tab");
      hex = !hex;
    } else if (r < 85) {
      b.Key(d.Pick({"Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "C-Left",
                    "C-Right", "C-Home", "C-End", "BS", "Enter", "S-Tab"}));
    } else if (r < 90) {
      b.Click(d.Between(3, 24), d.Between(4, 80));  // on the dump: the cursor goes there
    } else if (r < 93) {
      b.Key("F10");
      if (d.Percent(40)) b.Key("Down");
      b.Key(d.Pick({"Esc", "Enter", "F10", "a"}));
    } else {
      // Keys edit mode has no use for (Esc and F3 end it: that is the end's choice).
      b.Key(d.Pick({"F1", "F2", "F6", "F7", "F8", "F9", "Ins", "Del", "C-r", "S-F4"}));
    }
  }
  int end = static_cast<int>(d.Below(100));
  if (end < 70) {
    if (d.Percent(85))
      b.Key("F4");
    else
      b.Click(25, d.Between(45, 67));
    YesNo(b, 60);
    if (d.Percent(30)) b.Key(d.Pick({"F3", "Esc"}));
  } else if (end < 88) {
    b.Key(d.Pick({"F3", "Esc"}));
  } else if (end < 92) {
    b.Click(25, d.Between(21, 27));  // F3 in both key bars (F4 and F5 follow in read mode's)
  }                                  // otherwise still editing: what follows lands in edit mode
}

void Seek(Builder& b) {
  Dice& d = b.dice();
  b.Key(d.Percent(60) ? "F4" : "S-F4");
  TypeField(b, NumberText(d));
  EndField(b);
}

void StartSector(Builder& b) {
  Dice& d = b.dice();
  TypeField(b, d.Percent(60) ? "0" : NumberText(d));
  EndField(b);
}

// After a scan: the not-found message waits for a key (or 20 seconds), a
// key during the scan stops it, a match waits for the next command.
void AfterScan(Builder& b) {
  Dice& d = b.dice();
  int r = static_cast<int>(d.Below(100));
  if (r < 40)
    b.Key(d.Pick({"Space", "Enter", "Esc", "x"}));
  else if (r < 55)
    b.Pause(d.Between(1000, 25000));
}

void FindHex(Builder& b) {
  Dice& d = b.dice();
  if (d.Percent(85))
    b.Key("F6");
  else
    b.Click(25, d.Between(44, 50));
  TypeField(b, HexPatternText(d));
  EndField(b);
  StartSector(b);
  AfterScan(b);
}

// The answers a text search with replacement asks for: case, global, then
// each match's question and the write's.
void ReplaceAnswers(Builder& b, bool replace) {
  Dice& d = b.dice();
  if (d.Percent(20)) b.Key(d.Pick({"F3", "x", "Enter"}));
  b.Char(d.Pick({"y", "n", "Y", "N"})[0]);
  if (replace) {
    if (d.Percent(10)) b.Key("Down");
    b.Char(d.Pick({"y", "n", "n", "Y", "N"})[0]);
    int matches = d.Between(0, 4);
    for (int i = 0; i < matches; ++i) {
      b.Char(d.Pick({"Y", "Y", "y", "n", "N"})[0]);
      if (d.Percent(60)) YesNo(b, 60);  // the write's own question
    }
  }
}

void FindAndReplace(Builder& b) {
  Dice& d = b.dice();
  if (d.Percent(85))
    b.Key("F8");
  else
    b.Click(25, d.Between(61, 68));
  std::string find = FindText(d);
  TypeField(b, find);
  EndField(b);
  int r = static_cast<int>(d.Below(100));
  bool replace = false;
  if (r < 40) {
    // No replacement: an empty field.
  } else if (r < 85) {
    std::string with;
    for (size_t i = 0; i < find.size(); ++i) with += static_cast<char>(d.Between(0x20, 0x7E));
    TypeField(b, with);
    replace = true;
  } else {
    // The wrong length: the error window, a key, then the field again.
    TypeField(b, find + "x");
    b.Key("Enter");
    b.Key(d.Pick({"Space", "Esc", "a"}));
    for (int i = 0; i <= static_cast<int>(find.size()); ++i) b.Key("BS");
  }
  EndField(b);
  StartSector(b);
  ReplaceAnswers(b, replace);
  AfterScan(b);
}

void RepeatSearch(Builder& b) {
  b.Key("S-F8");
  ReplaceAnswers(b, b.dice().Percent(30));
  AfterScan(b);
}

void RecordHighlight(Builder& b) {
  Dice& d = b.dice();
  b.Key("C-r");
  if (d.Percent(60)) {
    TypeField(b, d.Pick({"16", "32", "0", "1", "100", "512", "-4", "8000", "ffff", "7"}));
    EndField(b);
  }
}

void Recovery(Builder& b, const GeneratorSettings& s) {
  Dice& d = b.dice();
  int r = static_cast<int>(d.Below(100));
  if (r < 35) {
    b.Key("F1");
    if (d.Percent(30)) YesNo(b, 50);  // an open file: close it?
    TypeField(b, s.recoveryNames.empty() ? "rec.bin" : d.Pick(s.recoveryNames));
    EndField(b);
    // An existing file: append or overwrite, by scan code.
    b.Key(d.Pick({"a", "o", "A", "O", "x", "A-a", "Esc"}));
    if (d.Percent(40)) b.Char(d.Percent(50) ? 'a' : 'o');
  } else if (r < 75) {
    int n = d.Between(1, 3);
    for (int i = 0; i < n; ++i) {
      b.Key("F2");
      if (d.Percent(30)) b.Pause(d.Between(100, 2500));
    }
  } else {
    // A range save cannot be stopped, and sectors past the target's end are
    // saved as zero records: ranges stay within a few thousand sectors.
    b.Key("S-F2");
    int first = d.Percent(20) ? -d.Between(1, 5) : d.Between(0, 40);
    int last = d.Percent(10) ? d.Between(0, 3000) : first + d.Between(-2, 12);
    TypeField(b, std::to_string(first));
    EndField(b);
    TypeField(b, d.Percent(10) ? d.Pick({"", "x", "$10", " 7"}) : std::to_string(last));
    EndField(b);
  }
}

void Print(Builder& b) {
  Dice& d = b.dice();
  b.Key("C-p");
  if (d.Percent(20)) b.Key(d.Pick({"F9", "x", "Enter"}));
  b.Char(d.Pick({"c", "C", "f", "F", "\x1b"})[0]);
  if (d.Percent(30)) b.Key("Space");  // a printer error waits for a key
}

void Help(Builder& b) {
  Dice& d = b.dice();
  if (d.Percent(80))
    b.Key("F10");
  else
    b.Click(25, d.Between(70, 77));
  int n = d.Between(0, 8);
  for (int i = 0; i < n; ++i) {
    if (d.Percent(80))
      b.Key(d.Pick({"Down", "Up", "PgDn", "PgUp", "Home", "End", "Enter", "x"}));
    else if (d.Percent(50))
      b.Click(d.Between(2, 24), d.Between(1, 80));
    else
      b.Hold(d.Between(2, 24), d.Between(60, 80), 1);
  }
  b.Key("Esc");
}

void OtherTarget(Builder& b, const GeneratorSettings& s) {
  Dice& d = b.dice();
  b.Key("F5");
  int r = static_cast<int>(d.Below(100));
  if (r < 80 || (!s.fileSelector && r < 98)) {
    if (!s.badTargetNames.empty() && d.Percent(20)) {
      // A name that fails: the message, then the prompt again.
      TypeField(b, d.Pick(s.badTargetNames));
      b.Key("Enter");
      b.Key("Space");  // ends the message (else it would take the next name's first letter)
    }
    TypeField(b, s.targetNames.empty() ? "odd.bin" : d.Pick(s.targetNames));
    b.Key("Enter");
  } else if (r < 95) {
    // The file selector: a mask or F2, then a walk and a choice.
    if (d.Percent(50)) {
      TypeField(b, d.Pick({"*.bin", "*.*", "*.img", "o*"}));
      b.Key("Enter");
    } else {
      b.Key("F2");
    }
    int n = d.Between(0, 6);
    for (int i = 0; i < n; ++i) b.Key(d.Pick({"Down", "Up", "PgDn", "Home", "End", "Right"}));
    b.Key(d.Percent(80) ? "Enter" : "Esc");
    // Left without a choice (or with a directory), the prompt asks again.
    TypeField(b, s.targetNames.empty() ? "odd.bin" : d.Pick(s.targetNames));
    b.Key("Enter");
  } else {
    b.Key("Esc");  // at the prompt: the program ends
  }
}

void Toggles(Builder& b) {
  Dice& d = b.dice();
  int n = d.Between(1, 3);
  for (int i = 0; i < n; ++i) {
    if (d.Percent(85))
      b.Key(d.Pick({"F7", "S-F7", "A-F7", "Ins", "Del"}));
    else
      b.Click(25, d.Between(52, 59), static_cast<uint16_t>(d.Between(1, 3)));
  }
}

void Quit(Builder& b) {
  Dice& d = b.dice();
  b.Key(d.Pick({"Esc", "F9", "C-c", "Break"}));
  // Mostly no: a session that says yes ends there.
  int r = static_cast<int>(d.Below(100));
  if (r < 6)
    b.Char(d.Percent(50) ? 'y' : 'Y');
  else if (r < 50)
    b.Char(d.Percent(50) ? 'n' : 'N');
  else
    b.Key(d.Pick({"Esc", "Enter", "S-F6", "A-2", "F9", "Space", "C-y"}));
}

void Customize(Builder& b) {
  Dice& d = b.dice();
  b.Key("C-z");
  int n = d.Between(0, 12);
  for (int i = 0; i < n; ++i) {
    if (d.Percent(85))
      b.Key(d.Pick({"Up", "Down", "Left", "Right", "Enter", "Space", "Tab", "Home", "End", "PgDn",
                    "Esc", "y", "n", "1"}));
    else
      b.Click(d.Between(1, 25), d.Between(1, 80));
  }
  b.Key(d.Pick({"s", "S", "q", "Q", "Esc", "Esc"}));
  if (d.Percent(50)) b.Key("Esc");
}

void Junk(Builder& b) {
  Dice& d = b.dice();
  int n = d.Between(1, 8);
  for (int i = 0; i < n; ++i) {
    int r = static_cast<int>(d.Below(100));
    if (r < 45) {
      b.Key(AllKeyNames[d.Below(sizeof AllKeyNames / sizeof AllKeyNames[0])]);
    } else if (r < 65) {
      b.Char(static_cast<uint8_t>(d.Between(0x20, 0x7E)));
    } else if (r < 72) {
      // Any pair the BIOS could queue, a high byte typed with Alt and the pad.
      b.Raw({static_cast<uint8_t>(d.Below(0x90)), static_cast<uint8_t>(d.Below(256))});
    } else if (r < 88) {
      b.Click(d.Between(1, 25), d.Between(1, 80), static_cast<uint16_t>(d.Between(1, 3)));
    } else if (r < 94) {
      b.Hold(d.Between(1, 25), d.Between(1, 80), static_cast<uint16_t>(d.Between(1, 3)));
    } else {
      b.Mouse(Action::Kind::Move, d.Between(1, 25), d.Between(1, 80));
    }
  }
}

// Another program acts on the files between two keys: it writes into the
// sector being edited (F4 then asks; W writes over it, D shows the disk's
// bytes, Esc goes on editing), replaces the target by rename (the write is
// refused), or cuts or removes the recovery file (F2 is refused).
void OtherProgram(Builder& b) {
  Dice& d = b.dice();
  const int r = static_cast<int>(d.Below(100));
  if (r < 45) {
    b.Key("F3");
    for (int i = d.Between(1, 4); i > 0; --i) b.Char(d.Pick({"1", "7", "a", "F"})[0]);
    b.Other(Action::Kind::OtherWrite);
    b.Keys({"F4", "y"});
    b.Key(d.Pick({"w", "W", "d", "D", "Esc", "n"}));
    b.Key("Esc");  // out of edit mode if it is still there (else: the quit question)
    b.Key("n");
  } else if (r < 65) {
    b.Other(Action::Kind::OtherRename);
    b.Key("F3");
    b.Char(d.Pick({"2", "b"})[0]);
    b.Keys({"F4", "y"});
    b.Pause(d.Between(10, 3500));
    b.Keys({"Esc", "Esc", "n"});
  } else {
    b.Other(d.Percent(50) ? Action::Kind::RecoveryCut : Action::Kind::RecoveryRemove);
    b.Key(d.Percent(70) ? "F2" : "S-F2");
  }
}

void Wait(Builder& b) {
  Dice& d = b.dice();
  b.Pause(d.Percent(70) ? d.Between(10, 500) : d.Between(1000, 25000));
}

struct Family {
  int weight;
  void (*step)(Builder&, const GeneratorSettings&);
  bool (*allowed)(const GeneratorSettings&);
};

bool Always(const GeneratorSettings&) {
  return true;
}

const Family Families[] = {
    {18, [](Builder& b, const GeneratorSettings&) { Navigate(b); }, Always},
    {28, [](Builder& b, const GeneratorSettings&) { EditSector(b); }, Always},
    {6, [](Builder& b, const GeneratorSettings&) { Seek(b); }, Always},
    {5, [](Builder& b, const GeneratorSettings&) { FindHex(b); }, Always},
    {8, [](Builder& b, const GeneratorSettings&) { FindAndReplace(b); }, Always},
    {3, [](Builder& b, const GeneratorSettings&) { RepeatSearch(b); }, Always},
    {3, [](Builder& b, const GeneratorSettings&) { RecordHighlight(b); }, Always},
    {9, Recovery, Always},
    {3, [](Builder& b, const GeneratorSettings&) { Print(b); }, Always},
    {3, [](Builder& b, const GeneratorSettings&) { Help(b); }, Always},
    {5, OtherTarget, Always},
    {5, [](Builder& b, const GeneratorSettings&) { Toggles(b); }, Always},
    {3, [](Builder& b, const GeneratorSettings&) { Quit(b); }, Always},
    {1, [](Builder& b, const GeneratorSettings&) { Customize(b); },
     [](const GeneratorSettings& s) { return s.customization; }},
    {8, [](Builder& b, const GeneratorSettings&) { Junk(b); }, Always},
    {5, [](Builder& b, const GeneratorSettings&) { Wait(b); }, Always},
    {4, [](Builder& b, const GeneratorSettings&) { OtherProgram(b); }, Always},
};

// Seeds for the arguments and for the session differ, so that replaying a
// session with other arguments stays possible.
constexpr uint64_t ArgumentSalt = 0xA5A5'0000'0000'0001ull;

}  // namespace

std::vector<std::string> GenerateArguments(uint64_t seed, const GeneratorSettings& settings) {
  Dice d(seed ^ ArgumentSalt);
  std::vector<std::string> args;
  int r = static_cast<int>(d.Below(100));
  if (r < 8 || settings.targetNames.empty()) {
    // No target: the start-up prompt comes first.
  } else if (r < 50) {
    args.push_back(settings.targetNames.front());
  } else if (r < 95 || settings.badTargetNames.empty()) {
    args.push_back(d.Pick(settings.targetNames));
  } else {
    args.push_back(d.Pick(settings.badTargetNames));  // a message, or the end with code 1
  }
  if (d.Percent(10)) args.push_back("/B");
  return args;
}

Session GenerateSession(uint64_t seed, const GeneratorSettings& settings, bool startsAtPrompt) {
  Dice d(seed);
  Session session;
  Builder b(session, d);
  if (startsAtPrompt) {
    b.Key("Space");  // ends a failure's message, if one is shown
    TypeField(b, settings.targetNames.empty() ? "odd.bin" : d.Pick(settings.targetNames));
    b.Key("Enter");
  }
  int total = 0;
  for (const Family& f : Families)
    if (f.allowed(settings)) total += f.weight;
  for (int i = 0; i < settings.families; ++i) {
    int pick = static_cast<int>(d.Below(static_cast<uint32_t>(total)));
    for (const Family& f : Families) {
      if (!f.allowed(settings)) continue;
      if (pick < f.weight) {
        f.step(b, settings);
        break;
      }
      pick -= f.weight;
    }
    // Sometimes the user waits between commands; mostly keys are typed ahead.
    if (d.Percent(35)) b.Pause(d.Between(5, 120));
  }
  return session;
}

}  // namespace chaos
