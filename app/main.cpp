// The executable: sets up the terminal host and runs the program on it,
// then gives the terminal back and shows the console lines in the shell.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/show_keys.h"
#include "app/usage.h"
#include "journal/undo.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/terminal_host.h"
#include "platform/video.h"

namespace {

int RunProgram(const std::vector<std::string>& args) {
  try {
    if ((args.size() == 1 || args.size() == 2) && args[0] == "--show-keys") {
      app::RunShowKeys(args.size() == 2 ? args[1] : "");
      return 0;
    }
    return RunEditor(args);
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  } catch (const std::bad_alloc&) {
    platform::WriteConsoleLine("Dexlon Error: Out of Memory.");
    return 1;
  } catch (const std::exception& e) {
    platform::WriteConsoleLine(std::string("Dexlon Error: ") + e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything can rename a new executable over this one.
  platform::TakeProgramPath();
  std::vector<std::string> args(argv + 1, argv + argc);
  // The terminal conventions come first: neither is a target's name.
  if (!args.empty() && (args[0] == "--help" || args[0] == "--version")) {
    std::fputs((args[0] == "--help" ? app::UsageText() : app::VersionText()).c_str(), stdout);
    return 0;
  }
  // Taking writes back is a console command: the screen is never taken.
  if (!args.empty() && args[0] == "--undo")
    return journal::RunUndo({args.begin() + 1, args.end()}, std::cout, std::cerr);
  platform::TerminalHost host;
  platform::SetHost(&host);
  platform::ResetVideo(host.VideoModeForTerminal());
  platform::InstallMouseDriver(host.MouseAvailable());
  int code = RunProgram(args);
  host.Leave();
  platform::SetHost(nullptr);
  for (const std::string& line : platform::ConsoleLines()) {
    bool error = line.rfind("Dexlon Error", 0) == 0;
    // The program's texts are code page 437, like everything it shows.
    std::fputs((platform::Cp437ToUtf8(line) + "\n").c_str(), error ? stderr : stdout);
  }
  return code;
}
