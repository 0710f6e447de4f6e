/*
 * Drives one X11 window over a private xcb connection and reads back what the server knows about
 * it. Queries wait for a reply and turn a failed one into an empty or zero result. Input goes the
 * other way: the pointer, button and key methods end in Fake, which only queues an XTest request,
 * and then call Sync so the server has handled it before they return. TypeText builds on
 * TypeKeysym, which looks up the key with KeycodeFor. Coordinates given to the pointer and screen
 * methods are relative to the window and are translated to the root first.
 */
#include "tests/x11/X11HostWindow.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace vst::host {
namespace {

// xcb allocates replies with malloc, so they are released with std::free rather than delete. A
// failed request leaves the pointer null, which has to be tested before use.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // The 0 (only_if_exists) makes the server create a missing name, so NONE comes back only when
  // the request itself fails.
  auto reply = Own(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A window manager announces itself with a window named on the root.
bool ManagerOnRoot(xcb_connection_t* c, xcb_window_t root) {
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  auto reply = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
  // One 32-bit window id is 4 bytes; an absent property still gets a reply, but with length 0.
  return reply && xcb_get_property_value_length(reply.get()) == 4;
}

}  // namespace

bool X11HostWindow::WindowManagerRunning() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, so the error check must come first: the setup
  // data is read only on a good connection, and the disconnect below runs in both cases.
  const bool running = !xcb_connection_has_error(c) &&
                       ManagerOnRoot(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root);
  xcb_disconnect(c);
  return running;
}

X11HostWindow::X11HostWindow(int width, int height, int x, int y) {
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection_)) {
    // The destructor does not run when a constructor throws, so the connection is closed by hand
    // here and in the next check.
    xcb_disconnect(connection_);
    throw std::runtime_error("no X display (DISPLAY)");
  }
  auto version = Own(
      xcb_test_get_version_reply(connection_, xcb_test_get_version(connection_, 2, 2), nullptr));
  if (!version) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the X server has no XTest extension");
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // Walks to the screen that $DISPLAY names: for ":0.1" screenNumber is 1, so one step is taken.
  for (int i = 0; i < screenNumber && screens.rem; ++i)
    xcb_screen_next(&screens);
  root_ = screens.data->root;
  window_ = xcb_generate_id(connection_);
  // Under a window manager a host's window is managed, as a DAW's is: framed, focused by clicks.
  const bool managed = ManagerOnRoot(connection_, root_);
  // The values must stand in the order of the mask bits, lowest first: back pixel,
  // override-redirect, event mask.
  const uint32_t values[] = {screens.data->black_pixel, managed ? 0u : 1u /* override-redirect */,
                             XCB_EVENT_MASK_KEY_PRESS};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screens.data->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  if (managed) {
    // WM_NORMAL_HINTS: the position and size are the user's, so the manager keeps them.
    uint32_t hints[18] = {1u | 2u, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                          static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    // Set before the map request, because a manager reads the hints when it takes the window on.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
  }
  xcb_map_window(connection_, window_);
  Sync();
  // At most 300 polls of 10 ms, about 3 seconds; after that construction goes on without throwing,
  // even if the window is still not viewable.
  if (managed) {
    // The manager maps it in its own time: wait until it shows.
    for (int i = 0; i < 300 && !Shown(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // placed and focused
  }
}

X11HostWindow::~X11HostWindow() {
  xcb_destroy_window(connection_, window_);
  xcb_disconnect(connection_);
}

bool X11HostWindow::Shown() const {
  auto attributes = Own(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window_), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<uint32_t> X11HostWindow::ScreenPixels(int x, int y, int width, int height) const {
  // Reading the root instead of window_ is what brings overlapping windows into the picture. The
  // position is asked for on each call, since a manager may have put the window inside a frame or
  // moved it.
  auto at = Own(xcb_translate_coordinates_reply(
      connection_,
      xcb_translate_coordinates(connection_, window_, root_, static_cast<int16_t>(x),
                                static_cast<int16_t>(y)),
      nullptr));
  return at ? Pixels(root_, at->dst_x, at->dst_y, width, height) : std::vector<uint32_t>();
}

void X11HostWindow::Sync() const {
  // The server handles one connection's requests in order, so any reply proves the earlier ones
  // are done; the focus itself is thrown away. It does not wait for other clients to react.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

uint32_t X11HostWindow::FocusWindow() const {
  auto focus =
      Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return focus ? focus->focus : 0;
}

std::vector<uint32_t> X11HostWindow::Children() const {
  std::vector<uint32_t> children;
  auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window_), nullptr));
  if (tree) {
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    children.assign(ids, ids + xcb_query_tree_children_length(tree.get()));
  }
  return children;
}

int X11HostWindow::DescendantCount() const {
  int count = 0;
  // Walks the tree with an explicit stack. The window itself is not counted: one child that has
  // two children gives 1 + 2 = 3.
  std::vector<uint32_t> pending{window_};
  while (!pending.empty()) {
    const uint32_t w = pending.back();
    pending.pop_back();
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr));
    // A window destroyed since its parent was queried gives no reply; it stays in the count, but
    // nothing below it is added.
    if (!tree)
      continue;
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    count += n;
    pending.insert(pending.end(), ids, ids + n);
  }
  return count;
}

std::vector<uint32_t> X11HostWindow::Pixels(uint32_t window, int x, int y, int width,
                                            int height) const {
  auto image = Own(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), ~0u),
      nullptr));
  std::vector<uint32_t> pixels;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Expects 4 bytes a pixel, so 60 x 40 needs 9600. The server refuses a rectangle that reaches
  // outside the window, which also ends here as an empty result.
  if (!image || xcb_get_image_data_length(image.get()) < static_cast<int>(count * 4))
    return pixels;
  const uint8_t* data = xcb_get_image_data(image.get());
  pixels.resize(count);
  // Bytes come as blue, green, red and a fourth that is dropped: F0 E0 D0 FF becomes 0x00D0E0F0.
  for (size_t i = 0; i < count; ++i)
    pixels[i] = static_cast<uint32_t>(data[4 * i]) | static_cast<uint32_t>(data[4 * i + 1]) << 8 |
                static_cast<uint32_t>(data[4 * i + 2]) << 16;
  return pixels;
}

void X11HostWindow::Resize(uint32_t window, int width, int height) {
  const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size);
  Sync();
}

void X11HostWindow::Fake(uint8_t type, uint8_t detail, int x, int y) {
  // Motion is absolute on the root, as detail is 0 for it; buttons and keys act wherever the
  // pointer and focus already are.
  xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME,
                      type == XCB_MOTION_NOTIFY ? root_ : XCB_NONE, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 0);
}

void X11HostWindow::MovePointer(int x, int y) {
  auto at = Own(xcb_translate_coordinates_reply(
      connection_,
      xcb_translate_coordinates(connection_, window_, root_, static_cast<int16_t>(x),
                                static_cast<int16_t>(y)),
      nullptr));
  if (at)
    Fake(XCB_MOTION_NOTIFY, 0, at->dst_x, at->dst_y);
  Sync();
}

void X11HostWindow::Button(int button, bool press) {
  Fake(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(button));
  Sync();
}

uint8_t X11HostWindow::KeycodeFor(uint32_t keysym, bool& shifted) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto map = Own(xcb_get_keyboard_mapping_reply(
      connection_,
      xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<uint8_t>(count)),
      nullptr));
  if (!map)
    return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int per = map->keysyms_per_keycode;
  // Searches the whole unshifted column before the shifted one, so a key that needs no Shift wins.
  // With 7 keysyms per keycode, k = 3 and column 1 read index 22; if the lowest keycode is 8, the
  // result is 11.
  for (int column = 0; column < 2 && column < per; ++column)
    for (int k = 0; k < count; ++k)
      if (syms[k * per + column] == keysym) {
        shifted = column == 1;
        return static_cast<uint8_t>(setup->min_keycode + k);
      }
  return 0;
}

void X11HostWindow::Key(uint32_t keysym, bool press) {
  bool shifted = false;
  // Shift is not added here, and a keysym without a key sends nothing.
  if (const uint8_t code = KeycodeFor(keysym, shifted))
    Fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
  Sync();
}

bool X11HostWindow::TypeKeysym(uint32_t keysym) {
  bool shifted = false;
  const uint8_t code = KeycodeFor(keysym, shifted);
  if (!code)
    return false;
  constexpr uint32_t kShiftL = 0xFFE1;
  // Shift must go down before the key and up after it, or later keys would be typed shifted too.
  if (shifted)
    Key(kShiftL, true);
  Fake(XCB_KEY_PRESS, code);
  Fake(XCB_KEY_RELEASE, code);
  if (shifted)
    Key(kShiftL, false);
  Sync();
  return true;
}

bool X11HostWindow::TypeText(const char* text) {
  // For Latin-1 characters the keysym equals the character code, 'A' being 0x41. Typing stops at
  // the first character without a key, and those before it stay typed.
  for (const char* t = text; *t; ++t)
    if (!TypeKeysym(static_cast<unsigned char>(*t)))
      return false;
  return true;
}

int X11HostWindow::TakeKeyPresses() {
  int presses = 0;
  // Empties the queue without blocking, dropping other kinds of event. The mask clears the top
  // bit, which marks events sent by another client.
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    if ((event->response_type & 0x7F) == XCB_KEY_PRESS)
      ++presses;
    std::free(event);
  }
  return presses;
}

}  // namespace vst::host
