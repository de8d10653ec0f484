#include "app/program.h"

#include "app/app_state.h"
#include "app/command_loop.h"
#include "app/startup.h"
#include "config/colour_scheme.h"
#include "config/config_block.h"
#include "config/customize_screen.h"
#include "journal/journal_writer.h"
#include "platform/dos_files.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "platform/video.h"
#include "ui/mouse.h"
#include "ui/screen.h"

int RunEditor(const std::vector<std::string>& args) {
  ui::InitToolkit();
  // Each print job opens the printer channel itself; the channel only needs
  // to know where the program started (for dexlon.prn).
  std::string directory;
  platform::DosGetCurrentDirectory(directory);
  platform::PrinterSetStartDirectory(directory);
  // A relative DEXLON_JOURNAL means a directory beside where the program
  // started, whatever directory the file selector moves to later.
  journal::ChooseJournalDirectory();
  app::SavedTextAttr = ui::CurrentAttr;
  app::FromCommandLine = true;
  config::CopyOptions();
  app::SavedColourSelect = platform::Video.colourSelect & 0xC0;
  ui::GetCursorLines(app::SavedCursorLines);
  config::ApplyColourScheme(true);
  app::InitEditorState(args);
  if (app::CommandArg1 == "/I") {
    config::CustomizeScreen();
    app::Shutdown();
  }
  app::BeginEditing();
  ui::SetCursorLines(13);
  ui::SetCursorShape(0);
  ui::MouseInit(31);
  app::CommandLoop();
  app::Shutdown();
}
