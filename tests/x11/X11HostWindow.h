// A host's top-level X11 window for an editor to embed in, on a connection of its own, with
// what a test does to it as a user would: pointer and keys sent through the X server (XTest), so
// they travel as a user's do, and the window's pixels read back. Linux only (xcb).
#pragma once

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace vst::host {

class X11HostWindow {
public:
  // Opens the display of $DISPLAY and maps a width x height window at (x, y) of the screen:
  // override-redirect on a bare screen, a managed top-level window (and shown when this returns)
  // under a window manager. Throws std::runtime_error without a display or the XTest extension.
  X11HostWindow(int width, int height, int x = 0, int y = 0);
  ~X11HostWindow();
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  // Whether a window manager runs on the display of $DISPLAY.
  static bool WindowManagerRunning();

  uint32_t Id() const { return window_; }
  bool Shown() const;  // mapped and viewable
  void* Handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }
  // The windows inside this one (made by any client), and every window below it, counted.
  std::vector<uint32_t> Children() const;
  int DescendantCount() const;
  // The pixels of `window`'s area (x, y, width, height) as 0x00RRGGBB, rows top to bottom;
  // empty when the window cannot be read.
  std::vector<uint32_t> Pixels(uint32_t window, int x, int y, int width, int height) const;

  // What the screen shows at (x, y, width, height) of this window, whatever window is on top
  // there (a popup, say); as Pixels.
  std::vector<uint32_t> ScreenPixels(int x, int y, int width, int height) const;

  // Sizes any window, as a host sizes the editor's to fit its own.
  void Resize(uint32_t window, int width, int height);

  // Pointer at (x, y) of this window (outside it too), buttons 1-7, keys by keysym.
  void MovePointer(int x, int y);
  void Button(int button, bool press);
  void Click(int button) {
    Button(button, true);
    Button(button, false);
  }
  // Presses and releases the key of keysym, with Shift around it when the keysym sits in the
  // shifted column. False when no key of the keyboard makes it.
  bool TypeKeysym(uint32_t keysym);
  void Key(uint32_t keysym, bool press);  // press or release alone (modifiers, say)
  // Types text (ASCII) key by key.
  bool TypeText(const char* text);
  // The window that has the keyboard focus (0 none, 1 the pointer's window).
  uint32_t FocusWindow() const;
  // Waits until the server has handled everything sent so far.
  void Sync() const;

  // Key presses the server reported on this window since the last call: keys that reached the
  // host's window and not an editor inside it. Selected at construction.
  int TakeKeyPresses();

private:
  // keycode for keysym; shifted is set when it sits in column 1. 0 when none.
  uint8_t KeycodeFor(uint32_t keysym, bool& shifted) const;
  void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);

  xcb_connection_t* connection_ = nullptr;
  uint32_t window_ = 0;
  uint32_t root_ = 0;
};

}  // namespace vst::host
