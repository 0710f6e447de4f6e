// The editor window: class registration, opening and closing, the window procedure, the timer
// tick and presenting the back buffer.
#include "graphics/win32/IGraphicsWin.h"

#include "framework/Unexpected.h"
#include "graphics/win32/IGraphicsWinProcedures.h"
#include "graphics/win32/IWinKeys.h"

#include <windows.h>

namespace {

constexpr char kClassName[] = "IEffectWndClass";
constexpr char kTitle[] = "IEffect";
constexpr UINT_PTR kTimerId = 2;

// Process-wide, touched only by user-interface threads as windows open and close.
int openWindows = 0;                  // windows for which the class is registered
double windowFramesPerSecond = 25.0;  // what the next created window's timer uses

int SignedLow(LPARAM value) {
  return static_cast<short>(LOWORD(value));
}
int SignedHigh(LPARAM value) {
  return static_cast<short>(HIWORD(value));
}

IMouseState StateFromFlags(WPARAM flags) {
  IMouseState state;
  state.leftButton = (flags & MK_LBUTTON) != 0;
  state.rightButton = (flags & MK_RBUTTON) != 0;
  state.shift = (flags & MK_SHIFT) != 0;
  state.control = (flags & MK_CONTROL) != 0;
  state.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return state;
}

void UnregisterIfLast(HINSTANCE instance) {
  if (--openWindows == 0)
    UnregisterClassA(kClassName, instance);
}

}  // namespace

LRESULT CALLBACK IGraphicsWinProcedures::EditorWindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                          LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    SetTimer(hwnd, kTimerId, static_cast<UINT>(1000.0 / windowFramesPerSecond), nullptr);
    SetFocus(hwnd);
    return 0;
  }
  auto* graphics = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!graphics || graphics->window != hwnd)
    return DefWindowProcA(hwnd, message, wParam, lParam);
  // The routing passes on what the plug-in's edit hooks throw; nothing may cross into the system.
  // Release builds drop it; debug builds stop, naming it.
  try {
    return graphics->WindowMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    VELMORA_UNEXPECTED("an editor window message");
    return 0;
  }
}

IGraphicsWin::IGraphicsWin(IEffectBase* plugin, int width, int height, int framesPerSecond)
    : IGraphics(plugin, width, height, framesPerSecond) {}

IGraphicsWin::~IGraphicsWin() {
  CloseEditorWindow();
}

int IGraphicsWin::OpenWindowCount() {
  return openWindows;
}

void* IGraphicsWin::OpenEditorWindow(void* parent) {
  parentWindow = parent;
  int x = 0;
  int y = 0;
  int w = GetWidth();
  int h = GetHeight();
  if (window) {
    // Where the open window is inside the parent's client area, which child positions count from
    // (the parent's own window rectangle would add its frame, and the editor would creep by it at
    // every reopening).
    RECT own;
    GetWindowRect(static_cast<HWND>(window), &own);
    POINT corner = {own.left, own.top};
    ScreenToClient(static_cast<HWND>(parent), &corner);
    x = corner.x;
    y = corner.y;
    w = own.right - own.left;
    h = own.bottom - own.top;
    CloseEditorWindow();
  }
  HINSTANCE module = static_cast<HINSTANCE>(instance);
  if (openWindows == 0) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = IGraphicsWinProcedures::EditorWindowProc;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
  }
  ++openWindows;
  windowFramesPerSecond = GetFramesPerSecond() > 0 ? GetFramesPerSecond() : 25.0;
  // WM_CREATE finds this object in the creation parameter; `window` is set once the call returns,
  // so messages sent during creation go to the default procedure.
  HWND made = CreateWindowExA(0, kClassName, kTitle, WS_CHILD | WS_VISIBLE, x, y, w, h,
                              static_cast<HWND>(parent), nullptr, module, this);
  window = made;
  if (!made) {
    UnregisterIfLast(module);
    return nullptr;
  }
  MarkAllControlsDirty();  // the first tick paints the whole editor
  return window;
}

void IGraphicsWin::CloseEditorWindow() {
  if (!window)
    return;
  // An open box goes first, with its font, and the entry is reset, so the next opening starts
  // without one; what was typed is not applied.
  CloseEntryBox();
  HWND closing = static_cast<HWND>(window);
  window = nullptr;  // messages sent while the window is destroyed find no editor
  DestroyWindow(closing);
  AbandonTextEntry();
  UnregisterIfLast(static_cast<HINSTANCE>(instance));
}

intptr_t IGraphicsWin::WindowMessage(void* handle, unsigned message, uintptr_t wParam,
                                     intptr_t lParam) {
  HWND hwnd = static_cast<HWND>(handle);
  if (entryWindow && GetEntryState() == EntryEditing) {
    // While the user types in the box, a press cancels the entry; nothing else is handled.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
      SetEntryState(EntryCancel);
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  const int x = SignedLow(lParam);
  const int y = SignedHigh(lParam);
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
    case WM_PAINT: {
      RECT r;
      if (GetUpdateRect(hwnd, &r, FALSE)) {
        const long long before = presents;
        Paint(IRectangle(r.left, r.top, r.right, r.bottom));
        if (presents == before)
          ValidateRect(hwnd, &r);  // nothing to present: the request must not come back at once
      }
      return 0;
    }
    case WM_CLOSE:
      CloseEditorWindow();
      return 0;
    case WM_KEYDOWN: {
      const int key = KeyCodeFromVirtualKey(static_cast<int>(wParam));
      if (key != KeyNotMapped) {
        POINT pointer = {};
        GetCursorPos(&pointer);
        ScreenToClient(hwnd, &pointer);
        if (HandleKeyDown(pointer.x, pointer.y, key))
          return 0;
      }
      // Keys the editor does not use keep the host's shortcuts working.
      SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_KEYDOWN, wParam, lParam);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_KEYUP:
      SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_KEYUP, wParam, lParam);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kTimerId)
        TimerTick();
      return 0;
    case WM_CTLCOLOREDIT: {
      IControl* control = GetEntryControl();
      if (!control)
        return 0;
      const ITextStyle& style = control->GetTextStyle();
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, RGB(style.entryBackground.red, style.entryBackground.green,
                         style.entryBackground.blue));
      SetTextColor(dc, RGB(style.entryForeground.red, style.entryForeground.green,
                           style.entryForeground.blue));
      SetBkMode(dc, OPAQUE);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    case WM_MOUSEMOVE:
      if ((wParam & (MK_LBUTTON | MK_RBUTTON)) && GetCapture() == hwnd && !entryWindow)
        HandleMouseDrag(x, y, StateFromFlags(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (entryWindow) {
        SetEntryState(EntryCommit);
      } else {
        SetFocus(hwnd);
        SetCapture(hwnd);
        HandleMouseDown(x, y, StateFromFlags(wParam));
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      ReleaseCapture();
      HandleMouseUp(x, y, StateFromFlags(wParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      if (HandleDoubleClick(x, y, StateFromFlags(wParam)))
        SetCapture(hwnd);
      return 0;
    case WM_MOUSEWHEEL: {
      if (entryWindow) {
        SetEntryState(EntryCancel);
        return 0;
      }
      // A smaller turn than one notch gives 0; the position is in screen pixels.
      const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
      RECT r;
      GetWindowRect(hwnd, &r);
      HandleMouseWheel(x - r.left, y - r.top, StateFromFlags(LOWORD(wParam)), notches);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void IGraphicsWin::TimerTick() {
  if (TextEntryTick())
    return;  // a pending commit or cancel was the whole tick
  HWND hwnd = static_cast<HWND>(window);
  IRectangle area;
  if (CollectDirtyArea(area)) {
    const RECT r = {area.left, area.top, area.right, area.bottom};
    InvalidateRect(hwnd, &r, FALSE);  // no erasing: the back buffer covers everything
  }
  if (entryWindow && GetEntryControl()) {
    // The control under the box is not painted over it.
    const IRectangle& under = GetEntryControl()->GetDrawArea();
    const RECT r = {under.left, under.top, under.right, under.bottom};
    ValidateRect(hwnd, &r);
    UpdateWindow(hwnd);
    SetEntryState(EntryRefreshed);
  } else {
    UpdateWindow(hwnd);
  }
}

bool IGraphicsWin::PresentArea(const IRectangle& area) {
  HWND hwnd = static_cast<HWND>(window);
  if (!hwnd)
    return true;  // no window (a snapshot of the back buffer): nothing to show
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const KIT_SysBitmap* buffer = GetBackBuffer();
  HDC source = buffer ? static_cast<HDC>(buffer->NativeDeviceContext()) : nullptr;
  if (dc && source)
    BitBlt(dc, area.left, area.top, area.Width(), area.Height(), source, area.left, area.top,
           SRCCOPY);
  EndPaint(hwnd, &ps);
  ++presents;
  return true;
}

std::unique_ptr<KIT_IBitmap> IGraphicsWin::LoadPlatformBitmap(int resourceNumber,
                                                              const char* name) {
  return LoadPngPicture(instance, resourceNumber, name);
}

void* IGraphicsWin::FindTopLevelWindow() {
  if (topLevelWindow)
    return topLevelWindow;
  char name[128] = {};
  if (window) {
    HWND top = static_cast<HWND>(window);
    for (HWND up = GetParent(top); up; up = GetParent(up))
      top = up;
    topLevelWindow = top;
    GetClassNameA(top, name, sizeof name);
    topLevelClassName.Set(name);
    return topLevelWindow;
  }
  if (topLevelClassName.Get()[0] == '\0')
    return nullptr;
  processId = GetCurrentProcessId();
  struct Search {
    IGraphicsWin* self;
    HWND found;
  } search = {this, nullptr};
  EnumWindows(
      [](HWND candidate, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(candidate, &process);
        char className[128] = {};
        GetClassNameA(candidate, className, sizeof className);
        if (process == s->self->processId &&
            lstrcmpA(className, s->self->topLevelClassName.Get()) == 0) {
          s->found = candidate;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  topLevelWindow = search.found;
  return topLevelWindow;
}
