#pragma once

#include "graphics/IArgbColor.h"
#include "platform/kit/KIT_IFont.h"

#include <cstdint>

enum IFontStyle : int32_t { StyleNormal = 0, StyleBold = 1, StyleItalic = 2 };
enum IAlignment : int32_t { AlignNear = 0, AlignCenter = 1, AlignFar = 2 };
enum IQuality : int32_t {
  QualityDefault = 0,
  QualityNonAntialiased = 1,
  QualityAntialiased = 2,
  QualityClearType = 3,
};

// How text is drawn, and how a text-entry box looks. Copied by value; a copy shares the
// cached font, which the process-wide font cache owns.
struct ITextStyle {
  static constexpr int kFaceSize = 32;  // at most 31 characters

  char fontFace[kFaceSize] = {};
  int32_t size = 12;  // font height, pixels
  IArgbColor color{255, 0, 0, 0};
  IArgbColor entryBackground{255, 255, 255, 255};
  IArgbColor entryForeground{255, 0, 0, 0};
  int32_t fontStyle = StyleNormal;
  int32_t alignment = AlignCenter;
  int32_t orientation = 0;  // degrees
  int32_t quality = QualityDefault;
  KIT_IFont* cachedFont = nullptr;  // found on first use

  // A control's default: Verdana 12, black on a white entry box, normal, centred.
  ITextStyle();
  ITextStyle(const char* face, int32_t size, IArgbColor color, IArgbColor entryBackground,
             IArgbColor entryForeground, int32_t fontStyle, int32_t alignment, int32_t orientation,
             int32_t quality);

  // Copies face, cut to 31 characters; the cached font is forgotten, as it was made for the old face.
  void SetFontFace(const char* face);
};
