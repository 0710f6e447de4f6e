#pragma once

#include "graphics/IBlend.h"
#include "graphics/IMouseState.h"
#include "graphics/IRectangle.h"
#include "graphics/ITextStyle.h"

#include <atomic>
#include <memory>
#include <vector>

class IEffectBase;
class IGraphics;

// One element of the editor: a rectangle that draws itself into the graphics host's back buffer
// and takes the mouse. A control bound to a parameter holds its normalised value; gestures change
// it and push it to the plug-in (MarkDirty(true)); the plug-in sets it back (SetValueFromPlugin).
//
// Threads: everything runs on the editor's thread except SetValueFromPlugin and
// SetAuxValueFromPlugin, which the audio thread also calls. So the value and the marks are
// atomics: the value is stored before the marks are raised (release), and a paint reads the
// marks (acquire) before it draws, so it draws the value that made the control dirty or a newer
// one. `dirty` and `redrawRequested` share one atomic word: MarkClean turns "dirty := redraw
// requested, redraw requested := false" into one step, so a mark raised during a paint is never
// lost between the two.
class IControl {
public:
  IControl(IEffectBase* plugin, const IRectangle& area, int paramIndex = -1,
           int blendMethod = BlendNone);
  virtual ~IControl();
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- Virtual operations ----
  virtual void MouseDown(int x, int y,
                         const IMouseState& state);  // right button: RequestValueEntry
  virtual void MouseUp(int /*x*/, int /*y*/, const IMouseState& /*state*/) {}
  virtual void MouseDrag(int /*x*/, int /*y*/, int /*dX*/, int /*dY*/,
                         const IMouseState& /*state*/) {}
  virtual void MouseDoubleClick(int x, int y,
                                const IMouseState& state);  // back to the reset value, pushed
  virtual void MouseWheel(int /*x*/, int /*y*/, const IMouseState& /*state*/, int /*notches*/) {}
  virtual bool KeyDown(int /*x*/, int /*y*/, int /*key*/) { return false; }
  virtual void MouseOver(int /*x*/, int /*y*/, const IMouseState& /*state*/) {}
  virtual void MouseOut() {}
  virtual bool Draw(IGraphics& graphics) = 0;
  // The first value ever received also becomes the reset value. A changed value marks the
  // control dirty (not pushed back) with a redraw request.
  virtual void SetValueFromPlugin(double value);
  // A changed value is pushed to the plug-in (MarkDirty(true)) with a redraw request.
  virtual void SetValueFromUser(double value);
  virtual void TextFromEntry(const char* /*text*/) {}
  virtual void SetHidden(bool hide);
  virtual void SetGrayed(bool gray);  // greyed: drawn at weight 0.25 and not hit
  virtual bool HitTest(int x, int y) const { return targetArea.Contains(x, y); }
  // Clamps the value into [clampLow, clampHigh] (NaN becomes clampLow), marks the control dirty
  // and, with pushToPlugin, hands the value to the plug-in's SetParameterFromEditor.
  virtual void MarkDirty(bool pushToPlugin);
  virtual void MarkClean();  // dirty := redraw requested; redraw requested := false
  virtual bool IsMarkedDirty() const;
  virtual void GuiIdle() {}
  virtual void SetAuxValueFromPlugin(int position, double value);

  // Asks the graphics host for a typed value or a menu choice for the bound parameter.
  void RequestValueEntry();

  // ---- Fields ----
  IEffectBase* GetPlugin() const { return plugin; }
  IGraphics* GetGraphics() const { return graphics; }
  void SetGraphics(IGraphics* host) { graphics = host; }  // set by the host that takes the control
  const IRectangle& GetDrawArea() const { return drawArea; }
  const IRectangle& GetTargetArea() const { return targetArea; }
  void SetTargetArea(const IRectangle& area) { targetArea = area; }
  int GetParamIndex() const { return paramIndex; }

  double GetValue() const { return normalizedValue.load(std::memory_order_relaxed); }
  void SetValue(double value) {
    normalizedValue.store(value, std::memory_order_relaxed);
  }  // no mark
  double GetResetValue() const { return resetValue.load(std::memory_order_relaxed); }
  double GetClampLow() const { return clampLow; }
  double GetClampHigh() const { return clampHigh; }
  void SetClamp(double low, double high);

  bool IsHidden() const { return hidden; }
  bool IsGrayed() const { return grayed; }
  bool IsRedrawRequested() const;
  void RequestRedraw();
  bool IsPromptDisabled() const { return promptDisabled; }
  void SetPromptDisabled(bool disabled) { promptDisabled = disabled; }
  bool IsDoubleClickAsSingle() const { return doubleClickAsSingle; }
  void SetDoubleClickAsSingle(bool asSingle) { doubleClickAsSingle = asSingle; }
  bool IsHoverWhenGrayed() const { return hoverWhenGrayed; }
  void SetHoverWhenGrayed(bool hover) { hoverWhenGrayed = hover; }
  const IBlend& GetBlend() const { return blend; }
  ITextStyle& GetTextStyle() { return textStyle; }
  void SetTextStyle(const ITextStyle& style) { textStyle = style; }
  int GetTextEntryLength() const { return textEntryLength; }
  void SetTextEntryLength(int length) { textEntryLength = length; }

  // Further parameters the control follows, each with its own value (none in this system).
  void AddAuxParam(int auxParamIndex);
  int AuxParamCount() const { return static_cast<int>(auxParams.size()); }
  int GetAuxParamIndex(int position) const;  // -1 outside the list
  double GetAuxValue(int position) const;    // 0 outside the list

protected:
  int textEntryLength = 7;
  ITextStyle textStyle;
  IEffectBase* plugin;
  IGraphics* graphics = nullptr;
  IRectangle drawArea;
  IRectangle targetArea;
  int paramIndex;
  std::atomic<double> normalizedValue{0.0};
  std::atomic<double> resetValue{-1.0};  // -1 until a value has come from the plug-in
  double clampLow = 0.0;
  double clampHigh = 1.0;
  bool hidden = false;
  bool grayed = false;
  bool promptDisabled = true;
  bool doubleClickAsSingle = false;
  bool hoverWhenGrayed = false;
  IBlend blend;

private:
  struct AuxParam {
    std::atomic<double> value{0.0};
    int paramIndex = -1;
  };
  static constexpr unsigned kDirty = 1u;
  static constexpr unsigned kRedrawRequested = 2u;
  void RaiseMarks(unsigned marks);

  std::atomic<unsigned> marks{kDirty};
  std::vector<std::unique_ptr<AuxParam>> auxParams;
};
