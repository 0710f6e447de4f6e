/*
 * Edits one line of text, with caret and anchor as byte offsets into it. Typing goes through
 * Insert, which checks the limit, erases the selection and puts in what fits. Edit shares
 * EraseSelection and MoveCaret with it, and both set anchor equal to caret, so no selection is
 * left behind.
 */
#include "graphics/IEntryBox.h"

#include <algorithm>

void IEntryBox::Open(const char* initial, int maxLength) {
  text = initial ? initial : "";
  // The limit is not applied to the initial text: a longer one stays whole, and input is refused
  // until enough of it is selected or erased.
  limit = std::max(maxLength, 0);
  anchor = 0;
  caret = static_cast<int>(text.size());
  open = true;
}

void IEntryBox::Close() {
  text.clear();
  caret = anchor = 0;
  open = false;
}

bool IEntryBox::EraseSelection() {
  if (!HasSelection())
    return false;
  const int start = SelectionStart();
  text.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
  caret = anchor = start;
  return true;
}

void IEntryBox::MoveCaret(int to) {
  // The clamp is what stops Left at 0 and Right at the end of the text; Edit still returns true
  // there.
  caret = anchor = std::clamp(to, 0, static_cast<int>(text.size()));
}

bool IEntryBox::Type(char ch) {
  const char one[2] = {ch, '\0'};
  return Insert(one);
}

bool IEntryBox::Insert(const char* insert) {
  if (!open || !insert || !*insert)
    return false;
  // Counts what stays once the selection is gone: 7 characters with 3 selected keep 4, so at limit
  // 7 inserting "12345" puts in "123".
  const size_t kept = text.size() - static_cast<size_t>(SelectionEnd() - SelectionStart());
  if (kept >= static_cast<size_t>(limit))
    return false;  // the box refuses the input and keeps the selection, as an edit field does
  EraseSelection();
  size_t room = static_cast<size_t>(limit) - text.size();
  std::string piece(insert);
  if (piece.size() > room)
    piece.resize(room);
  text.insert(static_cast<size_t>(caret), piece);
  MoveCaret(caret + static_cast<int>(piece.size()));
  return true;
}

bool IEntryBox::Edit(IEntryKey key) {
  if (!open)
    return false;
  const int length = static_cast<int>(text.size());
  switch (key) {
    case EntryKeyBackspace:
      if (EraseSelection())
        return true;
      if (caret == 0)
        return false;
      text.erase(static_cast<size_t>(caret - 1), 1);
      MoveCaret(caret - 1);
      return true;
    case EntryKeyDelete:
      if (EraseSelection())
        return true;
      if (caret == length)
        return false;
      text.erase(static_cast<size_t>(caret), 1);
      return true;
    case EntryKeyLeft:
      // With a selection the caret goes to its near end, as in an edit field.
      MoveCaret(HasSelection() ? SelectionStart() : caret - 1);
      return true;
    case EntryKeyRight:
      MoveCaret(HasSelection() ? SelectionEnd() : caret + 1);
      return true;
    case EntryKeyHome:
      MoveCaret(0);
      return true;
    case EntryKeyEnd:
      MoveCaret(length);
      return true;
    case EntryKeyEnter:
    case EntryKeyEscape:
      break;
  }
  return false;
}
