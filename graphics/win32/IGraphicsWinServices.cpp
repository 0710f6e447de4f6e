// Services the window offers controls: messages, folders, file and colour dialogs, web
// addresses, the clipboard and the pointer. No control of this system calls them.
#include "graphics/win32/IGraphicsWin.h"

#include <windows.h>
// After windows.h, which these need.
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr int kPathSize = 256;

// The folder of a module's file: cut after the last backslash (kept). Empty when no backslash
// is followed by a name.
void ModuleFolder(HMODULE module, IHeapString& out) {
  // GetModuleFileNameA cuts a path that does not fit, and some Windows versions leave such a path
  // without a terminator, so the last byte is set to zero below.
  char path[kPathSize] = {};
  GetModuleFileNameA(module, path, kPathSize);
  path[kPathSize - 1] = '\0';
  const char* slash = std::strrchr(path, '\\');
  if (!slash || slash[1] == '\0') {
    out.Set("");
    return;
  }
  // The + 1 keeps the backslash: in "C:\Dir\a.dll" the last one is at index 6, so 7 characters are
  // copied and "C:\Dir\" results.
  out.Set(path, static_cast<int>(slash - path + 1));
}

const char* ColorPrompt = nullptr;  // the title AskForColor's hook gives the dialog

// Runs inside ChooseColorA. The title can be set only once the dialog exists, which WM_INITDIALOG
// tells; returning 0 leaves the messages to the dialog's own handling.
UINT_PTR CALLBACK ColorHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG && ColorPrompt)
    SetWindowTextA(dialog, ColorPrompt);
  return 0;
}

}  // namespace

int IGraphicsWin::ShowMessage(const char* text, const char* caption, int type) {
  return MessageBoxA(static_cast<HWND>(FindTopLevelWindow()), text, caption,
                     static_cast<UINT>(type));
}

void IGraphicsWin::HostFolder(IHeapString& out) {
  // A null module means the executable of the process, which is the host and not the plug-in.
  ModuleFolder(nullptr, out);
}

void IGraphicsWin::PluginFolder(IHeapString& out) {
  ModuleFolder(static_cast<HMODULE>(instance), out);
}

void IGraphicsWin::DesktopFolder(IHeapString& out) {
  char path[MAX_PATH] = {};
  // On failure the result is an empty string, as in AppDataFolder.
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOP, FALSE))
    path[0] = '\0';
  out.Set(path);
}

void IGraphicsWin::AppDataFolder(IHeapString& out, bool common) {
  char path[MAX_PATH] = {};
  // The common folder is shared by all users; the other one belongs to the current user and does
  // not roam.
  if (FAILED(SHGetFolderPathA(nullptr, common ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA, nullptr,
                              SHGFP_TYPE_CURRENT, path)))
    path[0] = '\0';
  out.Set(path);
}

void IGraphicsWin::AskForFile(IHeapString& fileName, int action, IHeapString& folder,
                              const char* extensions) {
  // Without a window the outcome is the same as a cancelled dialog: an empty file name.
  if (!window) {
    fileName.Set("");
    return;
  }
  // This writes to the caller's folder, which therefore holds the desktop path even if the dialog
  // is then cancelled.
  if (folder.Get()[0] == '\0')
    DesktopFolder(folder);

  // One filter entry, "*.a;*.b" as description and as pattern; the first extension is the
  // default one.
  std::string pattern;
  std::string firstExtension;
  const char* e = extensions ? extensions : "";
  // Splits at spaces and skips runs of them: "wav  aif" gives the pattern "*.wav;*.aif" and the
  // first extension "wav".
  while (*e) {
    while (*e == ' ')
      ++e;
    const char* start = e;
    while (*e && *e != ' ')
      ++e;
    if (e > start) {
      const std::string extension(start, e);
      if (firstExtension.empty())
        firstExtension = extension;
      pattern += (pattern.empty() ? "*." : ";*.") + extension;
    }
  }
  // The dialog reads pairs of zero-terminated strings up to an empty one, so the zeros are part of
  // the string: description, zero, pattern, zero, zero.
  std::string filter = pattern + '\0' + pattern + '\0' + '\0';

  char file[256] = {};
  // Copies at most 255 characters and a terminator; the dialog shows this as the initial name and
  // writes the chosen path over it.
  lstrcpynA(file, fileName.Get(), sizeof file);
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = static_cast<HWND>(window);
  dialog.lpstrFilter = pattern.empty() ? nullptr : filter.c_str();
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file - 1;  // 255 characters
  dialog.lpstrInitialDir = folder.Get();
  dialog.lpstrDefExt = firstExtension.empty() ? nullptr : firstExtension.c_str();
  bool chosen;
  // Action 1 saves and asks before overwriting; any other value opens and accepts only an existing
  // file.
  if (action == 1) {
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    chosen = GetSaveFileNameA(&dialog) != 0;
  } else {
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameA(&dialog) != 0;
  }
  if (!chosen) {
    fileName.Set("");
    return;
  }
  // Drive and directory: everything before the file name's offset.
  folder.Set(file, dialog.nFileOffset);
  // This is the full path, folder included.
  fileName.Set(file);
}

bool IGraphicsWin::AskForColor(IArgbColor& color, const char* prompt) {
  if (!window)
    return false;
  if (!customColors) {
    // The brackets at the end zero the array. It stays with the object, so colours the user mixes
    // are still there at the next call.
    customColors.reset(new (std::nothrow) uint32_t[16]());
    if (!customColors)
      return false;
  }
  CHOOSECOLORA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = static_cast<HWND>(window);
  dialog.rgbResult = RGB(color.red, color.green, color.blue);
  dialog.lpCustColors = reinterpret_cast<COLORREF*>(customColors.get());
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR | CC_SOLIDCOLOR | CC_ENABLEHOOK;
  dialog.lpfnHook = ColorHook;
  // The hook reads this global while the modal call runs; it is cleared right after, so no pointer
  // to the caller's text remains.
  ColorPrompt = prompt;
  const bool chosen = ChooseColorA(&dialog) != 0;
  ColorPrompt = nullptr;
  if (!chosen)
    return false;
  // Only the three colour parts are written, and only after a confirmed choice.
  color.red = GetRValue(dialog.rgbResult);
  color.green = GetGValue(dialog.rgbResult);
  color.blue = GetBValue(dialog.rgbResult);
  return true;
}

bool IGraphicsWin::OpenWebAddress(const char* address, const char* title, const char* confirmation,
                                  const char* failureText) {
  // Without a confirmation text nothing is asked. A refusal returns false without showing
  // failureText.
  if (confirmation &&
      MessageBoxA(static_cast<HWND>(window), confirmation, title, MB_YESNO) != IDYES)
    return false;
  DWORD state = 0;
  // ShellExecuteA reports success with a value above 32, hence the odd comparison.
  if (InternetGetConnectedState(&state, 0) &&
      reinterpret_cast<INT_PTR>(ShellExecuteA(static_cast<HWND>(window), "open", address, nullptr,
                                              nullptr, SW_SHOWNORMAL)) > 32)
    return true;
  if (failureText)
    MessageBoxA(static_cast<HWND>(window), failureText, title, MB_OK);
  return false;
}

bool IGraphicsWin::ReadClipboardText(IHeapString& out) {
  out.Set("");
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(static_cast<HWND>(window)))
    return false;
  bool read = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The first call measures and the second converts. The -1 includes the terminator, so a
      // single "é" needs 3 bytes.
      const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
      if (size > 0) {
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
        read = out.Set(utf8.c_str());
      }
      // The memory belongs to the clipboard, so it is unlocked but not freed.
      GlobalUnlock(data);
    }
  }
  // Reached on each path after a successful open; other programs could not use the clipboard
  // otherwise.
  CloseClipboard();
  return read;
}

void IGraphicsWin::HidePointer() {
  // ShowCursor keeps a counter, so a repeated hide would need as many shows. The flag allows one
  // step down per step up.
  if (pointerHidden)
    return;
  POINT p = {};
  GetCursorPos(&p);
  pointerX = p.x;
  pointerY = p.y;
  ShowCursor(FALSE);
  pointerHidden = true;
}

void IGraphicsWin::RestorePointer() {
  if (!pointerHidden)
    return;
  // Moved while still hidden, so the pointer reappears where it was without a visible jump.
  SetCursorPos(static_cast<int>(pointerX), static_cast<int>(pointerY));
  ShowCursor(TRUE);
  pointerHidden = false;
}
