// The host-side objects a module test drives a plug-in with.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/vst3sdk/IPtr.h"
#include "platform/vst3sdk/StringConvert.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/EventList.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/ParameterChanges.h"

namespace vst::host {
namespace {

// Walks one stream to its end. After writing 5 bytes and seeking to 2, a request for 10 yields the
// remaining 3. kResultFalse then means that bytes were wanted but none were left, which is why a
// request for 0 bytes at the same place still succeeds.
TEST(MemoryStream, ReadsWhatIsThereAndReportsTheCount) {
  auto stream = IPtr<MemoryStream>::adopt(new MemoryStream);
  IBStream* s = stream.get();
  char data[] = "abcde";
  int32 n = -1;
  ASSERT_EQ(s->write(data, 5, &n), kResultOk);
  EXPECT_EQ(n, 5);
  int64 pos = -1;
  ASSERT_EQ(s->seek(2, IBStream::kIBSeekSet, &pos), kResultOk);
  EXPECT_EQ(pos, 2);

  // Zero filled, so the three bytes read end as a C string.
  char out[16] = {};
  ASSERT_EQ(s->read(out, 10, &n), kResultOk);  // near the end: fewer bytes
  EXPECT_EQ(n, 3);
  EXPECT_STREQ(out, "cde");
  EXPECT_EQ(s->read(out, 4, &n), kResultFalse);  // at the end: none
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s->read(out, 0, &n), kResultOk);
  EXPECT_EQ(s->read(out, 1, nullptr), kResultFalse);
  EXPECT_EQ(s->read(out, -1, &n), kInvalidArgument);
  EXPECT_EQ(s->read(nullptr, 1, &n), kInvalidArgument);
  EXPECT_EQ(s->write(nullptr, 1, &n), kInvalidArgument);
  EXPECT_EQ(n, 0);
}

TEST(MemoryStream, SeeksAndGrowsWithZeros) {
  MemoryStream stream(std::vector<uint8>{1, 2, 3});
  IBStream* s = &stream;
  int64 pos = 0;
  // The rows share one stream, so each starts where the last left off and their order matters.
  // From position 2 an offset of -3 would land at -1 and is refused, and INT64_MAX from the end
  // would overflow; after a refusal the position is unchanged. The last row goes 2 past the end of
  // 3 bytes, to 5.
  const struct {
    int64 offset;
    int32 mode;
    tresult result;
    int64 position;
  } rows[] = {
      {1, IBStream::kIBSeekSet, kResultOk, 1},
      {1, IBStream::kIBSeekCur, kResultOk, 2},
      {-1, IBStream::kIBSeekEnd, kResultOk, 2},
      {-3, IBStream::kIBSeekCur, kInvalidArgument, 2},
      {0, 7, kInvalidArgument, 2},
      {INT64_MAX, IBStream::kIBSeekEnd, kInvalidArgument, 2},
      {2, IBStream::kIBSeekEnd, kResultOk, 5},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(s->seek(r.offset, r.mode, nullptr), r.result) << r.offset << " mode " << r.mode;
    ASSERT_EQ(s->tell(&pos), kResultOk);
    EXPECT_EQ(pos, r.position) << r.offset << " mode " << r.mode;
  }
  uint8 nine = 9;
  // Writing at 5 in a 3-byte stream fills bytes 3 and 4 with zeros before storing the 9, so the
  // size becomes 6. Seeking alone did not grow it.
  ASSERT_EQ(s->write(&nine, 1, nullptr), kResultOk);
  EXPECT_EQ(stream.bytes(), (std::vector<uint8>{1, 2, 3, 0, 0, 9}));
  EXPECT_EQ(s->tell(nullptr), kInvalidArgument);

  void* obj = nullptr;
  ASSERT_EQ(s->queryInterface(ISizeableStream::iid, &obj), kResultOk);
  auto* sizeable = static_cast<ISizeableStream*>(obj);
  int64 size = 0;
  ASSERT_EQ(sizeable->getStreamSize(size), kResultOk);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(sizeable->setStreamSize(-1), kInvalidArgument);
  sizeable->release();
  // The stream lives on the stack, so the queried interface's reference must be balanced and the
  // initial one is never released.
  EXPECT_EQ(stream.getRefCount(), 1u);
}

// The capacity is fixed by the constructor: here two queues of three points. A new ID takes the
// next free queue, a known one returns its existing queue, and a third distinct ID gets null with
// index -1.
TEST(ParameterChanges, OneQueuePerIdUpToCapacity) {
  auto changes = IPtr<ParameterChanges>::adopt(new ParameterChanges(2, 3));
  IParameterChanges* c = changes.get();
  int32 index = -1;
  IParamValueQueue* delay = c->addParameterData(0, index);
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(c->addParameterData(0, index), delay);  // the same ID reuses its queue
  EXPECT_EQ(index, 0);
  ASSERT_NE(c->addParameterData(0x62706173, index), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(c->addParameterData(7, index), nullptr);  // full
  EXPECT_EQ(index, -1);
  EXPECT_EQ(c->getParameterCount(), 2);
  EXPECT_EQ(c->getParameterData(1)->getParameterId(), 0x62706173u);
  EXPECT_EQ(c->getParameterData(2), nullptr);
  EXPECT_EQ(c->getParameterData(-1), nullptr);

  changes->clear();
  EXPECT_EQ(c->getParameterCount(), 0);
  // ID 7 was refused while both queues were taken; clear frees them, so it now gets queue 0. Its
  // single point shows that nothing from earlier use remains.
  EXPECT_TRUE(changes->addChange(7, 0, 0.5));
  EXPECT_EQ(c->getParameterData(0)->getParameterId(), 7u);
  EXPECT_EQ(c->getParameterData(0)->getPointCount(), 1);  // emptied by clear
}

// Three slots are filled out of order. Offset 10 comes first, 2 goes in before it at index 0, and
// the second 10 overwrites the value at index 1 without using a slot. Offset 5 then lands between
// them and takes the last slot, so 7 is refused with index -1.
TEST(ParamValueQueue, KeepsPointsOrderedReplacesSameOffsetAndStopsWhenFull) {
  ParamValueQueue queue(3);
  queue.reset(5);
  int32 index = -1;
  EXPECT_EQ(queue.addPoint(10, 0.1, index), kResultOk);
  EXPECT_EQ(queue.addPoint(2, 0.2, index), kResultOk);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(queue.addPoint(10, 0.3, index), kResultOk);  // replaces
  EXPECT_EQ(index, 1);
  EXPECT_EQ(queue.addPoint(5, 0.4, index), kResultOk);
  EXPECT_EQ(queue.addPoint(7, 0.5, index), kResultFalse);
  EXPECT_EQ(index, -1);
  // A negative offset is reported as a bad argument even though the queue is also full.
  EXPECT_EQ(queue.addPoint(-1, 0.5, index), kInvalidArgument);

  const struct {
    int32 offset;
    double value;
  } expected[] = {{2, 0.2}, {5, 0.4}, {10, 0.3}};
  ASSERT_EQ(queue.getPointCount(), 3);
  for (int32 i = 0; i < 3; ++i) {
    int32 offset = -1;
    ParamValue value = -1;
    ASSERT_EQ(queue.getPoint(i, offset, value), kResultOk);
    EXPECT_EQ(offset, expected[i].offset) << i;
    EXPECT_EQ(value, expected[i].value) << i;
  }
  int32 offset = 0;
  ParamValue value = 0;
  EXPECT_EQ(queue.getPoint(3, offset, value), kInvalidArgument);
}

// A queue has no lifetime of its own: its addRef, release and queryInterface all act on the
// ParameterChanges object. The owner's count runs 1, 2, 3 and back to 1, so a plug-in that holds a
// queue keeps the whole set alive.
TEST(ParamValueQueue, SharesItsOwnersReferenceCount) {
  auto changes = IPtr<ParameterChanges>::adopt(new ParameterChanges(1, 1));
  int32 index = 0;
  IParamValueQueue* queue = changes->addParameterData(1, index);
  queue->addRef();
  EXPECT_EQ(changes->getRefCount(), 2u);
  void* obj = nullptr;
  ASSERT_EQ(queue->queryInterface(FUnknown::iid, &obj), kResultOk);
  // The query returns the queue's own FUnknown and not the owner's, although the owner does the
  // counting.
  EXPECT_EQ(obj, static_cast<FUnknown*>(queue));
  EXPECT_EQ(changes->getRefCount(), 3u);
  queue->release();
  queue->release();
  EXPECT_EQ(changes->getRefCount(), 1u);
}

// Records the tag of each executed item, and its reference count shows whether a menu still holds
// it. Queries go straight to FObject.
class Target : public FObject, public IContextMenuTarget {
public:
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override {
    return FObject::queryInterface(queriedIid, obj);
  }
  VST_REFCOUNT_METHODS(FObject)
  tresult PLUGIN_API executeMenuItem(int32 tag) override {
    executed.push_back(tag);
    return kResultOk;
  }
  std::vector<int32> executed;
};

TEST(ComponentHandler, OffersContextMenusOnlyWhenAsked) {
  auto plain = IPtr<ComponentHandler>::adopt(new ComponentHandler);
  auto withMenus = IPtr<ComponentHandler>::adopt(new ComponentHandler(true));
  // A handler built without the flag must refuse IComponentHandler3, so that a plug-in can be
  // tested against a host with no context menus.
  EXPECT_FALSE(queryPtr<IComponentHandler3>(plain->asUnknown()));
  EXPECT_TRUE(queryPtr<IComponentHandler>(plain->asUnknown()));
  auto handler3 = queryPtr<IComponentHandler3>(withMenus->asUnknown());
  ASSERT_TRUE(handler3);

  const ParamID id = 2;
  // Only the address matters: it is passed as the view and compared with the recorded call below.
  int viewStandIn = 0;
  IContextMenu* menu = handler3->createContextMenu(reinterpret_cast<IPlugView*>(&viewStandIn), &id);
  ASSERT_NE(menu, nullptr);
  auto target = IPtr<Target>::adopt(new Target);
  IContextMenu::Item item{};
  copyAsciiToString128(item.name, "Automate");
  item.tag = 42;
  EXPECT_EQ(menu->addItem(item, target.get()), kResultOk);
  EXPECT_EQ(menu->popup(120, 30), kResultOk);
  EXPECT_EQ(menu->getItemCount(), 1);
  menu->release();  // the plug-in's reference; the handler keeps the menu for inspection

  const auto calls = withMenus->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, HandlerCall::CreateContextMenu);
  EXPECT_TRUE(calls[0].hasParamId);
  EXPECT_EQ(calls[0].id, 2u);
  EXPECT_EQ(calls[0].view, reinterpret_cast<IPlugView*>(&viewStandIn));
  // Fetched after the plug-in's release, so a valid menu here proves that the handler holds its
  // own reference.
  IPtr<ContextMenu> last = withMenus->lastMenu();
  ASSERT_TRUE(last);
  ASSERT_EQ(last->popups().size(), 1u);
  EXPECT_EQ(last->popups()[0].x, 120);
  EXPECT_EQ(last->popups()[0].y, 30);
  // choose plays the user's part: picking item 0 calls the target with that item's tag, 42. Index
  // 1 is outside the one-item menu and is refused.
  EXPECT_EQ(last->choose(0), kResultOk);
  EXPECT_EQ(target->executed, std::vector<int32>{42});
  EXPECT_EQ(last->choose(1), kInvalidArgument);
  EXPECT_EQ(last->removeItem(item, target.get()), kResultOk);
  // The first removal took the only matching item, so there is nothing left to remove. It also
  // dropped the menu's reference to the target, leaving the test's own.
  EXPECT_EQ(last->removeItem(item, target.get()), kResultFalse);
  EXPECT_EQ(target->getRefCount(), 1u);
}

// A String128 has room for 127 characters and a terminator, so the name of 200 is cut to 127.
TEST(HostApplication, NamesItselfWithinString128) {
  auto app = IPtr<HostApplication>::adopt(new HostApplication(std::u16string(200, u'h')));
  auto host = queryPtr<IHostApplication>(app->asUnknown());
  ASSERT_TRUE(host);
  String128 name;
  ASSERT_EQ(host->getName(name), kResultOk);
  EXPECT_EQ(utf16Length(name, 128), 127);
  EXPECT_EQ(host->getName(nullptr), kInvalidArgument);
  // Starts non-null to show that the refused createInstance writes null itself.
  void* obj = reinterpret_cast<void*>(0x1);
  TUID cid = {}, iid = {};
  EXPECT_EQ(host->createInstance(cid, iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

// Reading index 0 of the empty list fails, and so does adding; the tests demand only a result
// other than kResultOk, not a particular code.
TEST(EventList, IsEmptyAndTakesNothing) {
  EventList list;
  Event e{};
  EXPECT_EQ(list.getEventCount(), 0);
  EXPECT_NE(list.getEvent(0, e), kResultOk);
  EXPECT_NE(list.addEvent(e), kResultOk);
}

}  // namespace
}  // namespace vst::host
