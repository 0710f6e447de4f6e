/*
 * Builds the editor panel in two steps: a graphics host for the platform comes first, then
 * AddVelmoraControls fills it with the background and the four knobs. CreateVelmoraEditor hands
 * the result to its caller, while BuildVelmoraEditor passes it to the plug-in through
 * AttachEditor, which becomes the owner. HeadlessVelmoraEditor reuses the plug-in's editor where
 * it can and otherwise goes through BuildVelmoraEditor. Failures come back as null or false, and a
 * host that is only partly filled is destroyed.
 */
#include "effect/VelmoraEditor.h"

#include "effect/IKnobMultiControlText.h"
#include "effect/VelmoraConstants.h"
#include "framework/IEffectBase.h"
#include "framework/Unexpected.h"
#include "graphics/IGraphicsHeadless.h"
#include "graphics/IKnobMultiControl.h"
#include "graphics/win32/IGraphicsWin.h"
#include "graphics/x11/IGraphicsX11.h"
#include "platform/target/TargetPlatform.h"
#include "resources/VelmoraResources.h"
#include "vst3/IPluginModule.h"

#include <memory>

using namespace VelmoraConstants;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 100;
constexpr int kFramesPerSecond = 25;
// Both knob strips are loaded with this count, so it has to match the number of frames in the two
// pictures.
constexpr int kKnobFrames = 43;
// Passed to the three plain knobs; the delay knob with its text entry is constructed without it.
constexpr double kGearing = 4.0;

// Verdana 10 bold, centred, black; the entry box black on white.
ITextStyle ReadoutStyle() {
  const IArgbColor black(255, 0, 0, 0);
  const IArgbColor white(255, 255, 255, 255);
  return ITextStyle("Verdana", 10, black, white, black, StyleBold, AlignCenter, 0, QualityDefault);
}

void AddControls(IGraphics& graphics, IEffectBase& plugin) {
  // The resource numbers 101 to 103 are the range VelmoraPictures knows; a picture numbered
  // outside it would have no version at other scales there.
  graphics.AddBackground(101, "resources/img/Background.png");
  const IBitmapStrip unipolar =
      graphics.LoadBitmapStrip(102, "resources/img/KNB02uni43.png", kKnobFrames);
  const IBitmapStrip bipolar =
      graphics.LoadBitmapStrip(103, "resources/img/KNB02bi43.png", kKnobFrames);
  // The left edges of the knobs are 69 pixels apart: 25, 94, 163 and 232.
  graphics.AddControl(new IKnobMultiControlText(&plugin, IRectangle(25, 26, 68, 90), kDelay,
                                                unipolar, ReadoutStyle(), "ms"));
  graphics.AddControl(
      new IKnobMultiControl(&plugin, 94, 26, kBlend, unipolar, DirectionVertical, kGearing));
  graphics.AddControl(
      new IKnobMultiControl(&plugin, 163, 26, kFeedforward, bipolar, DirectionVertical, kGearing));
  graphics.AddControl(
      new IKnobMultiControl(&plugin, 232, 26, kFeedback, bipolar, DirectionVertical, kGearing));
}

}  // namespace

IGraphics* CreateVelmoraGraphics(IEffectBase& plugin, int width, int height, int framesPerSecond) {
  try {
#if VELMORA_PLATFORM_WINDOWS
    auto* graphics = new IGraphicsWin(&plugin, width, height, framesPerSecond);
    // The module's own instance, recorded when the system attached it; a program that links the
    // effect itself has none, and its own resources hold the pictures.
    void* instance = IPluginModule::GetInstanceHandle();
    graphics->SetInstance(instance ? instance : VelmoraResourceModule());
    return graphics;
#elif VELMORA_PLATFORM_LINUX
    // Linux hosts embed an X11 window: the headless host plus that window, so it draws the same
    // and touches X only when a host opens it.
    return new IGraphicsX11(&plugin, width, height, framesPerSecond, VelmoraResourceModule());
#else
    return new IGraphicsHeadless(&plugin, width, height, framesPerSecond, VelmoraResourceModule());
#endif
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making the editor's graphics host");
    return nullptr;
  }
}

IGraphicsHeadless* HeadlessVelmoraEditor(IEffectBase& plugin) {
  // The cast gives null both for an editor of another kind and for no editor at all, and either
  // way a new one is built below.
  if (auto* headless = dynamic_cast<IGraphicsHeadless*>(plugin.GetEditor()))
    return headless;
  IGraphicsHeadless* headless = nullptr;
  try {
    headless =
        new IGraphicsHeadless(&plugin, kWidth, kHeight, kFramesPerSecond, VelmoraResourceModule());
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making a headless editor");
    return nullptr;
  }
  // BuildVelmoraEditor owns the host from here on, even when it fails, so the raw pointer is used
  // again only after a true answer.
  return BuildVelmoraEditor(plugin, headless) ? headless : nullptr;
}

bool AddVelmoraControls(IGraphics& graphics, IEffectBase& plugin) {
  try {
    AddControls(graphics, plugin);
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("adding the editor's controls");
    return false;  // no memory for a control: no editor rather than half of one
  }
  return true;
}

bool BuildVelmoraEditor(IEffectBase& plugin, IGraphics* host) {
  std::unique_ptr<IGraphics> graphics(host);
  if (!graphics || !AddVelmoraControls(*graphics, plugin))
    return false;
  // AttachEditor takes ownership, so the smart pointer has to let go first or the editor would be
  // destroyed twice.
  IGraphics* editor = graphics.release();
  try {
    plugin.AttachEditor(editor);
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("attaching the editor");
    // The exception may have come before or after the plug-in took the editor. Only an editor the
    // plug-in does not hold is still ours to delete.
    if (plugin.GetEditor() != editor)
      delete editor;
    return false;
  }
  return true;
}

IGraphics* CreateVelmoraEditor(IEffectBase& plugin) {
  std::unique_ptr<IGraphics> graphics(
      CreateVelmoraGraphics(plugin, kWidth, kHeight, kFramesPerSecond));
  // Ownership is released only once the controls are in; otherwise the smart pointer destroys the
  // host on return.
  return graphics && AddVelmoraControls(*graphics, plugin) ? graphics.release() : nullptr;
}
