/*
 * Shows a menu as a window placed directly on the root and blocks until the user picks an item or
 * dismisses it. The items are first measured into rows, which fix the size of an in-memory
 * picture; the window is then created, mapped and grabbed, and an event loop redraws the picture
 * and sends it whole. Rows and menu items share one index, which hit testing, highlighting and the
 * final choice all rely on. The result is the menu itself with its chosen item set, or null when
 * nothing was chosen.
 */
#include "graphics/x11/X11PopupMenu.h"

#include "graphics/IFontCache.h"
#include "graphics/x11/X11Keys.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

constexpr uint32_t kBackground = 0xFFF0F0F0;
constexpr uint32_t kBorder = 0xFF606060;
constexpr uint32_t kText = 0xFF000000;
constexpr uint32_t kGreyText = 0xFF909090;
constexpr uint32_t kHighlight = 0xFF3264C8;
constexpr uint32_t kHighlightText = 0xFFFFFFFF;
constexpr int kPadding = 3;     // above and below an item's text
constexpr int kMarkWidth = 18;  // left of the text: the check mark
constexpr int kRightSpace = 14;
constexpr int kSeparatorHeight = 7;
constexpr uint32_t kEscape = 0xFF1B;
constexpr uint32_t kReturn = 0xFF0D;

// The vertical span of one item in the picture, bottom excluded. Separators, titles, disabled
// items and items with a submenu are not choosable.
struct Row {
  int top = 0;
  int bottom = 0;
  bool choosable = false;
};

// Right and bottom are excluded. The rectangle is clipped to the bitmap, and one that ends up with
// right before left paints nothing.
void Fill(KIT_MemBitmap& b, int left, int top, int right, int bottom, uint32_t argb) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, b.Width());
  bottom = std::min(bottom, b.Height());
  for (int y = top; y < bottom; ++y)
    std::fill(b.Row(y) + left, b.Row(y) + std::max(left, right), argb);
}

class PopupMenu {
public:
  PopupMenu(xcb_connection_t* c, IMenu& menu, ITextStyle style) : c(c), menu(menu), style(style) {}

  IMenu* Run(xcb_window_t owner, uint8_t depth, int x, int y) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    // The window takes its depth from the root and the pixels are sent at that depth, so an owner
    // of another depth gets no menu. Layout comes last and must succeed, because the placement
    // below needs the picture's size.
    if (!screen || screen->root_depth != depth || !Layout())
      return nullptr;
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, owner, screen->root, static_cast<int16_t>(x),
                                  static_cast<int16_t>(y)),
        nullptr);
    if (!at)
      return nullptr;
    int left = at->dst_x;
    int top = at->dst_y;
    std::free(at);
    // Shifts the menu back onto the screen: one 120 wide asked for at 1900 on a 1920 screen starts
    // at 1800. The outer max wins for a menu larger than the screen, so its top left corner stays
    // visible.
    left = std::max(0, std::min(left, screen->width_in_pixels - picture->Width()));
    top = std::max(0, std::min(top, screen->height_in_pixels - picture->Height()));

    id = xcb_generate_id(c);
    // The values must stand in the order of their mask bits: back pixmap, override-redirect, event
    // mask. Override-redirect makes the map take effect without the window manager, which the grab
    // needs, since a window that is not viewable cannot be grabbed.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, static_cast<int16_t>(left),
                      static_cast<int16_t>(top), static_cast<uint16_t>(picture->Width()),
                      static_cast<uint16_t>(picture->Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, id, 0, nullptr);
    xcb_map_window(c, id);
    // The grab must follow the map. When the pointer cannot be grabbed the loop is skipped, but
    // the cleanup below still runs.
    IMenu* chosen = Grab() ? Loop() : nullptr;
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_free_gc(c, gc);
    xcb_destroy_window(c, id);
    xcb_flush(c);
    return chosen;
  }

private:
  bool Layout() {
    font = IFontCache::Instance().FindOrMake(style);
    if (!font)
      return false;
    int width = 80;
    int y = 1;
    {
      // Measuring uses the shared font cache, so it happens under the drawing lock. The block ends
      // before the picture is made, to release the lock early.
      std::lock_guard<std::mutex> guard(IFontCache::Instance().DrawingLock());
      lineHeight = std::max(font->Measure("0", 1).height, 1);
      for (int i = 0; i < menu.ItemCount(); ++i) {
        const IMenuItem* item = menu.GetItem(i);
        Row row;
        row.top = y;
        if (item->GetFlags() & ItemSeparator) {
          y += kSeparatorHeight;
        } else {
          width =
              std::max(width, kMarkWidth + font->Measure(item->GetText(), -1).width + kRightSpace);
          // With a line height of 14, a first item spans 1 to 21 and a separator after it 21 to
          // 28; the picture is then 29 high, one pixel of border included at each end.
          y += lineHeight + 2 * kPadding;
          row.choosable = !(item->GetFlags() & (ItemDisabled | ItemTitle)) && !item->GetSubmenu();
        }
        row.bottom = y;
        // Separators get a row too, which keeps row numbers equal to item numbers.
        rows.push_back(row);
      }
    }
    picture = std::make_unique<KIT_MemBitmap>(width + 2, y + 1);
    return true;
  }

  // Only the pointer decides success. Owner events are off (the 0), so presses anywhere on the
  // screen are reported to this window in its own coordinates, which is how the loop notices a
  // press outside.
  bool Grab() {
    xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, id,
                         XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    const bool pointerHeld = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(pointer);
    xcb_grab_keyboard_reply_t* keyboard = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, id, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    std::free(keyboard);  // without the keyboard, Escape is lost, but the pointer still works
    return pointerHeld;
  }

  // Gives the item index under a point in window coordinates, or -1 beside the picture or on its
  // top and bottom border. Separators and disabled items are returned as well; Choose turns them
  // down.
  int RowAt(int x, int y) const {
    if (x < 0 || x >= picture->Width())
      return -1;
    for (size_t i = 0; i < rows.size(); ++i)
      if (y >= rows[i].top && y < rows[i].bottom)
        return static_cast<int>(i);
    return -1;
  }

  // Repaints everything from the border inwards and sends it. The item count must not have grown
  // since Layout, as each item looks up its row by index.
  void Draw() {
    KIT_MemBitmap& b = *picture;
    Fill(b, 0, 0, b.Width(), b.Height(), kBorder);
    Fill(b, 1, 1, b.Width() - 1, b.Height() - 1, kBackground);
    std::lock_guard<std::mutex> guard(IFontCache::Instance().DrawingLock());
    for (int i = 0; i < menu.ItemCount(); ++i) {
      const IMenuItem* item = menu.GetItem(i);
      const Row& row = rows[static_cast<size_t>(i)];
      if (item->GetFlags() & ItemSeparator) {
        const int mid = (row.top + row.bottom) / 2;
        Fill(b, 4, mid, b.Width() - 4, mid + 1, kGreyText);
        continue;
      }
      // A row that cannot be chosen may be hovered, but it is never highlighted.
      const bool lit = i == hovered && row.choosable;
      if (lit)
        Fill(b, 1, row.top, b.Width() - 1, row.bottom, kHighlight);
      const uint32_t ink = lit ? kHighlightText : row.choosable ? kText : kGreyText;
      if (item->GetFlags() & ItemChecked) {
        const int mid = (row.top + row.bottom) / 2;
        // The check mark is a 6 by 6 square centred on the row, inside the margin left of the
        // text.
        Fill(b, 6, mid - 3, 12, mid + 3, ink);
      }
      // The colour is state of the cached font, so it is set before each text, under the lock.
      font->SetTextColor(ink);
      font->Draw(&b, item->GetText(), -1,
                 KIT_Rect{kMarkWidth, row.top + kPadding, b.Width() - 1, row.bottom},
                 KIT_TextNoClip);
    }
    Present();
  }

  void Present() {
    const KIT_MemBitmap& b = *picture;
    const size_t rowBytes = static_cast<size_t>(b.Width()) * 4;
    const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4;
    // A request has a size limit, counted in units of four bytes, so a tall picture goes out in
    // bands. The 64 bytes leave room for the request header. With a limit of 262140 bytes and a
    // 200 pixel wide picture, a band holds 327 rows. Pixels are read straight on from Row(top), so
    // rows must follow each other without gaps.
    const int band = static_cast<int>(std::max<size_t>(1, (maxBytes - 64) / rowBytes));
    for (int top = 0; top < b.Height(); top += band) {
      const int n = std::min(band, b.Height() - top);
      xcb_put_image(
          c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, static_cast<uint16_t>(b.Width()),
          static_cast<uint16_t>(n), 0, static_cast<int16_t>(top), 0,
          xcb_get_setup(c) ? xcb_setup_roots_iterator(xcb_get_setup(c)).data->root_depth : 24,
          static_cast<uint32_t>(rowBytes * static_cast<size_t>(n)),
          reinterpret_cast<const uint8_t*>(b.Row(top)));
    }
    xcb_flush(c);
  }

  uint32_t KeysymOf(const xcb_key_press_event_t& e) {
    // The keyboard mapping is fetched at the first key press and kept while the menu is open.
    if (keysyms.empty()) {
      const xcb_setup_t* setup = xcb_get_setup(c);
      minKeycode = setup->min_keycode;
      xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
          c,
          xcb_get_keyboard_mapping(
              c, setup->min_keycode,
              static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
          nullptr);
      if (!map)
        return 0;
      const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
      keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
      perKeycode = map->keysyms_per_keycode;
      std::free(map);
    }
    const size_t row = static_cast<size_t>(e.detail - minKeycode) * static_cast<size_t>(perKeycode);
    // A keycode below the minimum makes the product wrap, so this check must come before the row
    // is used.
    if (e.detail < minKeycode || perKeycode <= 0 || row >= keysyms.size())
      return 0;
    return KeysymOfRow(&keysyms[row], perKeycode, e.state);
  }

  // Null means the menu stays open, which callers use for both a release and Return.
  IMenu* Choose(int row) {
    if (row < 0 || !rows[static_cast<size_t>(row)].choosable)
      return nullptr;
    menu.SetChosenItem(row);
    return &menu;
  }

  IMenu* Loop() {
    Draw();
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
      bool done = false;
      IMenu* chosen = nullptr;
      // The top bit only marks events sent by another client, so it is masked off before the type
      // is compared.
      switch (event->response_type & 0x7F) {
        case XCB_EXPOSE:
          if (reinterpret_cast<xcb_expose_event_t*>(event)->window == id)
            Draw();
          break;
        case XCB_MOTION_NOTIFY: {
          const auto* e = reinterpret_cast<xcb_motion_notify_event_t*>(event);
          const int row = RowAt(e->event_x, e->event_y);
          // Pointer movement within one row causes no redraw.
          if (row != hovered) {
            hovered = row;
            Draw();
          }
          break;
        }
        case XCB_BUTTON_PRESS: {
          const auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
          // Buttons above 3, such as the wheel, neither close the menu nor choose. A press inside
          // does nothing yet; the release chooses.
          if (e->detail <= 3 && RowAt(e->event_x, e->event_y) < 0 &&
              !(e->event_x >= 0 && e->event_y >= 0 && e->event_x < picture->Width() &&
                e->event_y < picture->Height()))
            done = true;  // outside the menu: nothing chosen
          break;
        }
        case XCB_BUTTON_RELEASE: {
          const auto* e = reinterpret_cast<xcb_button_release_event_t*>(event);
          if (e->detail > 3)
            break;
          chosen = Choose(RowAt(e->event_x, e->event_y));
          done = chosen != nullptr;  // a release elsewhere (the opening press's) keeps it open
          break;
        }
        case XCB_KEY_PRESS: {
          const uint32_t keysym = KeysymOf(*reinterpret_cast<xcb_key_press_event_t*>(event));
          if (keysym == kEscape)
            done = true;
          else if (keysym == kReturn)
            done = (chosen = Choose(hovered)) != nullptr;
          break;
        }
        default:
          break;  // other windows' events: the caller repaints afterwards
      }
      // Each event is freed here on every path; the result points to the menu, not into the event.
      std::free(event);
      if (done)
        return chosen;
    }
    return nullptr;  // the connection went
  }

  xcb_connection_t* c;
  IMenu& menu;
  ITextStyle style;
  KIT_IFont* font = nullptr;
  int lineHeight = 1;
  std::vector<Row> rows;
  std::unique_ptr<KIT_MemBitmap> picture;
  xcb_window_t id = 0;
  xcb_gcontext_t gc = 0;
  // Index of the row under the pointer, -1 for none.
  int hovered = -1;
  std::vector<uint32_t> keysyms;
  uint8_t minKeycode = 0;
  int perKeycode = 0;
};

}  // namespace

IMenu* RunX11PopupMenu(xcb_connection_t* connection, xcb_window_t owner, uint8_t depth, int x,
                       int y, IMenu& menu, ITextStyle style) {
  // An empty menu returns before anything is created on the server.
  if (!connection || menu.ItemCount() == 0)
    return nullptr;
  PopupMenu popup(connection, menu, style);
  return popup.Run(owner, depth, x, y);
}
