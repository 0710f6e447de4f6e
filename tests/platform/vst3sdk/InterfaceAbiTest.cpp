// The binary facts a host relies on: ID bytes, result codes and the vtable slot of every method.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/vst3sdk/VstInterfaces.h"

namespace vst {
namespace {

// Reads exactly sixteen bytes and does not stop at a zero, so b must point to a full ID and not to
// ordinary text. The result has 47 characters: 32 hex digits and 15 spaces, with none in front of
// the first pair.
std::string hexBytes(const char8* b) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    // Without the cast, a signed char8 holding F2 would be -14, and shifting that right gives a
    // negative index into digits. As unsigned it is 0xF2, which splits into 15 and 2 and prints
    // "F2".
    const auto v = static_cast<unsigned char>(b[i]);
    if (i > 0)
      s += ' ';
    s += digits[v >> 4];
    s += digits[v & 0xF];
  }
  return s;
}

// In Guid order the first word is stored low byte first, so F2AEE70D becomes 0D E7 AE F2. The
// second word is stored as two 16-bit halves, each low byte first, so 00DE4F4E becomes DE 00 4E
// 4F. The last eight bytes stay as written.
const char* const kWindowsExample = "0D E7 AE F2 DE 00 4E 4F 56 65 78 6F 4B 71 37 7A";
// In big-endian order all four words are stored high byte first, so the text reads like the four
// constants in a row. Only the first eight bytes differ from the other example.
const char* const kLinuxExample = "F2 AE E7 0D 00 DE 4F 4E 56 65 78 6F 4B 71 37 7A";

// The two explicit orders are checked on every platform. The ID built without an order argument
// takes the platform's own, which is why only that expectation sits behind the #ifdef.
TEST(TuidBytes, WorkedExampleInBothOrdersAndNative) {
  const FUID guid(0xF2AEE70D, 0x00DE4F4E, 0x5665786F, 0x4B71377A, TuidByteOrder::Guid);
  const FUID big(0xF2AEE70D, 0x00DE4F4E, 0x5665786F, 0x4B71377A, TuidByteOrder::BigEndian);
  EXPECT_EQ(hexBytes(guid), kWindowsExample);
  EXPECT_EQ(hexBytes(big), kLinuxExample);
  const FUID native(0xF2AEE70D, 0x00DE4F4E, 0x5665786F, 0x4B71377A);
#ifdef _WIN32
  EXPECT_EQ(hexBytes(native), kWindowsExample);
#else
  EXPECT_EQ(hexBytes(native), kLinuxExample);
#endif
}

// The two byte orders differ only within the first eight bytes, and those are all zero here. The
// words 0xC0000000 and 0x46 fill the last eight bytes high byte first in both cases, so one
// expected text serves both platforms.
TEST(TuidBytes, FUnknownIsTheSameOnEveryOs) {
  EXPECT_EQ(hexBytes(FUnknown::iid), "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46");
  EXPECT_EQ(hexBytes(FUID(0, 0, 0xC0000000, 0x46, TuidByteOrder::Guid)), hexBytes(FUnknown::iid));
}

TEST(TuidBytes, IdsAreBuiltAtCompileTime) {
  // Being constexpr, this line compiles only if IComponent::iid is itself a constant expression;
  // an ID filled in at start-up would break the build here.
  constexpr FUID id = IComponent::iid;
  // The first byte is the low byte of the first word in Guid order (0x31) and its high byte
  // otherwise (0xE8). The cast to char8 matters: where char8 is signed, the stored byte is
  // negative and would not equal the plain int 0xE8.
  static_assert(
      id.data()[0] == static_cast<char8>(kNativeTuidByteOrder == TuidByteOrder::Guid ? 0x31 : 0xE8),
      "first byte of IComponent's ID");
  EXPECT_TRUE(id.isValid());
}

TEST(FuidText, IsTheFourWordsOnEveryOsAndReadsBack) {
  const FUID id(0xF2AEE70D, 0x00DE4F4E, 0x5665786F, 0x4B71377A);
  // 32 hex digits and the terminating zero.
  char8 text[33];
  id.toString(text);
  EXPECT_STREQ(text, "F2AEE70D00DE4F4E5665786F4B71377A");
  // The stored bytes depend on the platform, but word() gives back the value passed to the
  // constructor, so these expectations need no #ifdef.
  EXPECT_EQ(id.word(0), 0xF2AEE70Du);
  EXPECT_EQ(id.word(1), 0x00DE4F4Eu);

  FUID back;
  // Reading accepts lower-case digits, although toString writes upper case.
  ASSERT_TRUE(FUID::fromString("f2aee70d00de4f4e5665786f4b71377a", back));
  EXPECT_EQ(back, id);
  // In order: no digits, 31 digits, 33 digits, a character that is not hex, and a null pointer.
  // The 33-digit row shows that a valid 32-digit beginning is not enough; the whole text has to
  // fit.
  const char* bad[] = {"", "F2AEE70D00DE4F4E5665786F4B71377", "F2AEE70D00DE4F4E5665786F4B71377A0",
                       "G2AEE70D00DE4F4E5665786F4B71377A", nullptr};
  for (const char* text : bad) {
    // Starts as a valid, non-zero ID, so a parser that wrote some words before it met the bad
    // digit would be caught by the comparison below.
    FUID untouched = id;
    EXPECT_FALSE(FUID::fromString(text, untouched)) << (text ? text : "null");
    EXPECT_EQ(untouched, id);
  }
}

TEST(FuidCompare, UsesAllSixteenBytesAndNeverNull) {
  // The IDs below differ only after an embedded zero byte: a string compare would call them equal.
  const FUID a(0, 0, 0, 1);
  const FUID b(0, 0, 0, 2);
  EXPECT_FALSE(FUID::equal(a, b));
  EXPECT_TRUE(FUID::equal(a, FUID(0, 0, 0, 1)));
  EXPECT_FALSE(FUID::equal(a, nullptr));
  // Two null pointers count as unequal, unlike in a plain pointer comparison: only two real IDs
  // can match.
  EXPECT_FALSE(FUID::equal(nullptr, nullptr));
}

// kResultOk and kResultTrue are the same value, so a caller cannot tell them apart, while
// kResultFalse is non-zero without being one of the error codes below.
TEST(ResultCodes, FollowTheOs) {
  EXPECT_EQ(kResultOk, 0);
  EXPECT_EQ(kResultTrue, 0);
  EXPECT_EQ(kResultFalse, 1);
#ifdef _WIN32
  // The codes are signed and these have the top bit set: 0x80004002 is -2147467262 as a 32-bit
  // int. The cast allows a comparison with the unsigned literal.
  EXPECT_EQ(static_cast<uint32>(kNoInterface), 0x80004002u);
  EXPECT_EQ(static_cast<uint32>(kInvalidArgument), 0x80070057u);
  EXPECT_EQ(static_cast<uint32>(kNotImplemented), 0x80004001u);
  EXPECT_EQ(static_cast<uint32>(kInternalError), 0x80004005u);
  EXPECT_EQ(static_cast<uint32>(kNotInitialized), 0x8000FFFFu);
  EXPECT_EQ(static_cast<uint32>(kOutOfMemory), 0x8007000Eu);
#else
  // Here only kNoInterface is negative and the other errors are small positive numbers, so a
  // caller that looks for failure with "result < 0" would miss them. Comparing with the named
  // codes works on both platforms.
  EXPECT_EQ(kNoInterface, -1);
  EXPECT_EQ(kInvalidArgument, 2);
  EXPECT_EQ(kNotImplemented, 3);
  EXPECT_EQ(kInternalError, 4);
  EXPECT_EQ(kNotInitialized, 5);
  EXPECT_EQ(kOutOfMemory, 6);
#endif
}

// Both targets build with GCC's (Itanium) C++ ABI: a pointer to a virtual member function holds
// 1 + the byte offset of its slot in the vtable.
template <class Pmf>
long slotOf(Pmf pmf) {
  // Mirrors the two words of such a pointer: the slot information and the adjustment of the this
  // pointer. Only the first is read below.
  struct Raw {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } raw;
  // Under an ABI with member pointers of another size, this stops the build before the copy below
  // could read the wrong bytes.
  static_assert(sizeof(Pmf) == sizeof(Raw), "Itanium member-function pointer");
  // The language has no cast from a member-function pointer to an integer, so the bytes are copied
  // out instead.
  std::memcpy(&raw, &pmf, sizeof raw);
  // An even value is the address of an ordinary function, an odd one marks a virtual function. The
  // -1 equals no expected slot, so a method that lost its virtual fails the comparison.
  if ((raw.ptr & 1) == 0)
    return -1;  // not virtual
  // With 8-byte pointers, slot 3 starts at byte 24 and is held as 25, and (25 - 1) / 8 gives 3.
  return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

struct SlotCase {
  const char* method;
  long slot;
  // Written by hand in the table and never derived from the headers; otherwise a moved method
  // would move its own expectation along with it.
  long expected;
};

// Builds the failure text and takes the address from the same two names, so they cannot drift
// apart. The method must not be overloaded, because slotOf could not deduce its type from an
// ambiguous address.
#define SLOT(Interface, method, expected)                         \
  SlotCase {                                                      \
#Interface "::" #method, slotOf(&Interface::method), expected \
  }

// Slots count from 0 and continue through single inheritance. FUnknown takes 0 to 2, so an
// interface directly on top of it starts at 3, and one on top of IPluginBase starts at 5.
// Inserting, removing or reordering a virtual method shifts every slot behind it, also in derived
// interfaces. A virtual destructor would count too, as this ABI gives it two slots.
TEST(VtableSlots, MatchTheBinaryInterface) {
  const SlotCase cases[] = {
      SLOT(FUnknown, queryInterface, 0),
      SLOT(FUnknown, addRef, 1),
      SLOT(FUnknown, release, 2),
      SLOT(IPluginBase, initialize, 3),
      SLOT(IPluginBase, terminate, 4),
      SLOT(IPluginFactory, getFactoryInfo, 3),
      SLOT(IPluginFactory, countClasses, 4),
      SLOT(IPluginFactory, getClassInfo, 5),
      SLOT(IPluginFactory, createInstance, 6),
      SLOT(IPluginFactory2, getClassInfo2, 7),
      SLOT(IPluginFactory3, getClassInfoUnicode, 8),
      SLOT(IPluginFactory3, setHostContext, 9),
      SLOT(IComponent, getControllerClassId, 5),
      SLOT(IComponent, setIoMode, 6),
      SLOT(IComponent, getBusCount, 7),
      SLOT(IComponent, getBusInfo, 8),
      SLOT(IComponent, getRoutingInfo, 9),
      SLOT(IComponent, activateBus, 10),
      SLOT(IComponent, setActive, 11),
      SLOT(IComponent, setProcessorState, 12),
      SLOT(IComponent, getProcessorState, 13),
      SLOT(IAudioProcessor, setBusArrangements, 3),
      SLOT(IAudioProcessor, getBusArrangement, 4),
      SLOT(IAudioProcessor, canProcessSampleSize, 5),
      SLOT(IAudioProcessor, getLatencySamples, 6),
      SLOT(IAudioProcessor, setupProcessing, 7),
      SLOT(IAudioProcessor, setProcessing, 8),
      SLOT(IAudioProcessor, process, 9),
      SLOT(IAudioProcessor, getTailSamples, 10),
      SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),
      SLOT(IConnectionPoint, connect, 3),
      SLOT(IConnectionPoint, disconnect, 4),
      SLOT(IConnectionPoint, notify, 5),
      SLOT(IEditController, setComponentState, 5),
      SLOT(IEditController, setState, 6),
      SLOT(IEditController, getState, 7),
      SLOT(IEditController, getParameterCount, 8),
      SLOT(IEditController, getParameterInfo, 9),
      SLOT(IEditController, getParamStringByValue, 10),
      SLOT(IEditController, getParamValueByString, 11),
      SLOT(IEditController, normalizedParamToPlain, 12),
      SLOT(IEditController, plainParamToNormalized, 13),
      SLOT(IEditController, getParamNormalized, 14),
      SLOT(IEditController, setParamNormalized, 15),
      SLOT(IEditController, setComponentHandler, 16),
      SLOT(IEditController, createView, 17),
      SLOT(IEditController2, setKnobMode, 3),
      SLOT(IEditController2, openHelp, 4),
      SLOT(IEditController2, openAboutBox, 5),
      SLOT(IUnitInfo, getUnitCount, 3),
      SLOT(IUnitInfo, getUnitInfo, 4),
      SLOT(IUnitInfo, getProgramListCount, 5),
      SLOT(IUnitInfo, getProgramListInfo, 6),
      SLOT(IUnitInfo, getProgramName, 7),
      SLOT(IUnitInfo, getProgramInfo, 8),
      SLOT(IUnitInfo, hasProgramPitchNames, 9),
      SLOT(IUnitInfo, getProgramPitchName, 10),
      SLOT(IUnitInfo, getSelectedUnit, 11),
      SLOT(IUnitInfo, selectUnit, 12),
      SLOT(IUnitInfo, getUnitByBus, 13),
      SLOT(IUnitInfo, setUnitProgramData, 14),
      SLOT(IHostApplication, getName, 3),
      SLOT(IHostApplication, createInstance, 4),
      SLOT(IComponentHandler, beginEdit, 3),
      SLOT(IComponentHandler, performEdit, 4),
      SLOT(IComponentHandler, endEdit, 5),
      SLOT(IComponentHandler, restartComponent, 6),
      SLOT(IComponentHandler2, setDirty, 3),
      SLOT(IComponentHandler2, requestOpenEditor, 4),
      SLOT(IComponentHandler2, startGroupEdit, 5),
      SLOT(IComponentHandler2, finishGroupEdit, 6),
      SLOT(IComponentHandler3, createContextMenu, 3),
      SLOT(IContextMenu, getItemCount, 3),
      SLOT(IContextMenu, getItem, 4),
      SLOT(IContextMenu, addItem, 5),
      SLOT(IContextMenu, removeItem, 6),
      SLOT(IContextMenu, popup, 7),
      SLOT(IContextMenuTarget, executeMenuItem, 3),
      SLOT(IPlugInterfaceSupport, isPlugInterfaceSupported, 3),
      SLOT(IMessage, getMessageID, 3),
      SLOT(IMessage, setMessageID, 4),
      SLOT(IMessage, getAttributes, 5),
      SLOT(IAttributeList, setInt, 3),
      SLOT(IAttributeList, getInt, 4),
      SLOT(IAttributeList, setFloat, 5),
      SLOT(IAttributeList, getFloat, 6),
      SLOT(IAttributeList, setString, 7),
      SLOT(IAttributeList, getString, 8),
      SLOT(IAttributeList, setBinary, 9),
      SLOT(IAttributeList, getBinary, 10),
      SLOT(IParameterChanges, getParameterCount, 3),
      SLOT(IParameterChanges, getParameterData, 4),
      SLOT(IParameterChanges, addParameterData, 5),
      SLOT(IParamValueQueue, getParameterId, 3),
      SLOT(IParamValueQueue, getPointCount, 4),
      SLOT(IParamValueQueue, getPoint, 5),
      SLOT(IParamValueQueue, addPoint, 6),
      SLOT(IEventList, getEventCount, 3),
      SLOT(IEventList, getEvent, 4),
      SLOT(IEventList, addEvent, 5),
      SLOT(IBStream, read, 3),
      SLOT(IBStream, write, 4),
      SLOT(IBStream, seek, 5),
      SLOT(IBStream, tell, 6),
      SLOT(ISizeableStream, getStreamSize, 3),
      SLOT(ISizeableStream, setStreamSize, 4),
      SLOT(IPlugView, isPlatformTypeSupported, 3),
      SLOT(IPlugView, attached, 4),
      SLOT(IPlugView, removed, 5),
      SLOT(IPlugView, onWheel, 6),
      SLOT(IPlugView, onKeyDown, 7),
      SLOT(IPlugView, onKeyUp, 8),
      SLOT(IPlugView, getSize, 9),
      SLOT(IPlugView, onSize, 10),
      SLOT(IPlugView, onFocus, 11),
      SLOT(IPlugView, setFrame, 12),
      SLOT(IPlugView, canResize, 13),
      SLOT(IPlugView, checkSizeConstraint, 14),
      SLOT(IPlugFrame, resizeView, 3),
      SLOT(IRunLoop, registerEventHandler, 3),
      SLOT(IRunLoop, unregisterEventHandler, 4),
      SLOT(IRunLoop, registerTimer, 5),
      SLOT(IRunLoop, unregisterTimer, 6),
      SLOT(IEventHandler, onFDIsSet, 3),
      SLOT(ITimerHandler, onTimer, 3),
  };
  // EXPECT instead of ASSERT lets one run list every moved method by name.
  for (const SlotCase& c : cases)
    EXPECT_EQ(c.slot, c.expected) << c.method;
}

}  // namespace
}  // namespace vst
