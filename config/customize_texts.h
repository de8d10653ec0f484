// Every text of the customization screen, exactly as it shows them, in one
// place.
#pragma once

namespace config {

constexpr const char* CustomizeTitle = "Customization for Dexlon 7.0";
// The 43 characters start at column 5 and end at 47, and the input field begins at column 48: a
// longer prompt would run into it.
constexpr const char* NamePrompt = "Enter the filename you use for Dexlon 7.0: ";
constexpr const char* ProposedExecutableName = "DEXLON70.EXE";
// One of these three goes before the name and CannotOpenAfter behind it. This one and the ending
// take 35 of the row's 70 cells, so a name over 35 characters costs the end of the message.
constexpr const char* CannotOpenBefore = " Cannot find or open ";
constexpr const char* NotACopyBefore = " Not a copy of Dexlon: ";
constexpr const char* AccessDeniedBefore = " Access denied: ";
constexpr const char* CannotOpenAfter = " - try again! ";

// The key bar, its key names in one colour and the rest in another.
constexpr const char* KeyBarStart = "[ ";
constexpr const char* KeyBarDone = ":Done  ";
constexpr const char* KeyBarMonochrome = ":Monochrome  ";
constexpr const char* KeyBarColour = ":Color  ";
constexpr const char* KeyBarRead = ":Read current settings ]";

constexpr const char* YesText = "Yes";
// The blank makes it as long as YesText, so it covers a Yes at the same place.
constexpr const char* NoText = "No ";

constexpr const char* NotSavedTitle = "Not Saved";
constexpr const char* SavedTitle = "Saved";
constexpr const char* OtherLinksBefore = "Other hard links of the file (";
constexpr const char* OtherLinksAfter = ") keep the old settings";

constexpr const char* ChooseTitle = "Choose One:";
// The 51 characters from column 14 end at column 64, and the answer cursor stands at 66.
constexpr const char* ChooseQuestion = "<S>ave changes, <Q>uit trying, or <Esc> to go back:";

constexpr const char* PickerTitle = "Pick a Color";
constexpr const char* PickerHelp = " CR accepts, ESC aborts ";

// The miniature main screen.
constexpr const char* SampleTitle = "[ Dexlon ]";
constexpr const char* SampleFilename = "Filename";
constexpr const char* SampleSector = "Sector";
constexpr const char* SampleWait = "Wait";
constexpr const char* SampleEdited = "Edited";
constexpr const char* SampleFound = "Found";
constexpr const char* SampleHelpTitle = "[ Help ]";
constexpr const char* SampleBright = "Bright";
constexpr const char* SampleCursor = "**";

}  // namespace config
