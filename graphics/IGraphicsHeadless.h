#pragma once

#include "graphics/IEntryBox.h"
#include "graphics/IGraphics.h"
#include "platform/kit/KIT_MemBitmap.h"
#include "platform/kit/KIT_Resource.h"

#include <memory>
#include <string>
#include <vector>

// A graphics host without a window system, usable everywhere: presenting copies the area of the
// back buffer into a screen bitmap, pictures come from the kit's PNG resources of a module, and
// text-entry and menu requests are recorded so a caller can type, commit or cancel as a window
// and its timer would. No window opens (OpenEditorWindow answers null) unless a simulated one is
// asked for; the simulated handle stands for no real window.
class IGraphicsHeadless : public IGraphics {
public:
  IGraphicsHeadless(IEffectBase* plugin, int width, int height, int framesPerSecond,
                    KIT_Module resources);
  ~IGraphicsHeadless() override;

  // Back buffer and screen, each made again when the surface changes size.
  void PrepareDrawing() override;
  const KIT_IBitmap* GetScreen() const { return screen.get(); }

  // ---- Window ----
  // With a simulated window: opening gives a handle and marks every control dirty, as a window
  // does. Without: null, no window.
  void SimulateWindow(bool simulate) { simulateWindow = simulate; }
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;  // an open entry box goes with the window
  void* EditorWindowHandle() const override {
    return windowOpen ? const_cast<IGraphicsHeadless*>(this) : nullptr;
  }
  void* GetParentWindow() const { return parentWindow; }

  // One timer tick: a pending commit or cancel, else a paint of the dirty area (the state then
  // becomes EntryRefreshed while a box is open). True when something was painted.
  bool Tick();
  // Paints the whole surface at once (a snapshot).
  bool PaintAll();

  // ---- Text entry, as the box would take it ----
  struct TextEntryRequest {
    IControl* control = nullptr;
    ITextStyle style;
    IRectangle area;
    std::string text;
    IParameter* parameter = nullptr;
  };
  int TextEntryRequestCount() const { return textEntryRequests; }
  const TextEntryRequest& LastTextEntryRequest() const { return lastTextEntry; }
  const std::string& EntryBoxText() const { return box.Text(); }
  const IEntryBox& GetEntryBox() const { return box; }
  // Characters typed into the open box, filtered as the box filters them and limited to the
  // control's entry length; the first replaces the text, which opens all selected. Backspace
  // (8) erases, Enter ('\r') asks for a commit, Escape (27) for a cancel, as the box's keys do.
  void TypeIntoEntryBox(const char* keys);
  // One typed character (a byte value) through the box's filter. True while a box is open: the
  // box takes every character, swallowing those the filter refuses.
  bool TypeEntryCharacter(int ch);
  // An editing key in the open box: Enter asks for a commit, Escape for a cancel, the others
  // edit. True while a box is open.
  bool EntryBoxKey(IEntryKey key);
  // Text pasted over the selection (or at the caret): not filtered, as pasting goes round the
  // box's character filter, but limited to the entry length.
  void PasteIntoEntryBox(const char* text);

  // ---- Menus ----
  struct MenuRequest {
    std::vector<std::string> items;
    std::vector<int> flags;
    IRectangle area;
  };
  int MenuRequestCount() const { return menuRequests; }
  const MenuRequest& LastMenuRequest() const { return lastMenu; }
  // The position the next menu reports as chosen; -1 (the default) chooses nothing.
  void ChooseInNextMenu(int position) { nextMenuChoice = position; }

  // ---- Platform operations ----
  bool PresentArea(const IRectangle& area) override;
  IMenu* OpenPopupMenu(IMenu& menu, const IRectangle& area) override;
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& area,
                     const char* text, IParameter* parameter) override;
  const char* DrawingApiName() const override { return "Headless"; }
  // A name ending in ".png" loads the PNG resource of that number from the module; else null.
  std::unique_ptr<KIT_IBitmap> LoadPlatformBitmap(int resourceNumber, const char* name) override;
  void ReadEntryBox(char* out, int size) override;
  void CloseEntryBox() override;

protected:
  KIT_IBitmap* Screen() { return screen.get(); }

private:
  KIT_Module resources;
  std::unique_ptr<KIT_MemBitmap> screen;
  bool simulateWindow = false;
  bool windowOpen = false;
  void* parentWindow = nullptr;
  int textEntryRequests = 0;
  TextEntryRequest lastTextEntry;
  IEntryBox box;
  int menuRequests = 0;
  MenuRequest lastMenu;
  int nextMenuChoice = -1;
};
