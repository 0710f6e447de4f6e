#pragma once

#include "platform/kit/KIT_IBitmap.h"

// A bitmap the window can present. On Windows its pixels live in a 32-bit
// top-down DIB section selected into a memory device context, so the window
// can BitBlt from NativeDeviceContext(); elsewhere it is plain memory and the
// device context is null. Should Windows refuse the DIB section, the bitmap
// falls back to plain memory with a null device context. All pixels start as
// 0 (transparent black).
class KIT_SysBitmap : public KIT_IBitmap {
public:
  KIT_SysBitmap(int width, int height);
  ~KIT_SysBitmap() override;

  // The HDC holding the pixels on Windows (cast it there), else nullptr.
  void* NativeDeviceContext() const { return native_.deviceContext; }

private:
  struct Native {
    void* deviceContext = nullptr;  // HDC
    void* section = nullptr;        // HBITMAP of the DIB section
    void* previous = nullptr;       // object the device context held before
  };
  Native native_;
  uint32_t* memory_ = nullptr;  // storage when there is no DIB section
};
