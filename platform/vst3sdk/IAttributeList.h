/*
 * Declares a store of typed values, set and read back by a text ID.
 */
#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

// Attributes of an IMessage. Nothing in this system reads them; declared for completeness.
class IAttributeList : public FUnknown {
public:
  using AttrID = const char8*;
  virtual tresult PLUGIN_API setInt(AttrID id, int64 value) = 0;
  virtual tresult PLUGIN_API getInt(AttrID id, int64& value) = 0;
  virtual tresult PLUGIN_API setFloat(AttrID id, double value) = 0;
  virtual tresult PLUGIN_API getFloat(AttrID id, double& value) = 0;
  virtual tresult PLUGIN_API setString(AttrID id, const TChar* string) = 0;
  // The size is in bytes, not characters: a buffer of 128 two-byte units is passed as 256.
  virtual tresult PLUGIN_API getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
  virtual tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
  // Hands back a pointer instead of filling a caller's buffer, so the caller doesn't own the data.
  virtual tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;

  static constexpr FUID iid{0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4};
};

}  // namespace vst
