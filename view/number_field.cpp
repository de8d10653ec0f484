/*
 * Runs the text field again and again, handing it the same text, until Esc, an empty text or a
 * readable count ends the loop.
 */
#include "view/number_field.h"

#include "ui/key_codes.h"
#include "ui/line_editor.h"
#include "view/feedback.h"
#include "view/number_text.h"

namespace view {

void InputNumberField(int row, int col, int maxLen, uint8_t doneAttr, std::string& text,
                      ui::KeyCode& key) {
  for (;;) {
    ui::InputField(row, col, maxLen, doneAttr, text, key);
    if (key == ui::KeyEsc || text.empty() || IsCountText(text)) return;
    Click();
  }
}

}  // namespace view
