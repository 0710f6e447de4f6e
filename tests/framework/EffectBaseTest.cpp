/*
 * Drives the plug-in base from outside and checks its tables, host naming, editor ownership and
 * locking. TestEffect appends its two hook calls, perform and changed, to a log, so a test
 * compares call sequences and not just final values. FakeEditor does the same into a vector that
 * belongs to the test, and can raise a flag when it is destroyed. Where other hooks are needed, a
 * test derives a local struct from TestEffect or IEffectBase.
 */
#include "tests/framework/TestEffect.h"

#include "framework/HostCode.h"
#include "framework/IEffectLock.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>

namespace {

TEST(EffectBase, FreshBase) {
  TestEffect e;
  EXPECT_EQ(e.GetHostCode(), -1);
  EXPECT_EQ(e.GetHostVersion(), 0);
  EXPECT_EQ(e.GetSampleRate(), 44100.0);
  EXPECT_EQ(e.GetCurrentPreset(), 0);
  EXPECT_EQ(e.GetMaxBlockSize(), 0);
  EXPECT_EQ(e.GetLatencySamples(), 0);
  EXPECT_EQ(e.GetTailSamples(), 0);
  EXPECT_FALSE(e.IsBypassed());
  ASSERT_EQ(e.ParameterCount(), 4);
  // The slots exist before anything is defined in them, so GetParameter gives an object of
  // KindNone here, not null.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(e.GetParameter(i)->GetKind(), KindNone);
  ASSERT_EQ(e.PresetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(e.IsPresetDefined(i));
    EXPECT_STREQ(e.GetPresetName(i), "empty");
    EXPECT_EQ(e.GetPreset(i)->Data().Size(), 0);
  }
  EXPECT_EQ(e.GetEditor(), nullptr);
}

TEST(EffectBase, IndexesOutsideTheTablesGiveNothing) {
  TestEffect e;
  // -1 and 4 are the nearest misses on either side of the four slots; the int limits would expose
  // a range check that relies on wrapping arithmetic.
  for (int index : {-1, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_EQ(e.GetParameter(index), nullptr) << index;
    EXPECT_EQ(e.GetPreset(index), nullptr) << index;
    EXPECT_STREQ(e.GetPresetName(index), "") << index;
    EXPECT_FALSE(e.IsPresetDefined(index)) << index;
    // A bad index has to stop the edit before both hooks, which the empty log at the end proves.
    e.SetParameterFromEditor(index, 0.5);
  }
  EXPECT_TRUE(e.log.empty());
}

TEST(EffectBase, NamesAreCutToTheirFields) {
  const std::string longName(200, 'n');
  struct Named : IEffectBase {
    explicit Named(const char* n)
        : IEffectBase(0, "1-1", 0, n, n, n, 0, 0, 0, 0, false, false, 1) {}
  } e(longName.c_str());
  EXPECT_EQ(std::string(e.GetEffectName()), std::string(127, 'n'));
  EXPECT_EQ(std::string(e.GetProductName()), std::string(127, 'n'));
  EXPECT_EQ(std::string(e.GetVendorName()), std::string(127, 'n'));
}

// The lowered name is searched for known words in a fixed order. A word may match inside another,
// as live does in Olive, so reordering the search can change the result for names that contain two
// of them.
TEST(EffectBase, IdentifyHost) {
  struct Row {
    const char* name;
    int code;
  } rows[] = {
      {"Cubase Pro 12", HostCubase},
      {"CUBASE", HostCubase},
      {"cubase", HostCubase},
      {"Nuendo with cubase engine", HostCubase},  // cubase is tested first
      {"REAPER", HostReaper},
      {"Ableton Live 11", HostLive},
      {"Reaper Live", HostReaper},  // an earlier substring wins over "live"
      {"Studio One (PreSonus)", HostPresonus},
      {"Ardour", HostArdour},
      {"VST3PluginTestHost", HostVst3PluginTestHost},
      {"Pro Tools", HostUnknown},  // "protools" has no space
      {"protools", HostProTools},
      {"Bitwig Studio", HostUnknown},
      {"", HostUnknown},
      {nullptr, HostUnknown},
      {"Olive", HostLive},
      {"\xC4\xD6 standalone", HostStandalone},  // bytes above 127 are lowered safely
  };
  for (const Row& r : rows)
    EXPECT_EQ(IEffectBase::IdentifyHost(r.name), r.code) << (r.name ? r.name : "null");
  const std::string longName =
      std::string(300, 'x') + "reaper";  // beyond the 255 characters looked at
  EXPECT_EQ(IEffectBase::IdentifyHost(longName.c_str()), HostUnknown);
}

// Parameter 3 holds 0 at position 0.5 and 45 at 0.75, as a linear range of -90 to 90 gives: -90 +
// 180 * 0.75. When changed is logged, the new value can already be read.
TEST(EffectBase, SetParameterFromEditorReportsBeforeNotifyingUnderTheLock) {
  TestEffect e;
  e.DefineDelayParameters();
  e.SetParameterFromEditor(3, 0.75);
  e.SetParameterFromEditor(1, 1.5);  // stored value limited, reported value as given
  const std::vector<Call> expected = {
      {"perform", 3, 0.75}, {"changed", 3, 45.0}, {"perform", 1, 1.5}, {"changed", 1, 100.0}};
  EXPECT_EQ(e.log, expected);

  e.log.clear();
  // A position that is not finite is dropped before either hook, and the 45 from the first edit
  // stays.
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    e.SetParameterFromEditor(3, bad);
  }
  EXPECT_TRUE(e.log.empty());
  EXPECT_EQ(e.GetParameter(3)->GetValue(), 45.0);
}

TEST(EffectBase, SetParameterFromEditorNotifiesUnderTheLockAndReportsWithout) {
  struct Probe : TestEffect {
    bool lockedDuringPerform = false, lockedDuringChange = false;
    // The lock is recursive, so TryLock on the thread that holds it would succeed and show
    // nothing; a second thread has to ask.
    bool HeldElsewhere() {  // asks another thread whether it could take the lock
      bool free = false;
      std::thread([&] {
        if (TryLock()) {
          Unlock();
          free = true;
        }
      }).join();
      return !free;
    }
    void PerformParameterEdit(int, double) override { lockedDuringPerform = HeldElsewhere(); }
    void ParameterChanged(int) override { lockedDuringChange = HeldElsewhere(); }
  } e;
  e.SetParameterFromEditor(0, 0.5);
  EXPECT_FALSE(e.lockedDuringPerform);  // the host's call may take long: no block waits for it
  EXPECT_TRUE(e.lockedDuringChange);
  EXPECT_FALSE(e.HeldElsewhere());  // released afterwards
}

TEST(EffectBase, AttachEditorPushesNormalizedValuesThenPreparesDrawing) {
  TestEffect e;
  e.DefineDelayParameters();
  std::vector<Call> editorLog;
  bool destroyed = false;
  // AttachEditor takes ownership, so the test keeps the pointer for comparison and must not delete
  // it.
  auto* editor = new FakeEditor(&editorLog, &destroyed);
  e.AttachEditor(editor);
  ASSERT_EQ(e.GetEditor(), editor);
  ASSERT_EQ(editorLog.size(), 5u);
  EXPECT_EQ(editorLog[0].what, "update-normalized");
  EXPECT_EQ(editorLog[0].index, 0);
  // The value 1.0 on a squared curve over 0.1 to 1000 sits at sqrt(0.9 / 999.9), about 0.0300015.
  EXPECT_NEAR(editorLog[0].value, 0.0300015, 1e-7);
  EXPECT_EQ(editorLog[1], (Call{"update-normalized", 1, 1.0}));
  EXPECT_EQ(editorLog[2], (Call{"update-normalized", 2, 0.75}));
  EXPECT_EQ(editorLog[3], (Call{"update-normalized", 3, 0.5}));
  EXPECT_EQ(editorLog[4].what, "prepare-drawing");

  e.AttachEditor(nullptr);  // ignored
  EXPECT_EQ(e.GetEditor(), editor);
  // Destroying the old editor without comparing it with the new one would leave the base with a
  // dangling pointer here.
  e.AttachEditor(editor);  // the same editor again is not destroyed
  EXPECT_FALSE(destroyed);

  std::vector<Call> secondLog;
  e.AttachEditor(new FakeEditor(&secondLog));
  EXPECT_TRUE(destroyed);  // replaced: the old one is destroyed
}

TEST(EffectBase, EditorIsDestroyedWithTheBase) {
  std::vector<Call> editorLog;
  // Declared outside the block, because the editor writes to the flag while the effect is being
  // destroyed.
  bool destroyed = false;
  {
    TestEffect e;
    e.AttachEditor(new FakeEditor(&editorLog, &destroyed));
  }
  EXPECT_TRUE(destroyed);
}

TEST(EffectBase, RefreshEditorControlsPushesPlainValues) {
  TestEffect e;
  e.DefineDelayParameters();
  e.RefreshEditorControls();  // no editor: nothing happens
  std::vector<Call> editorLog;
  e.AttachEditor(new FakeEditor(&editorLog));
  editorLog.clear();
  e.RefreshEditorControls();
  const std::vector<Call> expected = {{"update-plain", 0, 1.0},
                                      {"update-plain", 1, 100.0},
                                      {"update-plain", 2, 50.0},
                                      {"update-plain", 3, 0.0}};
  EXPECT_EQ(editorLog, expected);
}

TEST(EffectBase, BusLabelsReplaceOrAppend) {
  TestEffect e;
  // An index past the end appends at the next free place and leaves no gap: 5 on an empty list
  // becomes label 0.
  e.SetOutputBusLabel(5, "Output");
  ASSERT_EQ(e.OutputBusLabelCount(), 1);
  EXPECT_STREQ(e.GetOutputBusLabel(0), "Output");
  e.SetOutputBusLabel(0, "Other");
  e.SetOutputBusLabel(-1, "ignored");
  ASSERT_EQ(e.OutputBusLabelCount(), 1);
  EXPECT_STREQ(e.GetOutputBusLabel(0), "Other");
  e.SetOutputBusLabel(1, "Second");
  EXPECT_STREQ(e.GetOutputBusLabel(1), "Second");
  EXPECT_EQ(e.GetOutputBusLabel(2), nullptr);
  EXPECT_EQ(e.GetOutputBusLabel(-1), nullptr);

  e.SetInputBusLabel(0, "Main Input");
  EXPECT_STREQ(e.GetInputBusLabel(0), "Main Input");
  EXPECT_EQ(e.InputBusLabelCount(), 1);
}

TEST(EffectBase, ParameterGroupsAreDistinctAndNonEmpty) {
  TestEffect e;
  EXPECT_EQ(e.FindOrAddParameterGroup(""), -1);
  EXPECT_EQ(e.FindOrAddParameterGroup(nullptr), -1);
  // A new name gets the next index and a known one its old index back, so the second Filter adds
  // nothing.
  EXPECT_EQ(e.FindOrAddParameterGroup("Filter"), 0);
  EXPECT_EQ(e.FindOrAddParameterGroup("Delay"), 1);
  EXPECT_EQ(e.FindOrAddParameterGroup("Filter"), 0);
  EXPECT_EQ(e.ParameterGroupCount(), 2);
  EXPECT_STREQ(e.GetParameterGroup(1), "Delay");
  EXPECT_EQ(e.GetParameterGroup(2), nullptr);
}

// Both guards sit on one thread, so a lock that is not recursive would hang at the second. The
// hook calls carry no expectation: they pass by returning.
TEST(EffectBase, DefaultHooksTakeTheRecursiveLock) {
  struct Plain : IEffectBase {
    Plain() : IEffectBase(1, "1-1", 0, "p", "", "v", 0, 0, 0, 0, false, false, 1) {}
  } e;
  IEffectLock outer(e);
  IEffectLock inner(e);  // re-entrant
  e.PrepareToProcess();
  e.ParameterChanged(0);
  e.ParameterChanged(99);
  EXPECT_EQ(e.GetHostCode(), -1);
  e.SetHostCode(HostArdour);
  EXPECT_EQ(e.GetHostCode(), HostArdour);
}

}  // namespace
