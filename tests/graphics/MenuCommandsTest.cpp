// The command numbers of a menu tree: each menu's own block first, then its submenus as their
// items are reached, so a chosen number leads back to the right menu and position.
#include "graphics/IMenuCommands.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// root [a, b > [b0, b1 > [b10]], separator, c > [c0]], numbered a 0, b 1, separator 2, c 3,
// then b0 4, b1 5, then b10 6 (b1 is reached while b is built), then c0 7.
struct Tree {
  IMenu root;
  IMenu* b = nullptr;
  IMenu* b1 = nullptr;
  IMenu* c = nullptr;

  Tree() {
    auto deepest = std::make_unique<IMenu>();
    deepest->AddItem("b10");
    b1 = deepest.get();
    auto middle = std::make_unique<IMenu>();
    middle->AddItem("b0");
    middle->AddItem("b1", 0, std::move(deepest));
    b = middle.get();
    auto last = std::make_unique<IMenu>();
    last->AddItem("c0");
    c = last.get();
    root.AddItem("a");
    root.AddItem("b", 0, std::move(middle));
    root.AddItem("", ItemSeparator);
    root.AddItem("c", 0, std::move(last));
  }
};

TEST(MenuCommands, BlocksAreTakenAsTheMenusAreBuilt) {
  Tree t;
  EXPECT_EQ(MenuCommandBase(t.root, t.root), 0);
  EXPECT_EQ(MenuCommandBase(t.root, *t.b), 4);
  EXPECT_EQ(MenuCommandBase(t.root, *t.b1), 6) << "built when its item in b is reached";
  EXPECT_EQ(MenuCommandBase(t.root, *t.c), 7);
  IMenu stranger;
  EXPECT_EQ(MenuCommandBase(t.root, stranger), -1);
}

TEST(MenuCommands, ANumberLeadsToItsMenuAndPosition) {
  Tree t;
  const struct {
    int command;
    IMenu* menu;
    int position;
  } rows[] = {{0, &t.root, 0}, {3, &t.root, 3}, {4, t.b, 0},      {5, t.b, 1},
              {6, t.b1, 0},    {7, t.c, 0},     {8, nullptr, -1}, {-1, nullptr, -1}};
  for (const auto& row : rows) {
    int position = 99;
    EXPECT_EQ(MenuOfCommand(t.root, row.command, &position), row.menu) << row.command;
    EXPECT_EQ(position, row.position) << row.command;
  }
}

}  // namespace
