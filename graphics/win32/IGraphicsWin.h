#pragma once

#include "framework/IHeapString.h"
#include "graphics/IGraphics.h"

#include <cstdint>
#include <memory>

// The Windows half of the graphics host: the editor as a child window (class "IEffectWndClass",
// title "IEffect") inside the window a host gives the view, its 40 ms timer driving the repaint
// cycle, one BitBlt of the dirty area from the back buffer per paint, mouse and key messages
// handed to the host's routing, an "EDIT" box for typed values and Win32 popup menus.
//
// Win32 handles are kept as void* so that this header needs no system header; only the files of
// graphics/win32 include <windows.h>. Everything runs on the thread that opened the window.
class IGraphicsWin : public IGraphics {
public:
  IGraphicsWin(IEffectBase* plugin, int width, int height, int framesPerSecond);
  // Closes the window (and an open box), then the IGraphics part goes.
  ~IGraphicsWin() override;

  // The module whose resources hold the pictures and whose instance registers the window class
  // (an HINSTANCE). Set right after construction, before anything is loaded or opened.
  void SetInstance(void* moduleInstance) { instance = moduleInstance; }
  void* GetInstance() const { return instance; }

  // ---- The window ----
  // A child of parentWindow (an HWND) at (0, 0), or where the open one was and of its size when
  // reopened while open. Null, with the class registration undone, when it cannot be made.
  void* OpenEditorWindow(void* parentWindow) override;
  // The window and an open entry box go; the entry is forgotten, not applied.
  void CloseEditorWindow() override;
  void* EditorWindowHandle() const override { return window; }
  // The box of an open text entry (an HWND), else null.
  void* EntryWindowHandle() const { return entryWindow; }
  // The host's top-level window: the editor window's last ancestor while it is open, else the
  // first top-level window of this process with the class name of the last one found.
  void* FindTopLevelWindow();

  // Paints carried to the screen since construction: one per WM_PAINT that drew something.
  long long PresentCount() const { return presents; }
  // Editor windows open in the process; the window class is registered while this is above 0.
  static int OpenWindowCount();

  // ---- Platform operations ----
  bool PresentArea(const IRectangle& area) override;
  // The window follows the surface: SetWindowPos, then all of it painted again.
  void ResizeEditor(int newWidth, int newHeight) override;
  int DesktopScalePercent(void* parentWindow) const override;
  const char* DrawingApiName() const override { return "Windows GDI"; }
  IMenu* OpenPopupMenu(IMenu& menu, const IRectangle& area) override;
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& area,
                     const char* text, IParameter* parameter) override;
  std::unique_ptr<KIT_IBitmap> LoadPlatformBitmap(int resourceNumber, const char* name) override;
  void ReadEntryBox(char* out, int size) override;
  // The box, with its own procedure put back, and its font; the entry state is not touched.
  void CloseEntryBox() override;

  // ---- Services (no control of this system calls them) ----
  int ShowMessage(const char* text, const char* caption, int type) override;
  void HostFolder(IHeapString& out) override;
  void PluginFolder(IHeapString& out) override;
  void DesktopFolder(IHeapString& out) override;
  void AppDataFolder(IHeapString& out, bool common) override;
  void AskForFile(IHeapString& fileName, int action, IHeapString& folder,
                  const char* extensions) override;
  bool AskForColor(IArgbColor& color, const char* prompt) override;
  bool OpenWebAddress(const char* address, const char* title, const char* confirmation,
                      const char* failureText) override;
  bool ReadClipboardText(IHeapString& out) override;
  void HidePointer() override;
  void RestorePointer() override;

private:
  friend struct IGraphicsWinProcedures;  // the window procedures, in the .cpp files

  // The editor window's and the entry box's messages (HWND, UINT, WPARAM, LPARAM → LRESULT).
  intptr_t WindowMessage(void* hwnd, unsigned message, uintptr_t wParam, intptr_t lParam);
  intptr_t EntryMessage(void* hwnd, unsigned message, uintptr_t wParam, intptr_t lParam);
  void TimerTick();

  void* instance = nullptr;
  void* window = nullptr;
  void* entryWindow = nullptr;
  void* previousEntryProcedure = nullptr;    // the box's own procedure (WNDPROC)
  void* entryFont = nullptr;                 // HFONT made for the box, released with it
  std::unique_ptr<uint32_t[]> customColors;  // 16 COLORREFs, made at the first AskForColor
  unsigned long processId = 0;
  void* parentWindow = nullptr;
  void* topLevelWindow = nullptr;
  IHeapString topLevelClassName;
  bool pointerHidden = false;
  long pointerX = -1;
  long pointerY = -1;
  long long presents = 0;
};
