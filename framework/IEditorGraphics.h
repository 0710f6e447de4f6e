#pragma once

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
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
};
