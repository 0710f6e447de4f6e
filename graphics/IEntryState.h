#pragma once

#include <cstdint>

// Where an open text entry stands. The window's procedures set the states; the next timer
// tick carries out a commit or a cancel.
enum IEntryState : int32_t {
  EntryIdle = 0,       // no request pending (also right after the box opens)
  EntryEditing = 1,    // the box has the keyboard focus
  EntryRefreshed = 2,  // the timer repainted the editor around the open box
  EntryCancel = 3,     // close without applying: Escape, a press while editing, a wheel turn
  EntryCommit = 4,     // apply and close: Enter, focus lost, a press on the editor
};
