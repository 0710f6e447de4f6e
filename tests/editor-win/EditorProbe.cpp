// The test module's window into its editors (see EditorProbe.h).
#include "tests/editor-win/EditorProbe.h"

#include "effect/Velmora.h"
#include "effect/VelmoraEditor.h"
#include "framework/IParameter.h"
#include "graphics/IGraphicsHeadless.h"
#include "graphics/win32/IGraphicsWin.h"
#include "platform/kit/KIT_CachedFont.h"
#include "platform/vst3sdk/ModuleEntryPoints.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Turns a raw window handle into its editor, or null, and gates all three exports, which then
// return 0. The class name is compared before the user data is read, because a window of another
// class may keep anything in that slot; the editor must then name this same window as its own.
IGraphicsWin* EditorOf(void* window) {
  HWND hwnd = static_cast<HWND>(window);
  char name[64] = {};
  if (!hwnd || !GetClassNameA(hwnd, name, sizeof name) || std::strcmp(name, "IEffectWndClass"))
    return nullptr;
  auto* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return editor && editor->EditorWindowHandle() == hwnd ? editor : nullptr;
}

// `count` is in pixels, not bytes, and must match the bitmap exactly: a 600 x 200 picture needs
// 120000. On a mismatch nothing is written.
bool CopyPixels(const KIT_IBitmap* bitmap, uint32_t* pixels, int count) {
  if (!bitmap || !pixels || count != bitmap->Width() * bitmap->Height())
    return false;
  std::memcpy(pixels, bitmap->Pixels(), sizeof(uint32_t) * static_cast<size_t>(count));
  return true;
}

}  // namespace

VST_MODULE_EXPORT int VelmoraProbeEditor(void* window, VelmoraEditorProbe* out) {
  IGraphicsWin* editor = EditorOf(window);
  if (!editor || !out)
    return 0;
  // Zeroed first, so `fontFamily` stays an empty string when there is no control 1 or its style
  // has no cached font.
  std::memset(out, 0, sizeof *out);
  out->presents = editor->PresentCount();
  out->openWindows = IGraphicsWin::OpenWindowCount();
  out->entryWindow = editor->EntryWindowHandle();
  out->entryOpen = editor->IsTextEntryOpen();
  out->entryState = editor->GetEntryState();
  if (IControl* readout = editor->GetControl(1)) {
    if (const auto* font = static_cast<const KIT_CachedFont*>(readout->GetTextStyle().cachedFont))
      std::snprintf(out->fontFamily, sizeof out->fontFamily, "%s", font->FamilyName().c_str());
  }
  return 1;
}

VST_MODULE_EXPORT int VelmoraProbeBackBuffer(void* window, uint32_t* pixels, int count) {
  IGraphicsWin* editor = EditorOf(window);
  return editor && CopyPixels(editor->GetBackBuffer(), pixels, count);
}

VST_MODULE_EXPORT int VelmoraProbeHeadless(void* window, uint32_t* pixels, int count) {
  IGraphicsWin* editor = EditorOf(window);
  IEffectBase* plugin = editor ? editor->GetPlugin() : nullptr;
  if (!plugin)
    return 0;
  // A second instance in the same state, its editor in the headless host.
  auto twin = std::make_unique<Velmora>();
  IGraphicsHeadless* headless = HeadlessVelmoraEditor(*twin);
  if (!headless)
    return 0;
  // Plain values are copied across, then each control gets the normalized value read back from the
  // twin, so its parameter has to be set first.
  for (int i = 0; i < plugin->ParameterCount(); ++i) {
    twin->GetParameter(i)->SetValue(plugin->GetParameter(i)->GetValue());
    headless->UpdateControlsFromParam(i, twin->GetParameter(i)->GetNormalizedValue(), true);
  }
  // At the editor's scale and size.
  headless->FitToSize(editor->GetSurfaceWidth(), editor->GetSurfaceHeight());
  // A failed paint skips the copy and leaves `pixels` untouched; a successful one is copied out
  // before the twin is destroyed on return.
  return headless->PaintAll() && CopyPixels(headless->GetScreen(), pixels, count);
}
