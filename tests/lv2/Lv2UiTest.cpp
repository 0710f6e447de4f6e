// The LV2 module's X11 user interface in a host window of our own on a private Xvfb screen,
// driven as an LV2 host drives it: instantiated in ui:parent, its loop turned by idle calls, the
// host's values sent as port events, a drag with the pointer through the X server. Its pixels
// must equal the effect's headless snapshot of the same values, and its edits must reach the
// host through the write function, bracketed by touch.
#include "tests/lv2/Lv2Host.h"
#include "tests/x11/PrivateDisplay.h"
#include "tests/x11/X11HostWindow.h"
#include "tools/render/DirectEngine.h"
#include "tools/render/EditorPicture.h"

#include <lv2/ui/ui.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace lv2test {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 100;
constexpr uint32_t kFirstControl = 2;  // the mono plug-in: in, out, then the four controls

struct HostSide {
  struct Write {
    uint32_t port;
    float value;
  };
  std::vector<Write> writes;
  std::vector<std::pair<uint32_t, bool>> touches;
  int width = 0;
  int height = 0;
};

class Lv2Ui : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = const LV2UI_Descriptor* (*)(uint32_t);
    const auto entry = reinterpret_cast<Entry>(dlsym(library.get(), "lv2ui_descriptor"));
    ASSERT_NE(entry, nullptr);
    descriptor = entry(0);
    ASSERT_NE(descriptor, nullptr);
    window = std::make_unique<vst::host::X11HostWindow>(400, 200);
    parentFeature.data = window->Handle();
  }
  void TearDown() override {
    if (ui)
      descriptor->cleanup(ui);
  }

  LV2UI_Handle Instantiate(bool withParent = true) {
    std::vector<const LV2_Feature*> list = {&mapFeature, &resizeFeature, &touchFeature};
    if (withParent)
      list.push_back(&parentFeature);
    list.push_back(nullptr);
    return descriptor->instantiate(descriptor, "urn:velmora:mono", "", Write, &host, &widget,
                                   list.data());
  }
  static void Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                    const void* buffer) {
    ASSERT_EQ(size, sizeof(float));
    ASSERT_EQ(format, 0u);
    static_cast<HostSide*>(controller)
        ->writes.push_back({port, *static_cast<const float*>(buffer)});
  }
  void PortEvent(uint32_t port, float value) {
    descriptor->port_event(ui, port, sizeof value, 0, &value);
  }
  // Idle calls at the host's rhythm for `time`.
  void Idle(std::chrono::milliseconds time = std::chrono::milliseconds(200)) {
    const auto idle =
        static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      window->Sync();
      ASSERT_EQ(idle->idle(ui), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::vector<uint32_t> OnScreen() const {
    return window->Pixels(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(widget)), 0, 0, kWidth,
                          kHeight);
  }
  // The effect's own headless picture at these plain values.
  static std::vector<uint32_t> Snapshot(const float (&values)[4]) {
    VelmoraRender::DirectEngine effect;
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(effect.SetParameter(i, values[i]));
    VelmoraRender::EditorPicture picture;
    EXPECT_TRUE(effect.PaintEditor(picture, 100));  // at scale 1, as the UI opens
    for (uint32_t& p : picture.pixels)
      p &= 0xFFFFFF;
    return picture.pixels;
  }
  static long Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size())
      return -1;
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i)
      n += a[i] != b[i];
    return n;
  }

  PrivateDisplay display;
  std::unique_ptr<void, int (*)(void*)> library{
      dlopen(VELMORA_LV2_BUNDLE "/Velmora.so", RTLD_NOW | RTLD_LOCAL), dlclose};
  const LV2UI_Descriptor* descriptor = nullptr;
  std::unique_ptr<vst::host::X11HostWindow> window;
  HostSide host;
  UridMap urids;
  LV2UI_Resize resize{&host, [](LV2UI_Feature_Handle h, int width, int height) {
                        static_cast<HostSide*>(h)->width = width;
                        static_cast<HostSide*>(h)->height = height;
                        return 0;
                      }};
  LV2UI_Touch touch{&host, [](LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
                      static_cast<HostSide*>(h)->touches.emplace_back(port, grabbed);
                    }};
  LV2_Feature mapFeature{LV2_URID__map, urids.MapFeature()};
  LV2_Feature resizeFeature{LV2_UI__resize, &resize};
  LV2_Feature touchFeature{LV2_UI__touch, &touch};
  LV2_Feature parentFeature{LV2_UI__parent, nullptr};
  LV2UI_Widget widget = nullptr;
  LV2UI_Handle ui = nullptr;
};

TEST_F(Lv2Ui, ShowsTheHostsValuesAsTheSnapshotAndSendsEditsThroughTheWriteFunction) {
  ui = Instantiate();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(host.width, kWidth);
  EXPECT_EQ(host.height, kHeight);
  float values[4] = {1.0f, 100.0f, 50.0f, 0.0f};
  for (uint32_t i = 0; i < 4; ++i)
    PortEvent(kFirstControl + i, values[i]);
  Idle();
  EXPECT_EQ(Differing(OnScreen(), Snapshot(values)), 0) << "the defaults";

  // The host moves two controls; the audio ports and other formats are not the editor's.
  values[0] = 250.0f;
  values[3] = -45.0f;
  PortEvent(kFirstControl + 0, values[0]);
  PortEvent(kFirstControl + 3, values[3]);
  PortEvent(0, 5.0f);
  PortEvent(6, 0.0f);
  const float wide[2] = {1.0f, 2.0f};
  descriptor->port_event(ui, kFirstControl + 1, sizeof wide, 0, wide);
  descriptor->port_event(ui, kFirstControl + 1, sizeof(float), 1, wide);
  Idle();
  EXPECT_EQ(Differing(OnScreen(), Snapshot(values)), 0) << "after the host's changes";
  EXPECT_TRUE(host.writes.empty()) << "the host's own changes are not written back";

  // "Feedforward" dragged down with the pointer: its values go to port 4, between touches.
  window->MovePointer(184, 47);
  window->Button(1, true);
  Idle(std::chrono::milliseconds(50));
  for (int step = 1; step <= 3; ++step) {
    window->MovePointer(184, 47 + 10 * step);
    Idle(std::chrono::milliseconds(50));
  }
  window->Button(1, false);
  Idle();
  ASSERT_FALSE(host.writes.empty());
  for (const HostSide::Write& w : host.writes)
    EXPECT_EQ(w.port, kFirstControl + 2);
  EXPECT_LT(host.writes.back().value, 50.0f);
  const std::vector<std::pair<uint32_t, bool>> touched = {{kFirstControl + 2, true},
                                                          {kFirstControl + 2, false}};
  EXPECT_EQ(host.touches, touched);
  values[2] = host.writes.back().value;
  EXPECT_EQ(Differing(OnScreen(), Snapshot(values)), 0) << "after the drag";
  // The host echoes the value it was given: nothing moves.
  PortEvent(kFirstControl + 2, values[2]);
  Idle();
  EXPECT_EQ(Differing(OnScreen(), Snapshot(values)), 0) << "after the echo";
}

TEST_F(Lv2Ui, NoParentNoUserInterface) {
  EXPECT_EQ(Instantiate(false), nullptr);
}

}  // namespace
}  // namespace lv2test
