// The customization screen's drawings of what is being edited: the option
// values, the colour labels each in its own role's attribute, and a
// miniature main screen in the colours being edited.
#pragma once

#include <cstdint>

namespace config {

// Option i (1-4): its label at row i + 3, column 5; its value at column 33.
void DrawOptionLabels();
void DrawOptionValue(int option);
void DrawOptionValues();

// The label of a colour role (1-11) at row role + 7, column 5.
void DrawColourLabel(int role, uint8_t attr);
void DrawColourLabels();

void DrawColourSample();

// Every drawing of the edited settings: labels, all four values, the sample.
void DrawEditedSettings();

}  // namespace config
