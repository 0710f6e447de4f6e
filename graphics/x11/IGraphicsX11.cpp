#include "graphics/x11/IGraphicsX11.h"

#include "framework/Unexpected.h"
#include "graphics/IEntryBoxPainter.h"
#include "graphics/ValueEntry.h"
#include "graphics/x11/X11DesktopScale.h"
#include "graphics/x11/X11Keys.h"
#include "graphics/x11/X11PopupMenu.h"
#include "platform/kit/KIT_Blit.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Motion without a button too, and leaving: the resize grip shows while the pointer is over it.
constexpr uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE |
                                XCB_EVENT_MASK_STRUCTURE_NOTIFY;
// On the host's window: its size, which the editor follows.
constexpr uint32_t kParentMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr uint32_t kKeyMask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
constexpr int kGrabTicks = 25;  // about a second at the editor's rate
constexpr uint16_t kGrabMask =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION;

// Owns a reply from xcb, which allocates it with malloc and leaves freeing to the caller. A null
// reply, meaning a failed request, is fine. Do not copy it: both copies would free the same
// memory.
template <class Reply>
struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
};

// Splits the X state word into flags: 0x0105 is shift (1), control (4) and the left button
// (0x100).
IMouseState StateOf(uint16_t state) {
  IMouseState s;
  s.shift = (state & XCB_MOD_MASK_SHIFT) != 0;
  s.control = (state & XCB_MOD_MASK_CONTROL) != 0;
  s.alt = (state & XCB_MOD_MASK_1) != 0;
  s.leftButton = (state & XCB_BUTTON_MASK_1) != 0;
  s.rightButton = (state & XCB_BUTTON_MASK_3) != 0;
  return s;
}

// Whether `visual` of `depth` shows 0xAARRGGBB pixels as they lie in memory.
bool IsUsableVisual(const xcb_setup_t* setup, xcb_visualid_t visual, uint8_t depth) {
  // Pixels are sent as 32-bit words without swapping bytes, so the server has to expect the low
  // byte first.
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
    return false;
  bool thirtyTwoBits = false;
  // Depth counts the colour bits, not the storage: a server may pack depth 24 into 24 bits per
  // pixel, which would not match the uint32_t rows.
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == depth)
      thirtyTwoBits = f.data->bits_per_pixel == 32;
  if (!thirtyTwoBits || (depth != 24 && depth != 32))
    return false;
  // The visual is known only by its id, so all screens and depths are searched for it. The masks
  // must put red, green and blue where 0xAARRGGBB has them.
  for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
    for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == visual)
          return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
                 v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
  return false;
}

// The result can be inside out when r lies outside: a rectangle from 500 to 600 clipped to a width
// of 400 has left 500 and right 400. PresentArea and the expose handling test for this.
IRectangle Clipped(const IRectangle& r, int width, int height) {
  return IRectangle(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                    std::min(r.bottom, height));
}

}  // namespace

struct IGraphicsX11::Window {
  xcb_connection_t* connection = nullptr;
  xcb_window_t id = 0;
  xcb_gcontext_t gc = 0;
  uint8_t depth = 24;
  size_t maxRequestBytes = 0;
  std::vector<uint32_t> staging;  // one band of pixels per put request
  std::vector<uint32_t> keysyms;  // the keyboard mapping, read at the first key
  uint8_t minKeycode = 0;
  int keysymsPerKeycode = 0;
  xcb_window_t focusBefore = XCB_NONE;
  xcb_window_t parent = XCB_NONE;
  int parentWidth = 0;  // the host's window, as last seen
  int parentHeight = 0;
  // The request that last sized the window: its size notices that came before it are stale.
  uint32_t resizeSequence = 0;
  bool resized = false;
  bool grabbed = false;  // an open entry box holds the pointer and the keyboard
  int grabTries = 0;     // ticks left to try the grabs again (a press's grab may hold them)
  IRectangle exposed;
  bool watching = false;
  bool timing = false;
  bool closing = false;

  ~Window() {
    if (connection)
      xcb_disconnect(connection);  // frees whatever the server still holds for us
  }
};

IGraphicsX11::IGraphicsX11(IEffectBase* plugin, int width, int height, int framesPerSecond,
                           KIT_Module resources)
    : IGraphics(plugin, width, height, framesPerSecond), resources(resources) {}

IGraphicsX11::~IGraphicsX11() {
  // Done here, while the base class part that the closing relies on still exists.
  CloseEditorWindow();
}

void IGraphicsX11::PrepareDrawing() {
  IGraphics::PrepareDrawing();
  if (screen && screen->Width() == GetSurfaceWidth() && screen->Height() == GetSurfaceHeight())
    return;
  screen.reset();
  try {
    screen = std::make_unique<KIT_MemBitmap>(GetSurfaceWidth(), GetSurfaceHeight());
    if (window)
      window->staging.resize(static_cast<size_t>(GetSurfaceWidth()) *
                             static_cast<size_t>(GetSurfaceHeight()));
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making the composed picture");
    screen.reset();  // no window opens then
  }
}

std::unique_ptr<KIT_IBitmap> IGraphicsX11::LoadPlatformBitmap(int resourceNumber,
                                                              const char* name) {
  return LoadPngPicture(resources, resourceNumber, name);
}

void* IGraphicsX11::EditorWindowHandle() const {
  return window ? reinterpret_cast<void*>(static_cast<uintptr_t>(window->id)) : nullptr;
}

void* IGraphicsX11::OpenEditorWindow(void* parentWindow) {
  CloseEditorWindow();
  const auto parent = static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(parentWindow));
  if (!runLoop || parent == XCB_NONE)
    return nullptr;
  PrepareDrawing();
  if (!GetBackBuffer() || !screen)
    return nullptr;
  try {
    auto w = std::make_unique<Window>();
    w->connection = xcb_connect(nullptr, nullptr);
    xcb_connection_t* c = w->connection;
    if (xcb_connection_has_error(c))
      return nullptr;
    Freed<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, parent), nullptr)};
    Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr)};
    if (!attributes || !geometry ||
        !IsUsableVisual(xcb_get_setup(c), attributes->visual, geometry->depth))
      return nullptr;
    w->depth = geometry->depth;
    w->maxRequestBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4;
    w->parent = parent;
    w->parentWidth = geometry->width;
    w->parentHeight = geometry->height;
    // A host's window larger than the editor: the editor's own shade fills the rest.
    FillToSize(w->parentWidth, w->parentHeight);
    w->staging.resize(static_cast<size_t>(GetSurfaceWidth()) *
                      static_cast<size_t>(GetSurfaceHeight()));

    w->id = xcb_generate_id(c);
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, kEventMask};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w->id, parent, 0, 0,
                      static_cast<uint16_t>(GetSurfaceWidth()),
                      static_cast<uint16_t>(GetSurfaceHeight()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    w->gc = xcb_generate_id(c);
    xcb_create_gc(c, w->gc, w->id, 0, nullptr);
    // Our own mask on the host's window, beside the host's: it is not changed for the host.
    xcb_change_window_attributes(c, parent, XCB_CW_EVENT_MASK, &kParentMask);
    xcb_map_window(c, w->id);
    xcb_flush(c);

    window = std::move(w);
    window->watching = runLoop->WatchDescriptor(*this, xcb_get_file_descriptor(c));
    window->timing = runLoop->StartTimer(
        *this, static_cast<unsigned>(1000.0 / std::max(GetFramesPerSecond(), 1)));
    if (!window->watching || !window->timing) {
      CloseEditorWindow();
      return nullptr;
    }
  } catch (...) {
    CloseEditorWindow();
    return nullptr;
  }
  doubleClick.Reset();
  MarkAllControlsDirty();  // the first tick paints everything
  return EditorWindowHandle();
}

void IGraphicsX11::CloseEditorWindow() {
  if (!window)
    return;
  window->closing = true;
  if (IsTextEntryOpen() || box.IsOpen()) {
    CloseEntryBox();  // also hands the focus back
    AbandonTextEntry();
  }
  if (runLoop && window->watching)
    runLoop->UnwatchDescriptor(*this);
  if (runLoop && window->timing)
    runLoop->StopTimer(*this);
  xcb_connection_t* c = window->connection;
  if (window->id) {
    xcb_free_gc(c, window->gc);
    xcb_destroy_window(c, window->id);
    // One round trip: the window is gone from the screen before the host hears it closed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
  window.reset();
}

void IGraphicsX11::OnDescriptorReady(int /*fd*/) {
  ReadEvents();
}

void IGraphicsX11::OnTimer() {
  // The host's loop is the boundary: nothing may reach it.
  try {
    ReadEvents();  // events read while waiting for a reply do not wake the descriptor
    if (window)
      Tick();
  } catch (...) {
    VELMORA_UNEXPECTED("the editor's timer tick");
  }
}

void IGraphicsX11::Tick() {
  RetryEntryGrab();
  if (TextEntryTick())
    return;
  IRectangle area;
  if (CollectDirtyArea(area))
    Paint(area);
  if (IsTextEntryOpen())
    SetEntryState(EntryRefreshed);
}

void IGraphicsX11::ReadEvents() {
  while (window) {
    xcb_generic_event_t* event = xcb_poll_for_event(window->connection);
    if (!event)
      break;
    try {
      HandleEvent(event);
    } catch (...) {
      // The host's loop is the boundary: what a plug-in edit hook throws ends here.
      VELMORA_UNEXPECTED("an editor window event");
    }
    std::free(event);
  }
  if (window && window->watching && xcb_connection_has_error(window->connection)) {
    // The server is gone: a dead descriptor would stay readable and spin the host's loop.
    runLoop->UnwatchDescriptor(*this);
    window->watching = false;
  }
}

void IGraphicsX11::HandleEvent(const void* raw) {
  const auto* generic = static_cast<const xcb_generic_event_t*>(raw);
  xcb_connection_t* c = window->connection;
  switch (generic->response_type & 0x7F) {
    case XCB_EXPOSE: {
      const auto* e = static_cast<const xcb_expose_event_t*>(raw);
      if (e->window != window->id)
        break;
      window->exposed =
          window->exposed.Union(IRectangle(e->x, e->y, e->x + e->width, e->y + e->height));
      if (e->count == 0) {
        const IRectangle exposed = window->exposed;
        window->exposed = IRectangle();
        FillOutside(exposed);
        const IRectangle area = Clipped(exposed, GetSurfaceWidth(), GetSurfaceHeight());
        if (area.right > area.left && area.bottom > area.top)
          PaintDeviceArea(area);
      }
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      // The host's window changed size (a move changes nothing): the window follows, filled
      // beyond the editor; the scale changes only when the host asks (onSize).
      const auto* e = static_cast<const xcb_configure_notify_event_t*>(raw);
      if (e->window == window->id) {
        // A host that sizes the editor's window itself. Notices of the window's own sizes asked
        // before the last are passed over: following one would ask for that older size again,
        // whose notice then comes after the newer one's, and so on without end, the events
        // never running out for the host's loop to get its turn (nor the editor's timer).
        const auto sinceResize =
            static_cast<int32_t>(generic->full_sequence - window->resizeSequence);
        if (!window->resized || sinceResize >= 0)
          FillToSize(e->width, e->height);
        break;
      }
      if (e->window != window->parent ||
          (e->width == window->parentWidth && e->height == window->parentHeight))
        break;
      window->parentWidth = e->width;
      window->parentHeight = e->height;
      FillToSize(e->width, e->height);
      break;
    }
    case XCB_LEAVE_NOTIFY:
      HandleMouseOut();
      break;
    case XCB_BUTTON_PRESS: {
      const auto* e = static_cast<const xcb_button_press_event_t*>(raw);
      const int button = e->detail;
      IMouseState state = StateOf(e->state);  // as it was before this press
      state.leftButton = state.leftButton || button == 1;
      state.rightButton = state.rightButton || button == 3;
      const bool wheel = button == 4 || button == 5;
      // The controls take logical pixels; the window's are device pixels.
      const int x = LogicalPosition(e->event_x);
      const int y = LogicalPosition(e->event_y);
      if (IsTextEntryOpen()) {
        // With the grab, presses anywhere on the screen arrive here, in this window's pixels.
        if (wheel)
          SetEntryState(EntryCancel);
        else if (button <= 3 && !EntryBoxArea(entryArea).Contains(x, y))
          SetEntryState(EntryCommit);  // a press in the box itself belongs to the box
        break;
      }
      if (wheel) {
        HandleMouseWheel(x, y, state, button == 4 ? 1 : -1);
        break;
      }
      if (button > 3)
        break;  // 6 and 7 turn sideways: nothing here uses them
      if (doubleClick.Press(e->time, e->event_x, e->event_y, button)) {
        // The second press of a pair; only the left button's is a double click, as where the
        // window class asks for double clicks. The press's own grab keeps the mouse.
        if (button == 1)
          HandleDoubleClick(x, y, state);
        break;
      }
      if (button == 3) {
        // The host may pop up its parameter menu from inside this press; it needs the pointer.
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_flush(c);
      }
      HandleMouseDown(x, y, state);
      break;
    }
    case XCB_BUTTON_RELEASE: {
      const auto* e = static_cast<const xcb_button_release_event_t*>(raw);
      if (e->detail > 3)
        break;
      IMouseState state = StateOf(e->state);
      state.leftButton = state.leftButton && e->detail != 1;
      state.rightButton = state.rightButton && e->detail != 3;
      HandleMouseUp(LogicalPosition(e->event_x), LogicalPosition(e->event_y), state);
      break;
    }
    case XCB_MOTION_NOTIFY: {
      const auto* e = static_cast<const xcb_motion_notify_event_t*>(raw);
      const IMouseState state = StateOf(e->state);
      const int x = LogicalPosition(e->event_x);
      const int y = LogicalPosition(e->event_y);
      if ((state.leftButton || state.rightButton) && !IsTextEntryOpen())
        HandleMouseDrag(x, y, state);
      else if (!(e->state & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)))
        HandleMouseOver(x, y);
      break;
    }
    case XCB_FOCUS_OUT: {
      const auto* e = static_cast<const xcb_focus_out_event_t*>(raw);
      // Only a box that could not grab lives by the focus; a grabbing one ignores where it goes.
      if (IsTextEntryOpen() && !window->grabbed && window->grabTries == 0 &&
          e->mode == XCB_NOTIFY_MODE_NORMAL && e->detail != XCB_NOTIFY_DETAIL_INFERIOR &&
          e->detail != XCB_NOTIFY_DETAIL_POINTER)
        SetEntryState(EntryCommit);  // the box lost the focus
      break;
    }
    case XCB_KEY_PRESS:
      HandleKeyPress(raw);
      break;
    case XCB_MAPPING_NOTIFY:
      window->keysyms.clear();  // read again at the next key
      break;
    default:
      break;  // errors and everything else: nothing to do
  }
}

void IGraphicsX11::HandleKeyPress(const void* raw) {
  xcb_connection_t* c = window->connection;
  const auto* e = static_cast<const xcb_key_press_event_t*>(raw);
  if (!IsTextEntryOpen())
    return;
  if (window->keysyms.empty()) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    window->minKeycode = setup->min_keycode;
    Freed<xcb_get_keyboard_mapping_reply_t> map{xcb_get_keyboard_mapping_reply(
        c,
        xcb_get_keyboard_mapping(c, setup->min_keycode,
                                 static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr)};
    if (!map)
      return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.reply);
    window->keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.reply));
    window->keysymsPerKeycode = map->keysyms_per_keycode;
  }
  const size_t row = static_cast<size_t>(e->detail - window->minKeycode) *
                     static_cast<size_t>(window->keysymsPerKeycode);
  if (e->detail < window->minKeycode || row >= window->keysyms.size())
    return;
  const X11EntryInput input =
      EntryInputForKeysym(KeysymOfRow(&window->keysyms[row], window->keysymsPerKeycode, e->state));
  if (input.isKey)
    EntryKey(input.key);
  else if (input.isCharacter)
    TypeCharacter(input.character);
  PresentArea(EntryDeviceArea());
}

IRectangle IGraphicsX11::EntryDeviceArea() const {
  return GetScale().DevicePlace(EntryBoxArea(entryArea));
}

void IGraphicsX11::TypeCharacter(int ch) {
  if (IsTextEntryOpen() && EntryAcceptsCharacter(GetEntryParameter(), ch))
    box.Type(static_cast<char>(ch));
}

void IGraphicsX11::EntryKey(IEntryKey key) {
  if (!IsTextEntryOpen())
    return;
  if (key == EntryKeyEnter)
    SetEntryState(EntryCommit);
  else if (key == EntryKeyEscape)
    SetEntryState(EntryCancel);
  else
    box.Edit(key);
}

bool IGraphicsX11::PresentArea(const IRectangle& area) {
  if (!window || !screen || !GetBackBuffer())
    return true;
  KIT_Blit(screen.get(), GetBackBuffer(), area.left, area.top,
           KIT_Rect{area.left, area.top, area.right, area.bottom}, 1.0f, KIT_BlitCopy);
  IRectangle out = area;
  const IRectangle boxArea = EntryDeviceArea();
  if (box.IsOpen() && area.Meets(boxArea)) {
    // At the scale: the box over the area's device pixels, the text at the scaled size.
    ITextStyle style = ScaledStyle(entryStyle);
    DrawEntryBox(*screen, box, style,
                 IRectangle(boxArea.left, boxArea.top, boxArea.right - 1, boxArea.bottom - 1));
    out = out.Union(boxArea);
  }
  out = Clipped(out, GetSurfaceWidth(), GetSurfaceHeight());
  const int width = out.right - out.left;
  if (width <= 0 || out.bottom <= out.top)
    return true;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const int bandRows = static_cast<int>(std::max<size_t>(
      1, (window->maxRequestBytes > 64 ? window->maxRequestBytes - 64 : 0) / rowBytes));
  for (int top = out.top; top < out.bottom; top += bandRows) {
    const int rows = std::min(bandRows, out.bottom - top);
    uint32_t* data = window->staging.data();
    for (int y = 0; y < rows; ++y)
      std::copy(screen->Row(top + y) + out.left, screen->Row(top + y) + out.right,
                data + static_cast<size_t>(y) * static_cast<size_t>(width));
    xcb_put_image(window->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window->id, window->gc,
                  static_cast<uint16_t>(width), static_cast<uint16_t>(rows),
                  static_cast<int16_t>(out.left), static_cast<int16_t>(top), 0, window->depth,
                  static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)),
                  reinterpret_cast<const uint8_t*>(data));
  }
  xcb_flush(window->connection);
  return true;
}

void IGraphicsX11::FillOutside(const IRectangle& exposed) {
  // A host may size the window beyond the editor (to its own width, say): that part is black
  // rather than whatever the screen held (the graphics context's foreground is 0).
  xcb_rectangle_t parts[2];
  int n = 0;
  const int width = GetSurfaceWidth(), height = GetSurfaceHeight();
  if (exposed.right > width)
    parts[n++] = xcb_rectangle_t{
        static_cast<int16_t>(std::max(exposed.left, width)), static_cast<int16_t>(exposed.top),
        static_cast<uint16_t>(exposed.right - std::max(exposed.left, width)),
        static_cast<uint16_t>(exposed.bottom - exposed.top)};
  if (exposed.bottom > height && exposed.left < width)
    parts[n++] = xcb_rectangle_t{
        static_cast<int16_t>(exposed.left), static_cast<int16_t>(std::max(exposed.top, height)),
        static_cast<uint16_t>(std::min(exposed.right, width) - exposed.left),
        static_cast<uint16_t>(exposed.bottom - std::max(exposed.top, height))};
  if (n > 0) {
    xcb_poly_fill_rectangle(window->connection, window->id, window->gc, static_cast<uint32_t>(n),
                            parts);
    xcb_flush(window->connection);
  }
}

void IGraphicsX11::ResizeEditor(int newWidth, int newHeight) {
  if (!window)
    return;
  const uint32_t size[] = {static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight)};
  window->resizeSequence =
      xcb_configure_window(window->connection, window->id,
                           XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size)
          .sequence;
  window->resized = true;
  xcb_flush(window->connection);
}

int IGraphicsX11::DesktopScalePercent(void* /*parentWindow*/) const {
  return X11DesktopScalePercent();
}

void IGraphicsX11::SetKeysSelected(bool selected) {
  // The new mask replaces the old one, so the basic events have to be named again.
  const uint32_t mask = kEventMask | (selected ? kKeyMask : 0);
  xcb_change_window_attributes(window->connection, window->id, XCB_CW_EVENT_MASK, &mask);
}

IMenu* IGraphicsX11::OpenPopupMenu(IMenu& menu, const IRectangle& area) {
  DropMouseCapture();
  if (!window)
    return nullptr;
  const ITextStyle style("Verdana", 12, IArgbColor(255, 0, 0, 0), IArgbColor(255, 255, 255, 255),
                         IArgbColor(255, 0, 0, 0), StyleNormal, AlignNear, 0, QualityDefault);
  IMenu* chosen =
      RunX11PopupMenu(window->connection, window->id, window->depth, GetScale().Device(area.left),
                      GetScale().Device(area.bottom), menu, ScaledStyle(style));
  // Events of the window that came while the menu ran were dropped: everything is shown anew.
  if (window)
    PaintDeviceArea(IRectangle(0, 0, GetSurfaceWidth(), GetSurfaceHeight()));
  return chosen;
}

bool IGraphicsX11::GrabForEntry() {
  xcb_connection_t* c = window->connection;
  // Every press, wherever it is, comes here in this window's pixels: one outside the box ends
  // the entry, and a window manager's click-to-focus does not see the presses inside it.
  Freed<xcb_grab_pointer_reply_t> pointer{xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, window->id, kGrabMask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr)};
  if (!pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS)
    return false;
  Freed<xcb_grab_keyboard_reply_t> keyboard{
      xcb_grab_keyboard_reply(c,
                              xcb_grab_keyboard(c, 0, window->id, XCB_CURRENT_TIME,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                              nullptr)};
  if (!keyboard || keyboard->status != XCB_GRAB_STATUS_SUCCESS) {
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    return false;
  }
  return true;
}

void IGraphicsX11::OpenTextEntry(IControl* control, const ITextStyle& style, const IRectangle& area,
                                 const char* text, IParameter* parameter) {
  if (!control || IsTextEntryOpen())
    return;
  box.Open(text, control->GetTextEntryLength());
  BeginTextEntry(control, parameter);
  entryStyle = style;
  entryArea = area;
  if (!window)
    return;
  xcb_connection_t* c = window->connection;
  SetKeysSelected(true);
  window->grabbed = GrabForEntry();
  // A window manager may still hold the pointer for the press that opened the box (to focus the
  // host's window): the grabs are tried again at the next ticks, and only then does the box fall
  // back to the keyboard focus.
  window->grabTries = window->grabbed ? 0 : kGrabTicks;
  xcb_flush(c);
  PresentArea(EntryDeviceArea());
}

void IGraphicsX11::RetryEntryGrab() {
  if (!window || window->grabbed || window->grabTries <= 0 || !IsTextEntryOpen())
    return;
  window->grabbed = GrabForEntry();
  if (window->grabbed || --window->grabTries > 0)
    return;
  xcb_connection_t* c = window->connection;
  Freed<xcb_get_input_focus_reply_t> focus{
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)};
  window->focusBefore = focus ? focus->focus : XCB_NONE;
  // Should the window go while it has the focus, the focus goes to the pointer's window: a
  // revert to the parent would leave none (and every key lost) once the host's window goes.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window->id, XCB_CURRENT_TIME);
  xcb_flush(c);
}

void IGraphicsX11::ReadEntryBox(char* out, int size) {
  if (!out || size <= 0)
    return;
  const size_t n = std::min(box.Text().size(), static_cast<size_t>(size - 1));
  std::memcpy(out, box.Text().data(), n);
  out[n] = '\0';
}

void IGraphicsX11::CloseEntryBox() {
  box.Close();
  if (!window)
    return;
  xcb_connection_t* c = window->connection;
  SetKeysSelected(false);
  window->grabTries = 0;
  if (window->grabbed) {
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    window->grabbed = false;
  } else {
    Freed<xcb_get_input_focus_reply_t> focus{
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)};
    // Back to where the focus was; should that window go later, the focus goes to the
    // pointer's window, never to none (which would swallow every key).
    if (focus && focus->focus == window->id)
      xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT,
                          window->focusBefore == window->id || window->focusBefore == XCB_NONE
                              ? static_cast<xcb_window_t>(XCB_INPUT_FOCUS_POINTER_ROOT)
                              : window->focusBefore,
                          XCB_CURRENT_TIME);
  }
  xcb_flush(c);
  if (!window->closing)
    Paint(Clipped(EntryBoxArea(entryArea), GetWidth(), GetHeight()));  // the box goes
}

bool IGraphicsX11::KeyFromHost(int character, bool down) {
  if (IsTextEntryOpen()) {
    if (down) {
      switch (character) {
        case 8:
          EntryKey(EntryKeyBackspace);
          break;
        case 10:
        case 13:
          EntryKey(EntryKeyEnter);
          break;
        case 27:
          EntryKey(EntryKeyEscape);
          break;
        case 127:
          EntryKey(EntryKeyDelete);
          break;
        default:
          if (character > 0 && character < 256)
            TypeCharacter(character);
          break;
      }
      if (window)
        PresentArea(EntryDeviceArea());
    }
    return true;  // an open box takes every key
  }
  if (!down)
    return false;
  int x = -1;
  int y = -1;
  if (window) {
    xcb_connection_t* c = window->connection;
    Freed<xcb_query_pointer_reply_t> pointer{
        xcb_query_pointer_reply(c, xcb_query_pointer(c, window->id), nullptr)};
    if (pointer && pointer->same_screen) {
      x = LogicalPosition(pointer->win_x);
      y = LogicalPosition(pointer->win_y);
    }
  }
  return HandleKeyDown(x, y, KeyCodeForCharacter(character));
}
