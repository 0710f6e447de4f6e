/*
 * Appends items to a menu that owns them and finds them by position.
 */
#include "graphics/IMenu.h"

IMenuItem* IMenu::AddItem(const char* text, int32_t flags, std::unique_ptr<IMenu> submenu) {
  // Each item has its own heap allocation, so returned pointers survive growth of the vector.
  items.push_back(std::make_unique<IMenuItem>(text, flags, std::move(submenu)));
  return items.back().get();
}

IMenuItem* IMenu::GetItem(int position) const {
  if (position < 0 || position >= ItemCount())
    return nullptr;
  return items[static_cast<size_t>(position)].get();
}
