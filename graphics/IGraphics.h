#pragma once

#include "framework/IEditorGraphics.h"
#include "framework/IHeapString.h"
#include "graphics/IArgbColor.h"
#include "graphics/IBitmapStrip.h"
#include "graphics/IBlend.h"
#include "graphics/IControl.h"
#include "graphics/IEntryState.h"
#include "graphics/IMenu.h"
#include "graphics/IMouseState.h"
#include "graphics/IRectangle.h"
#include "graphics/ITextStyle.h"
#include "platform/kit/KIT_Resource.h"
#include "platform/kit/KIT_SysBitmap.h"

#include <memory>
#include <vector>

class IEffectBase;
class IParameter;

// The editor's model and drawing engine, free of any window system: the control list (index 0
// the background, later ones on top), the back buffer, the repaint cycle, mouse routing, the
// binding of controls to parameters and the state of typed value entry. A platform subclass
// supplies the window, presenting, the entry box, menus and pictures (the virtuals at the end).
//
// Nothing paints on demand: changes mark controls dirty; the window's timer collects the dirty
// area and paints it. Painting allocates nothing. Everything runs on the editor's thread except
// UpdateControlsFromParam, which the audio thread also calls (see IControl). Building, drawing,
// painting and value entry throw nothing; mouse routing passes on what the plug-in's edit hooks
// throw, so the window procedure that calls it is the boundary.
class IGraphics : public IEditorGraphics {
public:
  IGraphics(IEffectBase* plugin, int width, int height, int framesPerSecond);
  // Destroys the controls from the last to the first, then the back buffer. A subclass closes
  // its window in its own destructor.
  ~IGraphics() override;

  // ---- The plug-in's side (IEditorGraphics) ----
  // A plain value is normalised by the parameter first; every control bound to the parameter
  // (directly or as an auxiliary parameter) takes it. Allocates nothing.
  void UpdateControlsFromParam(int paramIndex, double value, bool isNormalized) override;
  // Makes the back buffer (once); without memory for it drawing does nothing.
  void PrepareDrawing() override;
  int GetWidth() const override { return width; }
  int GetHeight() const override { return height; }
  int GetFramesPerSecond() const { return framesPerSecond; }
  IEffectBase* GetPlugin() const { return plugin; }

  // ---- Building the editor ----
  // Through the process-wide bitmap cache, keyed by the number alone. A picture that is missing
  // or does not decode gives a strip without a bitmap (size 0): drawing it does nothing.
  IBitmapStrip LoadBitmapStrip(int resourceNumber, const char* name, int frameCount);
  // Inserts at index 0 a picture control at (0, 0), bound to nothing, BlendClobber.
  bool AddBackground(int resourceNumber, const char* name);
  // Takes ownership and puts the control on top. False (and the control destroyed) for a null
  // control or when the list cannot grow.
  bool AddControl(IControl* control);
  int ControlCount() const { return static_cast<int>(controls.size()); }
  IControl* GetControl(int index) const;  // null outside the list

  // ---- Drawing, for controls inside Draw; clipped to the paint in progress ----
  // Frames count from 1; a frame of 1 or less, or a one-frame strip, draws from the top left.
  bool DrawBitmapFrame(const IBitmapStrip& strip, const IRectangle& area, int frame,
                       const IBlend* blend);
  // Always true. No blend: weight 1, copy by the source's alpha.
  bool DrawBitmapPart(const IBitmapStrip& strip, const IRectangle& area, int sourceX, int sourceY,
                      const IBlend* blend);
  // False only when no font can be made for the style (nothing drawn). An empty text draws
  // nothing. Text is not clipped to the paint area.
  bool DrawStyledText(ITextStyle& style, const char* text, const IRectangle& area);
  KIT_SysBitmap* GetBackBuffer() const { return backBuffer.get(); }
  const IRectangle& GetClipArea() const { return clipArea; }

  // ---- Repaint cycle, for the window ----
  void MarkAllControlsDirty();
  // Adds every dirty control's area to `area` (pass an empty one); true when any was dirty.
  bool CollectDirtyArea(IRectangle& area) const;
  // Draws every visible control meeting `area`, marks every control clean, presents the area.
  bool Paint(const IRectangle& area);

  // ---- Mouse routing, for the window (editor pixels) ----
  void HandleMouseDown(int x, int y, const IMouseState& state);
  void HandleMouseUp(int x, int y, const IMouseState& state);
  void HandleMouseDrag(int x, int y, const IMouseState& state);
  bool HandleDoubleClick(int x, int y,
                         const IMouseState& state);  // true: the window captures the mouse
  void HandleMouseWheel(int x, int y, const IMouseState& state, int notches);
  int ControlIndexAt(int x, int y,
                     bool forHover) const;  // the captured control, else the top-most hit; -1
  void DropMouseCapture();
  int GetCaptureIndex() const { return captureIndex; }
  // A key (IKeyCode) pressed with the pointer at (x, y): offered to the control under the pointer
  // (not the background). True when that control used it; false sends it on to the host.
  bool HandleKeyDown(int x, int y, int key);

  // ---- Typed value entry and menus ----
  // A menu of the value texts for KindEnum (and KindBool with value texts), else a text entry
  // holding the current value. Nothing for a missing control or parameter or an empty area.
  void PromptForValue(IControl* control, IParameter* parameter, const IRectangle& area);
  bool IsTextEntryOpen() const { return entryControl != nullptr; }
  IControl* GetEntryControl() const { return entryControl; }
  IParameter* GetEntryParameter() const { return entryParameter; }
  IEntryState GetEntryState() const { return entryState; }
  void SetEntryState(IEntryState state) { entryState = state; }
  // The entry part of the window's timer tick: with a box open and a state other than
  // EntryIdle, a commit applies the box's text and closes it, a cancel closes it, and the state
  // returns to EntryIdle. True when it did so: the tick then ends without a dirty check.
  bool TextEntryTick();
  // Applies a committed text through the entry control, as the tick does with the box's text.
  void CommitEntryText(const char* text);

  // ---- Platform operations ----
  virtual bool PresentArea(
      const IRectangle& area) = 0;  // copy the area of the back buffer to the screen
  virtual void CancelTextEntry() { entryState = EntryCancel; }
  virtual void ResizeEditor(int /*newWidth*/, int /*newHeight*/) {}
  virtual bool IsEditorWindowOpen() const { return EditorWindowHandle() != nullptr; }
  virtual const char* DrawingApiName() const { return ""; }
  virtual int ShowMessage(const char* /*text*/, const char* /*caption*/, int /*type*/) { return 0; }
  // Shows the menu; the menu holding the choice (its chosen item set), or null for none.
  virtual IMenu* OpenPopupMenu(IMenu& menu, const IRectangle& area) = 0;
  // Opens an entry box over area holding text. Does nothing for a null control or while a box is
  // open; otherwise calls BeginTextEntry once the box is up.
  virtual void OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& area,
                             const char* text, IParameter* parameter) = 0;
  // Services for controls; no control of this system calls them. Without a platform: nothing.
  virtual void HostFolder(IHeapString& out) { out.Set(""); }
  virtual void PluginFolder(IHeapString& out) { out.Set(""); }
  virtual void DesktopFolder(IHeapString& out) { out.Set(""); }
  virtual void AppDataFolder(IHeapString& out, bool /*common*/) { out.Set(""); }
  virtual void UserAppDataFolder(IHeapString& out) { AppDataFolder(out, false); }
  virtual void AskForFile(IHeapString& fileName, int /*action*/, IHeapString& /*folder*/,
                          const char* /*extensions*/) {
    fileName.Set("");
  }
  virtual bool AskForColor(IArgbColor& /*color*/, const char* /*prompt*/) { return false; }
  virtual bool OpenWebAddress(const char* /*address*/, const char* /*title*/,
                              const char* /*confirmation*/, const char* /*failureText*/) {
    return false;
  }
  // OpenEditorWindow and CloseEditorWindow (IEditorGraphics) are the platform's too.
  virtual void* EditorWindowHandle() const = 0;
  virtual bool ReadClipboardText(IHeapString& out) {
    out.Set("");
    return false;
  }
  virtual void HidePointer() {}
  virtual void RestorePointer() {}
  // The picture `resourceNumber` of the library; name chooses the decoder by its extension.
  virtual std::unique_ptr<KIT_IBitmap> LoadPlatformBitmap(int resourceNumber, const char* name) = 0;
  // The entry box's text (at most size - 1 bytes, NUL-terminated), and closing the box.
  virtual void ReadEntryBox(char* out, int size) = 0;
  virtual void CloseEntryBox() = 0;

protected:
  // Edits are reported in pairs: BeginEdit ends an open edit first, then begins one for
  // paramIndex (none for a negative index); EndEdit ends the open edit, if any.
  // SetValueInEdit sets a value from the user inside the open edit of its parameter, else
  // inside an edit of its own.
  void BeginEdit(int paramIndex);
  void EndEdit();
  void SetValueInEdit(IControl& control, double normalized);
  // For OpenTextEntry, once the box is up: the state becomes EntryIdle.
  void BeginTextEntry(IControl* control, IParameter* parameter);
  // For a window that closes with a box open (the box went with it): the entry is forgotten.
  void AbandonTextEntry();
  // Whether a picture name ends in ".png" after its last dot, in any letter case.
  static bool HasPngExtension(const char* name);
  // The PNG resource `resourceNumber` of module when name ends in ".png"; else, or when it is
  // missing or does not decode, null. Every platform's LoadPlatformBitmap is this.
  static std::unique_ptr<KIT_IBitmap> LoadPngPicture(KIT_Module module, int resourceNumber,
                                                     const char* name);

private:
  IEffectBase* plugin;
  std::vector<std::unique_ptr<IControl>> controls;
  IRectangle clipArea;
  std::unique_ptr<KIT_SysBitmap> backBuffer;
  int width;
  int height;
  int framesPerSecond;
  int captureIndex = -1;
  int editParam = -1;  // the parameter whose edit began and has not ended
  int lastMouseX = 0;
  int lastMouseY = 0;
  IControl* entryControl = nullptr;
  IParameter* entryParameter = nullptr;
  IEntryState entryState = EntryIdle;
};
