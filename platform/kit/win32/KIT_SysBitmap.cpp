/*
 * Creates the pixels as a DIB section that both GDI and direct writes can reach, or as zeroed heap
 * memory if that fails. The destructor releases whichever was made.
 */
#include "platform/kit/KIT_SysBitmap.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

KIT_SysBitmap::KIT_SysBitmap(int width, int height) {
  if (width <= 0 || height <= 0)
    return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);

  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;

  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP section = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  // All three must exist before anything is stored, so native_ is either complete or entirely
  // null, which the destructor relies on.
  if (dc && section && bits) {
    native_.deviceContext = dc;
    native_.section = section;
    native_.previous = SelectObject(dc, section);
    std::memset(bits, 0, count * sizeof(uint32_t));
    Attach(static_cast<uint32_t*>(bits), width, height);
    return;
  }
  // A partly successful attempt is undone here before falling back to heap memory.
  if (section)
    DeleteObject(section);
  if (dc)
    DeleteDC(dc);
  memory_ = new uint32_t[count]();
  Attach(memory_, width, height);
}

KIT_SysBitmap::~KIT_SysBitmap() {
  if (native_.deviceContext) {
    HDC dc = static_cast<HDC>(native_.deviceContext);
    // The section must be deselected before it can be deleted.
    SelectObject(dc, static_cast<HGDIOBJ>(native_.previous));
    DeleteObject(static_cast<HGDIOBJ>(native_.section));
    DeleteDC(dc);
  }
  delete[] memory_;
}
