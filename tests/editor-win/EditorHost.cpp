/*
 * Drives the plug-in's editor from the host's side and reads back what it did. EditorHost creates
 * the view, makes a host window and attaches the view to it, then finds the editor's child window
 * by class name; messages go to that handle, and the probe functions looked up in the module are
 * called with it. Input helpers use SendMessageA, so the window has handled them on return, while
 * timers and painting need Pump. The received-key list is one per process and is emptied before
 * each test.
 */
#include "tests/editor-win/EditorHost.h"

#include "platform/kit/KIT_SysBitmap.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace editorwin {

namespace {

constexpr char kHostClass[] = "VelmoraTestHostWindow";

// Returning 0 ends a key message here, so DefWindowProcA never acts on a recorded key.
LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP) {
    HostKeyMessages().emplace_back(message, wParam);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterHostClass() {
  WNDCLASSA windowClass = {};
  // The class outlives the windows made from it, so later host windows find it registered and stop
  // here.
  if (GetClassInfoA(GetModuleHandleA(nullptr), kHostClass, &windowClass))
    return;
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = kHostClass;
  RegisterClassA(&windowClass);
}

// The cast checks nothing: Function must match the exported signature, and callers test the result
// for null before calling.
template <class Function>
Function ProbeFunction(const LibraryReference& probe, const char* name) {
  return reinterpret_cast<Function>(probe.Symbol(name));
}

}  // namespace

// Right and bottom are exclusive: RECT{0, 68, 110, 92} covers x 0 to 109 and y 68 to 91, 2640
// pixels.
Differences Compare(const Picture& a, const Picture& b, RECT region) {
  Differences d;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (a.At(x, y) == b.At(x, y))
        continue;
      const bool inside =
          x >= region.left && x < region.right && y >= region.top && y < region.bottom;
      ++(inside ? d.inside : d.outside);
    }
  }
  return d;
}

void SavePng(const Picture& picture, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Constructed before setjmp, so that a libpng error jumping back there skips no destructor.
  std::vector<png_byte> row(kWidth * 3);
  // A libpng error in the calls below returns here with a nonzero value and lands in the else
  // branch; both ways then reach the cleanup.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t p = picture.At(x, y);  // the screen is opaque
        // Alpha is dropped: 0x112233 is written as the bytes 0x11, 0x22, 0x33.
        row[x * 3] = static_cast<png_byte>(p >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ADD_FAILURE() << "cannot write " << path;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

bool Pump(int ms, const std::function<bool()>& done) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
  for (;;) {
    MSG message;
    // Without TranslateMessage, key messages produce no WM_CHAR; tests send characters themselves.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageA(&message);
    // Asked before the deadline is looked at, so even with ms = 0 the queue is drained and the
    // condition tested once.
    if (done && done())
      return true;
    if (GetTickCount64() >= end)
      return false;
    Sleep(1);
  }
}

std::vector<std::pair<UINT, WPARAM>>& HostKeyMessages() {
  static std::vector<std::pair<UINT, WPARAM>> messages;
  return messages;
}

EditorHost::EditorHost(Plugin instance, const LibraryReference& probeLibrary)
    : probe(probeLibrary),
      plugin(std::move(instance)),
      handler(IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler(true))),
      frame(IPtr<host::PlugFrame>::adopt(new host::PlugFrame)) {
  if (plugin.controller) {
    EXPECT_EQ(plugin.controller->setComponentHandler(handler.get()), kResultOk);
  }
}

// The view goes first, while the component behind it is still active and not yet terminated.
EditorHost::~EditorHost() {
  Close();
  if (plugin.component) {
    plugin.component->setActive(0);
    plugin.component->terminate();
  }
}

bool EditorHost::Open(int x, int y) {
  view = IPtr<IPlugView>::adopt(plugin.controller->createView("editor"));
  if (!view) {
    ADD_FAILURE() << "no editor view";
    return false;
  }
  // These expectations record a failure but do not stop the opening; only a missing view, host
  // window, attachment or editor window gives false.
  EXPECT_EQ(view->setFrame(frame.get()), kResultOk);
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultTrue);
  ViewRect size{};
  EXPECT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.right - size.left, kWidth);
  EXPECT_EQ(size.bottom - size.top, kHeight);

  hostWindow = MakeHostWindow(x, y);
  if (!hostWindow) {
    ADD_FAILURE() << "no host window";
    return false;
  }
  if (view->attached(hostWindow, "HWND") != kResultOk) {
    ADD_FAILURE() << "attached failed";
    return false;
  }
  editor = FindWindowExA(hostWindow, nullptr, "IEffectWndClass", nullptr);
  if (!editor)
    ADD_FAILURE() << "no editor window inside the host's window";
  return editor != nullptr;
}

HWND MakeHostWindow(int x, int y) {
  RegisterHostClass();
  RECT outer = {0, 0, kWidth, kHeight};
  // A frame of its own, so that child positions count from inside it.
  const DWORD style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
  // Grows the client rectangle by the frame: with a one-pixel border it becomes (-1, -1, 301,
  // 101), so the window is made 302 by 102.
  AdjustWindowRect(&outer, style, FALSE);
  HWND made = CreateWindowExA(0, kHostClass, "Velmora test host", style, x, y,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (made) {
    // Shown without being activated: wine on a virtual screen without a window manager waits 2 s
    // whenever an activated top-level window is hidden or destroyed.
    ShowWindow(made, SW_SHOWNOACTIVATE);
    UpdateWindow(made);
  }
  return made;
}

bool EditorHost::Reattach() {
  if (!view || view->attached(hostWindow, "HWND") != kResultOk)
    return false;
  // Attaching can replace the editor window, so the old handle must not be reused.
  editor = FindWindowExA(hostWindow, nullptr, "IEffectWndClass", nullptr);
  return editor != nullptr;
}

void EditorHost::Close() {
  if (view) {
    // Called before the parent window is destroyed. A test may already have removed the view, so a
    // second removed() is expected to answer kResultOk as well.
    EXPECT_EQ(view->removed(), kResultOk);
    view = nullptr;
  }
  editor = nullptr;
  if (hostWindow)
    DestroyWindow(hostWindow);
  hostWindow = nullptr;
}

// When the probe fails, the test is marked failed and the result stays all zeros.
VelmoraEditorProbe EditorHost::Probe() const {
  VelmoraEditorProbe out = {};
  auto function = ProbeFunction<VelmoraProbeEditorFunction>(probe, "VelmoraProbeEditor");
  EXPECT_TRUE(function && function(editor, &out)) << "no editor to probe";
  return out;
}

Picture EditorHost::Screen() const {
  Picture picture;
  KIT_SysBitmap shot(kWidth, kHeight);  // a DIB section with its device context
  HDC window = GetDC(editor);
  BitBlt(static_cast<HDC>(shot.NativeDeviceContext()), 0, 0, kWidth, kHeight, window, 0, 0,
         SRCCOPY);
  // GDI may batch the blit; it must be finished before the bitmap's memory is read directly.
  GdiFlush();
  ReleaseDC(editor, window);
  std::memcpy(picture.pixels.data(), shot.Pixels(), picture.pixels.size() * sizeof(uint32_t));
  return picture;
}

Picture EditorHost::ProbePicture(const char* function) const {
  Picture picture;
  auto copy = ProbeFunction<VelmoraProbePictureFunction>(probe, function);
  // The size passed is a count of pixels, 30000, not bytes.
  EXPECT_TRUE(copy && copy(editor, picture.pixels.data(), static_cast<int>(picture.pixels.size())))
      << function;
  return picture;
}

Picture EditorHost::BackBuffer() const {
  return ProbePicture("VelmoraProbeBackBuffer");
}

Picture EditorHost::Headless() const {
  return ProbePicture("VelmoraProbeHeadless");
}

bool EditorHost::WaitForPresent(int ms) {
  // Presents made before the call do not count; the counter has to rise from here.
  const long long before = Probe().presents;
  return Pump(ms, [&] { return Probe().presents > before; });
}

double EditorHost::Normalized(ParamID id) const {
  return plugin.controller->getParamNormalized(id);
}

double EditorHost::Plain(ParamID id) const {
  return plugin.controller->normalizedParamToPlain(id, Normalized(id));
}

// Each coordinate keeps its sign in 16 bits: At(-5, 80) gives 0x0050FFFB.
LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

void Press(HWND window, int x, int y, UINT down, WPARAM flags) {
  SendMessageA(window, down, flags, At(x, y));
}

void Release(HWND window, int x, int y, UINT up, WPARAM flags) {
  SendMessageA(window, up, flags, At(x, y));
}

void Drag(HWND window, int x, int y, int dy, WPARAM keys) {
  Press(window, x, y, WM_LBUTTONDOWN, MK_LBUTTON | keys);
  // The halfway point rounds toward zero: dy = -15 moves by -7, then to -15.
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON | keys, At(x, y + dy / 2));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON | keys, At(x, y + dy));
  Release(window, x, y + dy, WM_LBUTTONUP, keys);
}

void Wheel(HWND window, int x, int y, int delta) {
  POINT screen = {x, y};
  // Unlike button and move messages, WM_MOUSEWHEEL carries screen coordinates.
  ClientToScreen(window, &screen);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
               At(screen.x, screen.y));
}

void EditorWindowTest::SetUp() {
  ModuleTest::SetUp();
  // A fatal failure in the base SetUp only leaves that function, so the module is checked again
  // before use.
  ASSERT_TRUE(module);
  probe = std::make_unique<LibraryReference>(module->path());
  ASSERT_TRUE(probe->IsLoaded());
  ASSERT_NE(probe->Symbol("VelmoraProbeEditor"), nullptr) << "not the test build of the module";
  HostKeyMessages().clear();
}

void EditorWindowTest::TearDown() {
  // Hosts refer to this object, so they must be gone by now; the tests keep them as locals.
  probe.reset();
  ModuleTest::TearDown();
}

}  // namespace editorwin
