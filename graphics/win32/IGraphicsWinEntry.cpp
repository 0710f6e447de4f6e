// Typed value entry in an "EDIT" box laid over the editor, and Win32 popup menus.
#include "graphics/win32/IGraphicsWin.h"

#include "framework/IParameter.h"
#include "framework/Unexpected.h"
#include "graphics/IMenuCommands.h"
#include "graphics/ValueEntry.h"
#include "graphics/win32/IGraphicsWinProcedures.h"

#include <windows.h>

namespace {

constexpr int kEntryControlId = 99;

// Builds the Win32 menu of `menu`, numbering the items as the tree of `root` numbers them.
HMENU BuildMenu(const IMenu& root, const IMenu& menu) {
  HMENU handle = CreatePopupMenu();
  if (!handle)
    return nullptr;
  // MenuCommandBase gives this menu's first command id in the numbering of the whole tree, and
  // item i gets base + i. With a base of 10, the third item has id 12. OpenPopupMenu turns the id
  // back into a menu and position with MenuOfCommand, so both must count from the same root.
  const int base = MenuCommandBase(root, menu);
  for (int i = 0; i < menu.ItemCount(); ++i) {
    const IMenuItem& item = *menu.GetItem(i);
    const int flags = item.GetFlags();
    // A separator has no id of its own but still uses up its index: with a base of 10 and a
    // separator at index 1, its neighbours are 10 and 12.
    if (flags & ItemSeparator) {
      AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
    } else if (item.GetSubmenu()) {
      HMENU submenu = BuildMenu(root, *item.GetSubmenu());
      AppendMenuA(handle, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), item.GetText());
    } else {
      // MF_GRAYED dims the item and blocks it, while MF_DISABLED blocks it without dimming, so a
      // title keeps its normal look.
      UINT state = MF_STRING;
      if (flags & ItemDisabled)
        state |= MF_GRAYED;
      if (flags & ItemTitle)
        state |= MF_DISABLED;
      if (flags & ItemChecked)
        state |= MF_CHECKED;
      AppendMenuA(handle, state, static_cast<UINT_PTR>(base + i), item.GetText());
    }
  }
  return handle;
}

}  // namespace

LRESULT CALLBACK IGraphicsWinProcedures::ValueEntryProc(HWND hwnd, UINT message, WPARAM wParam,
                                                        LPARAM lParam) {
  auto* graphics =
      reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(GetParent(hwnd), GWLP_USERDATA));
  if (!graphics || graphics->entryWindow != hwnd)
    return DefWindowProcA(hwnd, message, wParam, lParam);
  // Nothing may cross into the system: release builds drop it, debug builds stop, naming it.
  try {
    return graphics->EntryMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    VELMORA_UNEXPECTED("an entry box message");
    return 0;
  }
}

intptr_t IGraphicsWin::EntryMessage(void* handle, unsigned message, uintptr_t wParam,
                                    intptr_t lParam) {
  HWND hwnd = static_cast<HWND>(handle);
  // Copied before the switch, so the final call still has the procedure if the member is cleared
  // while the message is handled.
  const WNDPROC previous = reinterpret_cast<WNDPROC>(previousEntryProcedure);
  switch (message) {
    case WM_SETFOCUS:
      SetEntryState(EntryEditing);
      break;
    case WM_KILLFOCUS:
      // Losing the focus accepts the typed value, just as Return does; only Escape cancels.
      SetEntryState(EntryCommit);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        SetEntryState(EntryCommit);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        SetEntryState(EntryCancel);
        return 0;
      }
      break;
    case WM_CHAR:
      // An entry without a parameter is free text, so every character goes on to the box.
      if (GetEntryParameter() &&
          !EntryAcceptsCharacter(GetEntryParameter(), static_cast<int>(wParam)))
        return 0;  // swallowed: the parameter takes no such character
      break;
    case WM_GETDLGCODE:
      // A dialog around the editor asks here which keys the box wants. For free text the box also
      // claims Return, which the dialog would otherwise take for its default button. The MSG
      // pointer in lParam may be null, hence the test.
      if (!GetEntryParameter()) {
        LRESULT code = CallWindowProcA(previous, hwnd, message, wParam, lParam);
        const MSG* asked = reinterpret_cast<const MSG*>(lParam);
        if (asked && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN)
          code |= DLGC_WANTMESSAGE;
        return code;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

void IGraphicsWin::OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& area,
                                 const char* text, IParameter* parameter) {
  // A second request while a box is open is ignored, so the running entry keeps its control and
  // parameter.
  if (!control || entryWindow || !window)
    return;
  DWORD alignment = ES_CENTER;
  if (style.alignment == AlignNear)
    alignment = ES_LEFT;
  else if (style.alignment == AlignFar)
    alignment = ES_RIGHT;
  HWND box =
      CreateWindowExA(0, "EDIT", text ? text : "",
                      WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | alignment, area.left,
                      area.top, area.Width() + 1, area.Height() + 1, static_cast<HWND>(window),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryControlId)),
                      static_cast<HINSTANCE>(instance), nullptr);
  if (!box)
    return;
  // A positive height is the cell height in GDI, so style.size includes the internal leading.
  HFONT font = CreateFontA(style.size, 0, 0, 0, style.fontStyle == StyleBold ? FW_BOLD : 0,
                           style.fontStyle == StyleItalic ? TRUE : FALSE, 0, 0, 0, 0, 0, 0, 0,
                           style.fontFace);
  // Stored before the procedure is replaced, because ValueEntryProc compares its window with
  // entryWindow.
  entryWindow = box;
  entryFont = font;
  SendMessageA(box, EM_LIMITTEXT, static_cast<WPARAM>(control->GetTextEntryLength()), 0);
  SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Selects the whole text, so the first typed character replaces it.
  SendMessageA(box, EM_SETSEL, 0, -1);
  // Focus before the procedure is replaced: the box's first focus leaves the state EntryIdle.
  SetFocus(box);
  // The call returns the procedure it replaces, to which EntryMessage forwards and which
  // CloseEntryBox puts back.
  previousEntryProcedure = reinterpret_cast<void*>(SetWindowLongPtrA(
      box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(IGraphicsWinProcedures::ValueEntryProc)));
  BeginTextEntry(control, parameter);
}

void IGraphicsWin::ReadEntryBox(char* out, int size) {
  if (!out || size <= 0)
    return;
  // Leaves an empty string when no box is open. WM_GETTEXT counts the terminator in size, so a
  // size of 10 yields at most 9 characters.
  out[0] = '\0';
  if (entryWindow)
    SendMessageA(static_cast<HWND>(entryWindow), WM_GETTEXT, static_cast<WPARAM>(size),
                 reinterpret_cast<LPARAM>(out));
}

void IGraphicsWin::CloseEntryBox() {
  HWND box = static_cast<HWND>(entryWindow);
  if (box) {
    if (previousEntryProcedure)
      SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousEntryProcedure));
    entryWindow = nullptr;
    DestroyWindow(box);
    // The control under the box was kept from painting while it was open: all of it is shown
    // anew, not only the part the box covered.
    if (window && GetEntryControl()) {
      const IRectangle& under = GetEntryControl()->GetDrawArea();
      const RECT r = {under.left, under.top, under.right, under.bottom};
      InvalidateRect(static_cast<HWND>(window), &r, FALSE);
    }
  }
  previousEntryProcedure = nullptr;
  // The box never owns the font it was given; it is released once the box is gone.
  if (entryFont)
    DeleteObject(static_cast<HGDIOBJ>(entryFont));
  entryFont = nullptr;
}

IMenu* IGraphicsWin::OpenPopupMenu(IMenu& menu, const IRectangle& area) {
  DropMouseCapture();
  HWND hwnd = static_cast<HWND>(window);
  if (!hwnd)
    return nullptr;
  HMENU handle = BuildMenu(menu, menu);
  if (!handle)
    return nullptr;
  // The menu opens at the lower left corner of the area. TrackPopupMenu takes screen coordinates,
  // hence the conversion.
  POINT corner = {area.left, area.bottom};
  ClientToScreen(hwnd, &corner);
  IMenu* chosen = nullptr;
  MSG posted;
  // TrackPopupMenu posts the choice as WM_COMMAND before it returns. Removing it here gives the
  // result directly and keeps it from the window procedure. A dismissed menu posts nothing, so
  // chosen stays null; a high word of 0 marks a menu command.
  if (TrackPopupMenu(handle, TPM_LEFTBUTTON, corner.x, corner.y, 0, hwnd, nullptr) &&
      PeekMessageA(&posted, hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) &&
      HIWORD(posted.wParam) == 0) {
    int position = -1;
    chosen = MenuOfCommand(menu, LOWORD(posted.wParam), &position);
    if (chosen)
      chosen->SetChosenItem(position);
  }
  DestroyMenu(handle);  // submenus go with it
  const RECT whole = {0, 0, GetWidth(), GetHeight()};
  InvalidateRect(hwnd, &whole, FALSE);
  return chosen;
}
