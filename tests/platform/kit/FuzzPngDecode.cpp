// Any bytes at all: the decoder answers a picture or null, never more.
#include "platform/kit/KIT_PngLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bitmap = KIT_DecodePng(data, size);
  if (bitmap) {
    // Touch every pixel so a picture smaller than its size shows.
    uint32_t sum = 0;
    const long long count = static_cast<long long>(bitmap->Width()) * bitmap->Height();
    for (long long i = 0; i < count; ++i)
      sum += bitmap->Pixels()[i];
    if (sum == 0x12345678u && count == 3)
      return 0;
  }
  return 0;
}
