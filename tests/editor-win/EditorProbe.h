#pragma once

// What a test build of the module tells its test host about the editor window a view opened,
// through functions it exports beside the entry points (looked up with GetProcAddress). A real
// host can see none of this; the tests use it to compare the screen with the editor's own
// pictures and to count what the window does.

#include <cstdint>

struct VelmoraEditorProbe {
  long long presents;   // paints carried to the screen by this editor
  int openWindows;      // editor windows open in the process
  void* entryWindow;    // the open entry box (HWND), or null
  int entryOpen;        // the editor has a text entry open
  int entryState;       // IEntryState
  char fontFamily[64];  // the face the read-out's font was made with
};

extern "C" {
// Fills `out` for the editor whose window is `editorWindow`; false when it is no editor window.
using VelmoraProbeEditorFunction = int (*)(void* editorWindow, VelmoraEditorProbe* out);
// The picture functions copy width x height 0xAARRGGBB pixels (the editor window's size, in
// device pixels), rows top to bottom:
// VelmoraProbeBackBuffer the editor's back buffer; VelmoraProbeHeadless the headless host's
// picture of the same plug-in state, painted whole, in this process.
using VelmoraProbePictureFunction = int (*)(void* editorWindow, uint32_t* pixels, int count);
}
