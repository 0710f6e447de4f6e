#pragma once

#include <string>

class IParameter;

// The editing keys of a text-entry box, whatever the window system calls them.
enum IEntryKey {
  EntryKeyEnter,
  EntryKeyEscape,
  EntryKeyBackspace,
  EntryKeyDelete,
  EntryKeyLeft,
  EntryKeyRight,
  EntryKeyHome,
  EntryKeyEnd,
};

// The text of an entry box as a single-line edit field keeps it: the text, a caret and a
// selection, a length limit. It opens with all text selected; a typed character replaces the
// selection or goes in at the caret while the limit allows. Which characters may be typed is the
// caller's filter (EntryAcceptsCharacter). Window-system free, so a drawn box and a simulated
// one edit alike.
class IEntryBox {
public:
  void Open(const char* text, int limit);  // a negative limit counts as 0
  void Close();
  bool IsOpen() const { return open; }

  const std::string& Text() const { return text; }
  int Caret() const { return caret; }
  // The selection [SelectionStart, SelectionEnd); empty when both are equal.
  int SelectionStart() const { return caret < anchor ? caret : anchor; }
  int SelectionEnd() const { return caret < anchor ? anchor : caret; }
  bool HasSelection() const { return caret != anchor; }

  // False when nothing changed (box closed, limit reached).
  bool Type(char ch);
  // Backspace, Delete and the caret keys; Enter and Escape are not editing keys (false).
  bool Edit(IEntryKey key);
  // Replaces the selection with as much of text as the limit allows.
  bool Insert(const char* text);

private:
  bool EraseSelection();
  void MoveCaret(int to);

  std::string text;
  int limit = 0;
  int caret = 0;
  int anchor = 0;  // the other end of the selection
  bool open = false;
};
