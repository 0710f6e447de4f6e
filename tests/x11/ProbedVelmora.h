#pragma once

#include "effect/Velmora.h"
#include "effect/VelmoraEditor.h"
#include "graphics/x11/IGraphicsX11.h"
#include "resources/VelmoraResources.h"

#include <string>

// The effect's X11 editor with what the tests read of it: how many presents reached the window,
// and the entry box's text.
class ProbedX11Editor : public IGraphicsX11 {
public:
  explicit ProbedX11Editor(IEffectBase& plugin)
      : IGraphicsX11(&plugin, 300, 100, 25, VelmoraResourceModule()) {}
  bool PresentArea(const IRectangle& area) override {
    if (EditorWindowHandle())
      ++presents;
    return IGraphicsX11::PresentArea(area);
  }
  int WindowPresentCount() const { return presents; }
  std::string EntryBoxText() {
    char text[64];
    ReadEntryBox(text, sizeof text);
    return text;
  }

private:
  int presents = 0;
};

// Velmora whose views get probed editors, laid out as the shipped ones.
class ProbedVelmora : public Velmora {
public:
  IEditorGraphics* CreateEditor() override {
    auto* editor = new ProbedX11Editor(*this);
    if (!AddVelmoraControls(*editor, *this)) {
      delete editor;
      return nullptr;
    }
    return editor;
  }
};
