#pragma once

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
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
};
