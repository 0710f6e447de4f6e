#pragma once

#include "framework/FourCharCode.h"
#include "framework/IEffectBase.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"
#include "graphics/IGraphicsHeadless.h"

#include <cstdio>
#include <string>
#include <vector>

// A plug-in base with the four parameters of the delay effect (and any further ones left
// undefined) that records what the editor calls on it, in order: "begin i", "end i",
// "perform i n", "menu i x y".
class RecordingPlugin : public IEffectBase {
public:
  explicit RecordingPlugin(int bindingKind = 1, int parameterCount = 4)
      : IEffectBase(parameterCount, "1-1", 1, "Velmora", "", "Nordwend", 0x00010200,
                    FourCharCode("Kq7z"), FourCharCode("Vexo"), 0, false, false, bindingKind) {
    GetParameter(0)->DefineDouble("Delay", 1.0, 0.1, 1000.0, 0.1, "ms", "", 1.0);
    GetParameter(0)->SetCurveExponent(2.0);
    GetParameter(1)->DefineDouble("Blend", 100.0, 0.0, 100.0, 0.01, "%", "", 1.0);
    GetParameter(2)->DefineDouble("Feedforward", 50.0, -100.0, 100.0, 0.01, "%", "", 1.0);
    GetParameter(3)->DefineDouble("Feedback", 0.0, -90.0, 90.0, 0.01, "%", "", 1.0);
  }

  void BeginParameterEdit(int index) override { log.push_back("begin " + std::to_string(index)); }
  void EndParameterEdit(int index) override { log.push_back("end " + std::to_string(index)); }
  void PerformParameterEdit(int index, double normalized) override {
    log.push_back("perform " + std::to_string(index) + " " + Number(normalized));
  }
  void ShowHostParameterMenu(int index, int x, int y) override {
    log.push_back("menu " + std::to_string(index) + " " + std::to_string(x) + " " +
                  std::to_string(y));
  }

  static std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
  }

  std::vector<std::string> log;
};

// A control that draws nothing and records what reaches it: "draw", "down x y", "up",
// "drag dX dY", "double", "wheel n", "text T".
class ProbeControl : public IControl {
public:
  ProbeControl(IEffectBase* plugin, const IRectangle& area, int paramIndex = -1)
      : IControl(plugin, area, paramIndex) {}

  bool Draw(IGraphics&) override {
    ++draws;
    return true;
  }
  void MouseDown(int x, int y, const IMouseState& state) override {
    events.push_back("down " + std::to_string(x) + " " + std::to_string(y));
    IControl::MouseDown(x, y, state);
  }
  void MouseUp(int, int, const IMouseState&) override { events.push_back("up"); }
  void MouseDrag(int, int, int dX, int dY, const IMouseState&) override {
    events.push_back("drag " + std::to_string(dX) + " " + std::to_string(dY));
  }
  void MouseDoubleClick(int x, int y, const IMouseState& state) override {
    events.push_back("double");
    IControl::MouseDoubleClick(x, y, state);
  }
  void MouseWheel(int, int, const IMouseState&, int notches) override {
    events.push_back("wheel " + std::to_string(notches));
  }
  void TextFromEntry(const char* text) override { events.push_back(std::string("text ") + text); }
  bool KeyDown(int, int, int key) override {
    events.push_back("key " + std::to_string(key));
    return usesKeys;
  }

  int draws = 0;
  bool usesKeys = false;
  std::vector<std::string> events;
};

// A headless host without pictures, its back buffer made.
class TestGraphics : public IGraphicsHeadless {
public:
  explicit TestGraphics(IEffectBase* plugin, int width = 300, int height = 100,
                        KIT_Module resources = nullptr)
      : IGraphicsHeadless(plugin, width, height, 25, resources) {
    PrepareDrawing();
  }

  // Adds a probe and hands it back.
  ProbeControl* AddProbe(const IRectangle& area, int paramIndex = -1) {
    auto* probe = new ProbeControl(GetPlugin(), area, paramIndex);
    AddControl(probe);
    return probe;
  }

  // Paints the dirty area as the timer does; false when nothing was dirty.
  bool PaintDirty() {
    IRectangle area;
    return CollectDirtyArea(area) && Paint(area);
  }

  void CleanAll() { Paint(IRectangle(0, 0, GetWidth(), GetHeight())); }
};

inline IMouseState Left(bool shift = false, bool control = false) {
  IMouseState state;
  state.leftButton = true;
  state.shift = shift;
  state.control = control;
  return state;
}

inline IMouseState Right() {
  IMouseState state;
  state.rightButton = true;
  return state;
}
