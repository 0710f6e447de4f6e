#pragma once

#include "graphics/IMenu.h"
#include "graphics/ITextStyle.h"

#include <xcb/xcb.h>

// A popup menu on X11: an override-redirect window on the root, drawn with the kit in the
// style's font, with its top-left corner at (x, y) of `owner` (moved to stay on the screen). It
// runs modally on the connection, holding the pointer and the keyboard: a release on an item
// that can be chosen chooses it, a press outside the menu or Escape chooses nothing. Disabled
// items, titles and separators cannot be chosen; checked items carry a mark; an item with a
// submenu is shown but cannot be chosen (submenus are not opened). Events for other windows of
// the connection that arrive meanwhile are dropped: the caller repaints afterwards.
//
// The menu holding the choice (its chosen item set), or null: nothing chosen, no grab to be had,
// a screen whose root visual differs from `depth`, or a lost connection.
IMenu* RunX11PopupMenu(xcb_connection_t* connection, xcb_window_t owner, uint8_t depth, int x,
                       int y, IMenu& menu, ITextStyle style);
