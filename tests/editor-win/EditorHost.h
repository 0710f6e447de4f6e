#pragma once

// A Windows host for the editor, as a DAW is one: the module loaded, a plug-in created and set up,
// its "editor" view put into a top-level window of the host's own, and the host's message loop.
// Input reaches the editor as window messages; what shows is read back from the window's device
// context and compared with the editor's own pictures, which the test build of the module hands
// out (EditorProbe.h).

#include "tests/editor-win/EditorProbe.h"
#include "tests/module/LibraryReference.h"
#include "tests/module/ModuleHost.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/PlugFrame.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editorwin {

using namespace vst;
using moduletest::Plugin;

constexpr int kWidth = 300;
constexpr int kHeight = 100;

// An editor-sized picture, 0xAARRGGBB; the screen has no alpha, so pictures compare in RGB.
struct Picture {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0);
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF; }
};

// Pixels that differ in RGB inside (left, top, right, bottom), and outside it.
struct Differences {
  int inside = 0;
  int outside = 0;
};
Differences Compare(const Picture& a, const Picture& b, RECT region);
void SavePng(const Picture& picture, const std::string& path);

// Runs the thread's message loop for `ms` milliseconds, or until `done` answers true (checked
// after every batch of messages). True when `done` did.
bool Pump(int ms, const std::function<bool()>& done = nullptr);

// Key messages the host's top-level windows received: (message, virtual key).
std::vector<std::pair<UINT, WPARAM>>& HostKeyMessages();

// One plug-in with its editor view in a top-level window of the host.
class EditorHost {
public:
  // The plug-in created, initialised and set up (ModuleTest::CreateReady).
  EditorHost(Plugin plugin, const LibraryReference& probe);
  ~EditorHost();

  // createView("editor"), setFrame, the HWND type and the size checked, a top-level window of
  // that client size made at (x, y) and the view attached to it. False (with failures reported)
  // when any step fails.
  bool Open(int x = 40, int y = 40);
  // The view attached once more to the same window (a reopening while open).
  bool Reattach();
  // removed(); the view released and the host's window destroyed.
  void Close();

  HWND Editor() const { return editor; }
  HWND HostWindow() const { return hostWindow; }
  Plugin& Instance() { return plugin; }
  IPlugView* View() const { return view.get(); }
  host::ComponentHandler& Handler() { return *handler; }

  VelmoraEditorProbe Probe() const;
  Picture Screen() const;      // the editor window's pixels, from its device context
  Picture BackBuffer() const;  // the editor's own back buffer
  Picture Headless() const;    // the headless host's picture of the same state
  // Pumps until the editor presents again (at most `ms`); false if it did not.
  bool WaitForPresent(int ms = 500);

  // The plug-in's value of a parameter, plain and normalised, through the controller.
  double Plain(ParamID id) const;
  double Normalized(ParamID id) const;

private:
  Picture ProbePicture(const char* function) const;  // a probe function that copies a picture

  const LibraryReference& probe;
  Plugin plugin;
  IPtr<host::ComponentHandler> handler;
  IPtr<host::PlugFrame> frame;
  IPtr<IPlugView> view;
  HWND hostWindow = nullptr;
  HWND editor = nullptr;
};

// A top-level host window of the editor's client size at (x, y), shown; null on failure.
HWND MakeHostWindow(int x, int y);

// Messages to the editor window, as the system would send them for the pointer at (x, y).
LPARAM At(int x, int y);
void Press(HWND window, int x, int y, UINT down = WM_LBUTTONDOWN, WPARAM flags = MK_LBUTTON);
void Release(HWND window, int x, int y, UINT up = WM_LBUTTONUP, WPARAM flags = 0);
// A left drag from (x, y) by dy pixels in two moves, with extra key flags (MK_SHIFT).
void Drag(HWND window, int x, int y, int dy, WPARAM keys = 0);
// A wheel turn of `delta` with the pointer over (x, y) of the window.
void Wheel(HWND window, int x, int y, int delta);

// The test fixture: the test build of the module loaded for each test, with its probe.
class EditorWindowTest : public moduletest::ModuleTest {
protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<EditorHost> NewHost() {
    return std::make_unique<EditorHost>(CreateReady(), *probe);
  }

  std::unique_ptr<LibraryReference> probe;
};

}  // namespace editorwin
