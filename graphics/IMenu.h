#pragma once

#include "graphics/IMenuItem.h"

#include <memory>
#include <vector>

// A popup menu: its items in order and, once the user has chosen, the chosen item's position.
class IMenu {
public:
  IMenu() = default;
  IMenu(const IMenu&) = delete;
  IMenu& operator=(const IMenu&) = delete;

  // Appends an item (the menu owns it); returns it.
  IMenuItem* AddItem(const char* text, int32_t flags = 0, std::unique_ptr<IMenu> submenu = nullptr);
  int ItemCount() const { return static_cast<int>(items.size()); }
  IMenuItem* GetItem(int position) const;  // null outside the list

  // -1 until a choice is made.
  int GetChosenItem() const { return chosenItem; }
  void SetChosenItem(int position) { chosenItem = position; }

private:
  std::vector<std::unique_ptr<IMenuItem>> items;
  int chosenItem = -1;
};
