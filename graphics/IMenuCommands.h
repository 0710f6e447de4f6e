#pragma once

#include "graphics/IMenu.h"

// The command numbers a window system's popup menu gives the items of an IMenu tree. One counter
// runs from 0: each menu takes a block of numbers for its own items, in order, when it is built;
// each submenu is built when its item is reached. Separators and submenu items use up a number
// too, though they are never chosen.

// The first number of `menu`'s own block, when its tree is numbered from `root`; -1 when `menu`
// is not in the tree.
int MenuCommandBase(const IMenu& root, const IMenu& menu);

// The menu whose block holds `command`, with the item's position in it; null (position -1) when no
// item of the tree carries that number.
IMenu* MenuOfCommand(IMenu& root, int command, int* position);
