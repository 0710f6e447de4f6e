/*
 * Runs the editor without a window system: painted areas are copied into a bitmap that serves as
 * the screen, and menu and entry requests are recorded instead of shown. The caller plays the part
 * of the window: after PrepareDrawing and OpenEditorWindow, each Tick does what a window's timer
 * would do. Typed keys change only the entry box or the entry state, so a commit or cancel takes
 * effect at the next Tick.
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
  // Closed here because, once the base destructor runs, virtual calls no longer reach this class's
  // CloseEntryBox.
  CloseEditorWindow();
}

void IGraphicsHeadless::PrepareDrawing() {
  IGraphics::PrepareDrawing();
  if (screen && screen->Width() == GetSurfaceWidth() && screen->Height() == GetSurfaceHeight())
    return;
  // Released before the new one is made, so a failed allocation cannot leave a screen of the old
  // size.
  screen.reset();
  try {
    screen = std::make_unique<KIT_MemBitmap>(GetSurfaceWidth(), GetSurfaceHeight());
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
  windowOpen = false;
  // The typed text is dropped, not applied; forgetting the entry keeps a later Tick from
  // committing to its control.
  if (IsTextEntryOpen()) {
    CloseEntryBox();
    AbandonTextEntry();
  }
}

bool IGraphicsHeadless::Tick() {
  // A tick that handles an entry request paints nothing; a control changed by a commit waits for
  // the next one.
  if (TextEntryTick())
    return false;
  IRectangle area;
  const bool painted = CollectDirtyArea(area) && Paint(area);
  // The next TextEntryTick turns this state back to EntryIdle and ends that tick early, so with a
  // box open only every other tick paints.
  if (IsTextEntryOpen())
    SetEntryState(EntryRefreshed);
  return painted;
}

bool IGraphicsHeadless::PaintAll() {
  return PaintDeviceArea(IRectangle(0, 0, GetSurfaceWidth(), GetSurfaceHeight()));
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
  lastMenu = MenuRequest();
  lastMenu.area = area;
  for (int i = 0; i < menu.ItemCount(); ++i) {
    lastMenu.items.emplace_back(menu.GetItem(i)->GetText());
    lastMenu.flags.push_back(menu.GetItem(i)->GetFlags());
  }
  // The choice serves one menu and is used up even when out of range: with 3 items, 2 picks the
  // last and 3 gives null.
  const int choice = nextMenuChoice;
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
  box.Open(text, control->GetTextEntryLength());
  BeginTextEntry(control, parameter);
}

void IGraphicsHeadless::TypeIntoEntryBox(const char* keys) {
  for (const char* k = keys; k && *k; ++k) {
    // Bytes above 127 stay positive where char is signed: 0xE9 becomes 233, not -23.
    const int ch = static_cast<unsigned char>(*k);
    if (ch == '\r')
      EntryBoxKey(EntryKeyEnter);
    else if (ch == 27)
      EntryBoxKey(EntryKeyEscape);
    else if (ch == 8)
      EntryBoxKey(EntryKeyBackspace);
    else
      TypeEntryCharacter(ch);
  }
}

bool IGraphicsHeadless::TypeEntryCharacter(int ch) {
  if (!IsTextEntryOpen())
    return false;
  if (EntryAcceptsCharacter(GetEntryParameter(), ch))
    box.Type(static_cast<char>(ch));
  // A refused character still counts as handled while the box is open.
  return true;
}

bool IGraphicsHeadless::EntryBoxKey(IEntryKey key) {
  if (!IsTextEntryOpen())
    return false;
  // The box stays open until the next Tick, so an Escape before then replaces a pending commit.
  if (key == EntryKeyEnter)
    SetEntryState(EntryCommit);
  else if (key == EntryKeyEscape)
    SetEntryState(EntryCancel);
  else
    box.Edit(key);
  return true;
}

void IGraphicsHeadless::PasteIntoEntryBox(const char* text) {
  if (IsTextEntryOpen())
    box.Insert(text);
}

std::unique_ptr<KIT_IBitmap> IGraphicsHeadless::LoadPlatformBitmap(int resourceNumber,
                                                                   const char* name) {
  return LoadPngPicture(resources, resourceNumber, name);
}

void IGraphicsHeadless::ReadEntryBox(char* out, int size) {
  if (!out || size <= 0)
    return;
  // A size of 32 copies at most 31 bytes, leaving room for the terminator.
  const size_t n = std::min(box.Text().size(), static_cast<size_t>(size - 1));
  std::memcpy(out, box.Text().data(), n);
  out[n] = '\0';
}

void IGraphicsHeadless::CloseEntryBox() {
  box.Close();
}
