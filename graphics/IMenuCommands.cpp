#include "graphics/IMenuCommands.h"

namespace {

// Walks the tree in the order the numbers are given; `visit(menu, base)` stops the walk by
// answering true.
template <class Visit>
bool Walk(const IMenu& menu, int& counter, const Visit& visit) {
  const int base = counter;
  counter += menu.ItemCount();
  if (visit(menu, base))
    return true;
  for (int i = 0; i < menu.ItemCount(); ++i) {
    const IMenu* submenu = menu.GetItem(i)->GetSubmenu();
    if (submenu && Walk(*submenu, counter, visit))
      return true;
  }
  return false;
}

}  // namespace

int MenuCommandBase(const IMenu& root, const IMenu& menu) {
  int counter = 0;
  int found = -1;
  Walk(root, counter, [&](const IMenu& m, int base) {
    if (&m != &menu)
      return false;
    found = base;
    return true;
  });
  return found;
}

IMenu* MenuOfCommand(IMenu& root, int command, int* position) {
  int counter = 0;
  const IMenu* found = nullptr;
  int at = -1;
  Walk(root, counter, [&](const IMenu& m, int base) {
    if (command < base || command >= base + m.ItemCount())
      return false;
    found = &m;
    at = command - base;
    return true;
  });
  if (position)
    *position = at;
  return const_cast<IMenu*>(found);  // the tree was given mutable
}
