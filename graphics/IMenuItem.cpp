/*
 * Builds and destroys a menu item where IMenu is a complete type, which deleting the submenu
 * requires.
 */
#include "graphics/IMenuItem.h"

#include "graphics/IMenu.h"

IMenuItem::IMenuItem(const char* text, int32_t flags, std::unique_ptr<IMenu> submenu)
    : text(text), flags(flags), submenu(std::move(submenu)) {}

IMenuItem::~IMenuItem() = default;
