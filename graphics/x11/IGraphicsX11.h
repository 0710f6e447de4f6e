#pragma once

#include "framework/IEditorRunLoop.h"
#include "graphics/IDoubleClick.h"
#include "graphics/IEntryBox.h"
#include "graphics/IGraphics.h"
#include "platform/kit/KIT_MemBitmap.h"
#include "platform/kit/KIT_Resource.h"

#include <memory>

// The Linux half of the graphics host: the editor as an X11 child window of the host's window,
// driven by the host's run loop (the connection's descriptor and a timer at the editor's frame
// rate). The window shows a composed picture (the back buffer, then the entry box the editor
// draws itself on top); presenting puts the changed part of it into the window. Nothing touches
// X until OpenEditorWindow, so an editor that never opens costs no connection.
//
// One X connection per open window: the window owns everything it made on the server, closing
// the connection frees all of it even after an error, and two editors in one host share nothing.
// Only TrueColor visuals with 8-bit red, green and blue in 32-bit pixels are shown (every host
// uses one); another visual opens nothing. Errors (say, a parent the host destroyed first)
// arrive as events on the editor's own connection and are ignored, so the host's own X error
// handling is never touched.
//
// Keys and the pointer: while no entry box is open, keys go past the window to the host's, so
// host shortcuts keep working, and keys the host forwards come through KeyFromHost. An open entry
// box holds the pointer and the keyboard (active grabs, as a popup does, so a window manager's
// click-to-focus cannot take the keys away mid-entry): presses inside the box stay in it, a press
// anywhere else commits, so does Return; Escape or a wheel turn cancels. While another client
// holds a grab (a window manager still handling the press that opened the box), the grabs are
// tried again at each tick for about a second; after that the box takes the keyboard focus
// instead and commits when it loses it.
// Popup menus are override-redirect windows drawn with the kit, run modally on the editor's
// connection until a choice, a press elsewhere or Escape.
class IGraphicsX11 : public IGraphics, private IEditorRunLoopClient {
public:
  IGraphicsX11(IEffectBase* plugin, int width, int height, int framesPerSecond,
               KIT_Module resources);
  ~IGraphicsX11() override;

  // The back buffer and the composed picture, each made once.
  void PrepareDrawing() override;
  void SetRunLoop(IEditorRunLoop* runLoop) override { this->runLoop = runLoop; }
  // parentWindow: the host's X window id. Null without a run loop, a display, a usable parent
  // visual, or when the run loop refuses the descriptor or the timer.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void* EditorWindowHandle() const override;
  bool KeyFromHost(int character, bool down) override;

  bool PresentArea(const IRectangle& area) override;
  IMenu* OpenPopupMenu(IMenu& menu, const IRectangle& area) override;
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& area,
                     const char* text, IParameter* parameter) override;
  void ReadEntryBox(char* out, int size) override;
  void CloseEntryBox() override;
  std::unique_ptr<KIT_IBitmap> LoadPlatformBitmap(int resourceNumber, const char* name) override;
  const char* DrawingApiName() const override { return "X11"; }

private:
  struct Window;

  void OnDescriptorReady(int fd) override;
  void OnTimer() override;
  // One timer tick: a pending commit or cancel, else a paint of the dirty area.
  void Tick();
  void ReadEvents();
  void HandleEvent(const void* event);
  void HandleKeyPress(const void* event);
  // A typed character through the box's filter, and the box's editing keys.
  void TypeCharacter(int ch);
  void EntryKey(IEntryKey key);
  void SetKeysSelected(bool selected);
  // The pointer and keyboard grabs of an open box (false when another client holds one).
  bool GrabForEntry();
  // At a tick: the grabs once more while another client held them; after the last try the box
  // takes the keyboard focus instead.
  void RetryEntryGrab();
  void FillOutside(const IRectangle& exposed);

  KIT_Module resources;
  std::unique_ptr<KIT_MemBitmap> screen;  // the back buffer with the entry box drawn on top
  IEditorRunLoop* runLoop = nullptr;
  std::unique_ptr<Window> window;
  IDoubleClick doubleClick;
  IEntryBox box;
  IRectangle entryArea;
  ITextStyle entryStyle;
};
