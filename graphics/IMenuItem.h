/*
 * Holds one menu entry: its text, its flags and the submenu it owns, set once at construction.
 */
#pragma once

#include "framework/IHeapString.h"

#include <cstdint>
#include <memory>

// Only declared, because IMenu.h includes this header; the destructor is therefore defined out of
// line.
class IMenu;

// Single bits that can be combined: a checked, disabled item has 4 + 1 = 5.
enum IMenuItemFlags : int32_t {
  ItemDisabled = 1,
  ItemTitle = 2,
  ItemChecked = 4,
  ItemSeparator = 8,
};

// One entry of a popup menu, optionally opening a submenu of its own.
class IMenuItem {
public:
  explicit IMenuItem(const char* text, int32_t flags = 0, std::unique_ptr<IMenu> submenu = nullptr);
  ~IMenuItem();
  IMenuItem(const IMenuItem&) = delete;
  IMenuItem& operator=(const IMenuItem&) = delete;

  const char* GetText() const { return text.Get(); }
  int32_t GetFlags() const { return flags; }
  IMenu* GetSubmenu() const { return submenu.get(); }

private:
  IHeapString text;
  int32_t flags;
  std::unique_ptr<IMenu> submenu;
};
