#pragma once

#include <string>

// What font to make, in terms every platform can follow. On Windows the
// fields go to CreateFontA as they are (weight 700 or 400, width 0, no
// underline or strike-out, ANSI character set, default precision and pitch).
struct KIT_FontRequest {
  std::string face;  // at most 31 bytes (a Windows face name holds 32 with its NUL)
  int height =
      12;  // pixels; > 0 the cell height (ascent + descent), < 0 the em height, 0 the platform's default
  bool bold = false;
  bool italic = false;
  int escapement = 0;  // baseline angle, tenths of degrees counter-clockwise
  int orientation =
      0;            // glyph angle, tenths of degrees (Windows only; elsewhere the escapement rules)
  int quality = 0;  // 0 default, 1 not antialiased, 2 antialiased, 3 ClearType; others count as 0
};

// The largest height magnitude a request may ask for.
constexpr int KIT_FontMaxHeight = 1000;

// Whether a font may be made for the request at all: the face fits its
// 32-byte field and holds no NUL, and the height is within the limit.
bool KIT_FontRequestIsValid(const KIT_FontRequest& request);
