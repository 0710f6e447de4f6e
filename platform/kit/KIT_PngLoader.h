#pragma once

#include "platform/kit/KIT_IBitmap.h"
#include "platform/kit/KIT_Resource.h"

#include <cstddef>
#include <memory>

// Decodes a PNG into a KIT_MemBitmap of 0xAARRGGBB pixels (see KIT_IBitmap):
// palette, grey and grey+alpha images become RGB(A), 16-bit samples are scaled
// to 8 bits, a tRNS chunk becomes alpha, and images without alpha are opaque.
// Interlaced images are supported; gamma and colour-profile chunks are ignored.
// Returns null, printing nothing and leaking nothing, for fewer than 8 bytes,
// a wrong signature, any decoding error (truncation, CRC or deflate errors,
// missing IEND), an image wider or taller than KIT_PngMaxSide or of more than
// KIT_PngMaxPixels pixels (so a forged header cannot demand huge memory), or
// when memory runs out.
constexpr int KIT_PngMaxSide = 16384;
constexpr long long KIT_PngMaxPixels = 1LL << 24;

std::unique_ptr<KIT_IBitmap> KIT_DecodePng(const void* data, size_t size);

// The PNG stored as resource type "PNG" with this number in module; null when
// there is no such resource or it does not decode.
std::unique_ptr<KIT_IBitmap> KIT_LoadPngResource(KIT_Module module, int number);
