// The small windows of the text search dialog: the two yes/no questions and
// the error for a replacement of the wrong length.
#pragma once

namespace search {

// "Set Case Sensitivity": sets IgnoreCase. Its window stays open.
void AskIgnoreCase();

// "Search/Replace": sets GlobalReplace. Its window stays open.
void AskGlobal();

// "Replace Text Error" with three chirps, until any key.
void ShowReplaceLengthError();

// One tone of 1500 Hz for 100 ms.
void Chirp();

}  // namespace search
