// Typed value entry and value menus: the state a window drives, and what a committed text
// or a chosen item does to the control.
#include "graphics/IGraphics.h"

#include "framework/IParameter.h"
#include "framework/Unexpected.h"
#include "graphics/ValueEntry.h"

#include <cstring>

namespace {

constexpr int kTextSize = 32;  // formatted values and read entry texts (at most 31 characters)

}  // namespace

void IGraphics::PromptForValue(IControl* control, IParameter* parameter, const IRectangle& area) {
  if (!control || !parameter || area.IsEmpty())
    return;
  try {
    const ParameterKind kind = parameter->GetKind();
    if (kind == KindEnum || (kind == KindBool && parameter->ValueTextCount() > 0)) {
      char current[kTextSize];
      parameter->FormatValue(parameter->GetValue(), false, current, sizeof current, true);
      IMenu menu;
      for (int i = 0; i < parameter->ValueTextCount(); ++i) {
        const char* text = parameter->GetValueText(i);
        menu.AddItem(text, std::strcmp(text, current) == 0 ? ItemChecked : 0);
      }
      const IMenu* chosen = OpenPopupMenu(menu, area);
      if (chosen && chosen->GetChosenItem() >= 0)
        SetValueInEdit(*control, parameter->NormalizeValue(chosen->GetChosenItem()));
      // The menu took the gesture (a window system may keep its release): the edit ends here.
      EndEdit();
      return;
    }
    char text[kTextSize];
    parameter->FormatValue(parameter->GetValue(), false, text, sizeof text, false);
    OpenTextEntry(control, control->GetTextStyle(), area, text, parameter);
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("opening a value prompt");
    // No memory for the menu: the prompt does not appear.
  }
}

void IGraphics::BeginTextEntry(IControl* control, IParameter* parameter) {
  entryControl = control;
  entryParameter = parameter;
  // Drops any request made before the box opened; a leftover EntryCancel would otherwise close the
  // new box on the next tick.
  entryState = EntryIdle;
}

void IGraphics::AbandonTextEntry() {
  entryControl = nullptr;
  entryParameter = nullptr;
  entryState = EntryIdle;
}

bool IGraphics::TextEntryTick() {
  if (!IsTextEntryOpen() || entryState == EntryIdle)
    return false;
  // Copied first, so the decision to close holds even if applying the value changes entryState.
  const IEntryState request = entryState;
  if (request == EntryCommit) {
    char text[kTextSize] = {};
    // The text is read and applied before the box closes, since closing may discard it, and
    // CommitEntryText still needs entryControl and entryParameter.
    ReadEntryBox(text, sizeof text);
    text[kTextSize - 1] = '\0';
    CommitEntryText(text);
  }
  if (request == EntryCommit || request == EntryCancel) {
    CloseEntryBox();
    entryControl = nullptr;
    entryParameter = nullptr;
  }
  // EntryEditing and EntryRefreshed also end here: they apply and close nothing, but use up one
  // tick.
  entryState = EntryIdle;
  return true;
}

void IGraphics::CommitEntryText(const char* text) {
  if (!entryControl)
    return;
  if (entryParameter)
    SetValueInEdit(*entryControl,
                   entryParameter->NormalizeValue(EntryTextValue(*entryParameter, text)));
  else
    entryControl->TextFromEntry(text ? text : "");
}
