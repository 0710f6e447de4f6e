/*
 * Runs an editor in memory, with a bitmap as its screen and a string as its entry box. Tick plays
 * the part of the window's timer: it first settles a pending entry request and otherwise paints
 * what is dirty, which ends in PresentArea copying to the screen bitmap. Typing and pasting change
 * only the box's text and the entry state, so a commit reaches the control at the next Tick. Menu
 * and entry requests are recorded when they arrive, and a menu is answered at once from a choice
 * set beforehand.
 */
#include "graphics/IGraphicsHeadless.h"

#include "framework/Unexpected.h"
#include "graphics/ValueEntry.h"
#include "platform/kit/KIT_Blit.h"

#include <algorithm>
#include <cstring>

IGraphicsHeadless::IGraphicsHeadless(IEffectBase* plugin, int width, int height,
                                     int framesPerSecond, KIT_Module resources)
    : IGraphics(plugin, width, height, framesPerSecond), resources(resources) {}

IGraphicsHeadless::~IGraphicsHeadless() {
  // Done here because closing may call CloseEntryBox, and this class's override is out of reach
  // once the base destructor runs.
  CloseEditorWindow();
}

void IGraphicsHeadless::PrepareDrawing() {
  IGraphics::PrepareDrawing();
  // Checked separately from the back buffer, so a later call makes whichever of the two is still
  // absent.
  if (screen)
    return;
  try {
    screen = std::make_unique<KIT_MemBitmap>(GetWidth(), GetHeight());
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making the headless screen");
    screen.reset();  // presenting then shows nothing
  }
}

void* IGraphicsHeadless::OpenEditorWindow(void* parent) {
  if (!simulateWindow)
    return nullptr;
  parentWindow = parent;
  windowOpen = true;
  MarkAllControlsDirty();  // the first tick paints everything
  return EditorWindowHandle();
}

void IGraphicsHeadless::CloseEditorWindow() {
  if (!windowOpen)
    return;
  // Cleared first, so a second call, such as the destructor's after an explicit close, returns
  // early. An open entry is dropped without being applied.
  windowOpen = false;
  if (IsTextEntryOpen()) {
    CloseEntryBox();
    AbandonTextEntry();
  }
}

bool IGraphicsHeadless::Tick() {
  if (TextEntryTick())
    return false;
  IRectangle area;
  const bool painted = CollectDirtyArea(area) && Paint(area);
  // With a box open, this state makes the next tick go to TextEntryTick, which resets it to
  // EntryIdle and paints nothing. Painting therefore happens at most on every other tick.
  if (IsTextEntryOpen())
    SetEntryState(EntryRefreshed);
  return painted;
}

bool IGraphicsHeadless::PaintAll() {
  return Paint(IRectangle(0, 0, GetWidth(), GetHeight()));
}

bool IGraphicsHeadless::PresentArea(const IRectangle& area) {
  if (screen && GetBackBuffer())
    KIT_Blit(screen.get(), GetBackBuffer(), area.left, area.top,
             KIT_Rect{area.left, area.top, area.right, area.bottom}, 1.0f, KIT_BlitCopy);
  return true;
}

IMenu* IGraphicsHeadless::OpenPopupMenu(IMenu& menu, const IRectangle& area) {
  DropMouseCapture();
  ++menuRequests;
  // Texts and flags are copied because the caller's menu may be gone when the record is read, as
  // the one in PromptForValue is.
  lastMenu = MenuRequest();
  lastMenu.area = area;
  for (int i = 0; i < menu.ItemCount(); ++i) {
    lastMenu.items.emplace_back(menu.GetItem(i)->GetText());
    lastMenu.flags.push_back(menu.GetItem(i)->GetFlags());
  }
  const int choice = nextMenuChoice;
  // A choice serves one menu and is used up even when out of range: position 3 in a menu of three
  // items gives null, and the following menu chooses nothing.
  nextMenuChoice = -1;
  if (choice < 0 || choice >= menu.ItemCount())
    return nullptr;
  menu.SetChosenItem(choice);
  return &menu;
}

void IGraphicsHeadless::OpenTextEntry(IControl* control, const ITextStyle& style,
                                      const IRectangle& area, const char* text,
                                      IParameter* parameter) {
  if (!control || IsTextEntryOpen())
    return;
  ++textEntryRequests;
  lastTextEntry.control = control;
  lastTextEntry.style = style;
  lastTextEntry.area = area;
  lastTextEntry.text = text ? text : "";
  lastTextEntry.parameter = parameter;
  // Editing works on this copy, so the recorded request keeps the text the box opened with.
  boxText = lastTextEntry.text;
  boxSelected = true;
  BeginTextEntry(control, parameter);
}

void IGraphicsHeadless::TypeIntoEntryBox(const char* keys) {
  if (!IsTextEntryOpen() || !keys)
    return;
  const size_t limit = static_cast<size_t>(std::max(GetEntryControl()->GetTextEntryLength(), 0));
  for (const char* k = keys; *k; ++k) {
    const int ch = static_cast<unsigned char>(*k);
    // Enter and Escape are matched before the filter, so it cannot refuse them. They only set the
    // state and the loop goes on; if both occur, the last one counts.
    if (ch == '\r') {
      SetEntryState(EntryCommit);
    } else if (ch == 27) {
      SetEntryState(EntryCancel);
    } else if (EntryAcceptsCharacter(GetEntryParameter(), ch)) {
      // Backspace has to pass the filter too. On a selection it clears the whole text, otherwise
      // it removes the last character. A refused character leaves the selection as it was.
      if (ch == 8) {
        if (boxSelected)
          boxText.clear();
        else if (!boxText.empty())
          boxText.pop_back();
      } else if (boxSelected) {
        boxText.assign(1, static_cast<char>(ch));
      } else if (boxText.size() < limit) {
        boxText.push_back(static_cast<char>(ch));
      }
      boxSelected = false;
    }
  }
}

void IGraphicsHeadless::PasteIntoEntryBox(const char* text) {
  if (!IsTextEntryOpen() || !text)
    return;
  const size_t limit = static_cast<size_t>(std::max(GetEntryControl()->GetTextEntryLength(), 0));
  // The selection goes even when the pasted text is empty. Otherwise the paste is added at the end
  // up to the limit: with a limit of 5, "12" and a paste of "3456" give "12345".
  if (boxSelected)
    boxText.clear();
  boxSelected = false;
  for (const char* t = text; *t && boxText.size() < limit; ++t)
    boxText.push_back(*t);
}

std::unique_ptr<KIT_IBitmap> IGraphicsHeadless::LoadPlatformBitmap(int resourceNumber,
                                                                   const char* name) {
  return LoadPngPicture(resources, resourceNumber, name);
}

void IGraphicsHeadless::ReadEntryBox(char* out, int size) {
  if (!out || size <= 0)
    return;
  // One byte is kept for the terminator, so a 32-byte buffer takes at most 31 characters and
  // longer text is cut.
  const size_t n = std::min(boxText.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, boxText.data(), n);
  out[n] = '\0';
}

void IGraphicsHeadless::CloseEntryBox() {
  // Empties the box only. The base class's entry pointers are cleared by the callers,
  // TextEntryTick and CloseEditorWindow.
  boxText.clear();
  boxSelected = false;
}
