#pragma once

#include "framework/IEditorResizeHost.h"
#include "framework/IEditorRunLoop.h"

// What the plug-in base calls on its editor. The graphics layer implements it; the base
// owns the attached editor and destroys it through this interface.
class IEditorGraphics {
public:
  virtual ~IEditorGraphics() = default;
  // A parameter changed on the plug-in side; value is normalised or plain as flagged.
  virtual void UpdateControlsFromParam(int paramIndex, double value, bool isNormalized) = 0;
  // Makes the drawing surfaces (the back buffer of GetWidth() x GetHeight()).
  virtual void PrepareDrawing() = 0;
  // Opens the editor window as a child of the host's window; returns the window handle or nullptr.
  virtual void* OpenEditorWindow(void* parentWindow) = 0;
  virtual void CloseEditorWindow() = 0;
  // An editor whose window lives on the host's event loop (X11) is given that loop before
  // OpenEditorWindow and opens nothing without one; null takes it away after CloseEditorWindow.
  // The caller keeps the loop alive in between. Other editors ignore it.
  virtual void SetRunLoop(IEditorRunLoop* /*runLoop*/) {}
  // A key the host forwards to the editor (character: the UTF-16 unit it stands for, 0 when
  // none). True when the editor used it; false lets the host act on it.
  virtual bool KeyFromHost(int /*character*/, bool /*down*/) { return false; }
  // The editor's size in logical pixels (its size at scale 1).
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // ---- Size on screen, in device pixels ----
  // The drawing scale in hundredths (100 = 1), from 100 to 400.
  virtual int GetScalePercent() const { return 100; }
  // Draws at this scale (limited to 100..400; where the pictures cannot be had at it, the
  // largest scale below it that has them) and makes the window the editor's size at it.
  virtual void SetScalePercent(int /*percent*/) {}
  // Makes the window width x height device pixels and draws at the largest scale whose editor
  // fits in it (at least 1); the editor's own background fills the rest of the window.
  virtual void FitToSize(int /*width*/, int /*height*/) {}
  // The window's size: the editor at its scale, or more where FitToSize gave more.
  virtual int GetSurfaceWidth() const { return GetWidth(); }
  virtual int GetSurfaceHeight() const { return GetHeight(); }
  // The scale of the desktop the window shows on (100 where it says nothing); parentWindow is
  // the host's window, or null before one is given.
  virtual int DesktopScalePercent(void* /*parentWindow*/) const { return 100; }
  // Who to ask for another size while the window is open (not owned; null: nobody, the grip
  // then does nothing).
  virtual void SetResizeHost(IEditorResizeHost* /*host*/) {}
};
