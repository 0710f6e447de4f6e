#pragma once

#include "framework/IEditorRunLoop.h"
#include "graphics/IDoubleClick.h"
#include "graphics/IGraphicsHeadless.h"

#include <memory>

// The Linux half of the graphics host: the editor as an X11 child window of the host's window,
// driven by the host's run loop (the connection's descriptor and a timer at the editor's frame
// rate). It is the headless host with a window: the headless screen is the composed picture
// (back buffer, then a drawn entry box on top), and presenting puts the changed part of it into
// the window. Nothing touches X until OpenEditorWindow, so probe views and builds without a
// display cost nothing.
//
// One X connection per open window: the window owns everything it made on the server, closing
// the connection frees all of it even after an error, and two editors in one host share nothing.
// Only TrueColor visuals with 8-bit red, green and blue in 32-bit pixels are shown (every host
// uses one); another visual opens nothing. Errors (say, a parent the host destroyed first)
// arrive as events on the editor's own connection and are ignored, so the host's own X error
// handling is never touched. Keys: the window takes key events and the focus only while an entry
// box is open; at other times keys go past it to the host's window, so host shortcuts keep
// working, and keys the host forwards come through KeyFromHost.
class IGraphicsX11 : public IGraphicsHeadless, private IEditorRunLoopClient {
public:
  IGraphicsX11(IEffectBase* plugin, int width, int height, int framesPerSecond,
               KIT_Module resources);
  ~IGraphicsX11() override;

  void SetRunLoop(IEditorRunLoop* runLoop) override { this->runLoop = runLoop; }
  // parentWindow: the host's X window id. Null without a run loop, a display, a usable parent
  // visual, or when the run loop refuses the descriptor or the timer.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void* EditorWindowHandle() const override;
  bool KeyFromHost(int character, bool down) override;

  bool PresentArea(const IRectangle& area) override;
  void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& area,
                     const char* text, IParameter* parameter) override;
  void CloseEntryBox() override;
  const char* DrawingApiName() const override { return "X11"; }

  // Presents that reached the window since it opened (the idle check counts them).
  int WindowPresentCount() const { return windowPresents; }

private:
  struct Window;

  void OnDescriptorReady(int fd) override;
  void OnTimer() override;
  void ReadEvents();
  void HandleEvent(const void* event);
  void SetKeysSelected(bool selected);
  void FillOutside(const IRectangle& exposed);

  IEditorRunLoop* runLoop = nullptr;
  std::unique_ptr<Window> window;
  IDoubleClick doubleClick;
  IRectangle entryArea;
  ITextStyle entryStyle;
  int windowPresents = 0;
};
