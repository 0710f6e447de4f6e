// The X11 editor at other scales, on the private Xvfb screen: the host's content scale makes the
// window that many times the size, showing the headless editor at that scale; drags count logical
// pixels; onSize repaints the whole new size; the resize grip shows under the pointer and asks
// the frame for the dragged size.
#include "effect/VelmoraEditor.h"
#include "graphics/IGraphicsHeadless.h"
#include "platform/vst3sdk/IPlugViewContentScaleSupport.h"
#include "tests/x11/ProbedVelmora.h"
#include "tests/x11/X11HostWindow.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/PlugFrame.h"
#include "tools/vst3host/RunLoop.h"
#include "vst3/IEffectVST3View.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace vst;
using namespace std::chrono_literals;

namespace {

constexpr ParamID kBlend = 1;

class X11ScaledEditor : public ::testing::Test {
protected:
  void SetUp() override {
    // Within the private screen's 640 x 480, which the pointer and the pixels read keep to.
    window = std::make_unique<host::X11HostWindow>(620, 300);
    effect = new ProbedVelmora;
    ASSERT_EQ(effect->initialize(hostApp->asUnknown()), kResultOk);
    effect->setComponentHandler(handler.get());
    view = IPtr<IPlugView>::adopt(effect->createView("editor"));
    ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
    ASSERT_EQ(view->attached(window->Handle(), "X11EmbedWindowID"), kResultOk);
    editor = dynamic_cast<ProbedX11Editor*>(dynamic_cast<IEffectVST3View*>(view.get())->Editor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(loop->RunUntil([&] { return editor->WindowPresentCount() > 0; }, 2s));
  }
  void TearDown() override {
    if (view)
      view->removed();
    view.reset();
    effect->setComponentHandler(nullptr);
    effect->terminate();
    effect->release();
  }
  uint32_t EditorWindow() const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(editor->EditorWindowHandle()));
  }
  void Settle() {
    window->Sync();
    loop->Run(150ms);
  }
  void SetContentScale(float factor) {
    void* obj = nullptr;
    ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid, &obj), kResultOk);
    EXPECT_EQ(static_cast<IPlugViewContentScaleSupport*>(obj)->setContentScaleFactor(factor),
              kResultTrue);
    static_cast<IPlugViewContentScaleSupport*>(obj)->release();
  }
  // The headless editor of an instance in our state, at a scale, as 0x00RRGGBB.
  std::vector<uint32_t> Snapshot(int percent) {
    auto state = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
    EXPECT_EQ(effect->getState(state.get()), kResultOk);
    state->rewind();
    Velmora reference;
    EXPECT_EQ(reference.initialize(hostApp->asUnknown()), kResultOk);
    EXPECT_EQ(reference.setState(state.get()), kResultOk);
    IGraphicsHeadless* headless = HeadlessVelmoraEditor(reference);
    EXPECT_NE(headless, nullptr);
    headless->SetScalePercent(percent);
    EXPECT_TRUE(headless->PaintAll());
    const KIT_IBitmap& screen = *headless->GetScreen();
    std::vector<uint32_t> pixels(screen.Pixels(),
                                 screen.Pixels() + screen.Width() * screen.Height());
    for (uint32_t& p : pixels)
      p &= 0xFFFFFF;
    reference.terminate();
    return pixels;
  }
  // The window is exactly width x height and shows the editor at percent, painted whole. The
  // repaint after a new scale or size comes with the editor's timer ticks, which a loaded machine
  // delays: the loop runs until the picture is complete, for five seconds at most.
  void ExpectShows(int width, int height, int percent, const char* what) {
    const std::vector<uint32_t> expected = Snapshot(percent);
    long differing = -1;
    for (int round = 0; round < 33 && differing != 0; ++round) {
      Settle();
      const std::vector<uint32_t> shown = window->Pixels(EditorWindow(), 0, 0, width, height);
      if (shown.size() != expected.size())
        continue;
      differing = 0;
      for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != expected[i];
    }
    EXPECT_TRUE(window->Pixels(EditorWindow(), 0, 0, width + 1, height).empty()) << what;
    EXPECT_EQ(expected.size(), static_cast<size_t>(width) * height) << what;
    EXPECT_EQ(differing, 0) << what << " (-1: the window never had that size)";
  }

  IPtr<host::HostApplication> hostApp =
      IPtr<host::HostApplication>::adopt(new host::HostApplication(u"X11 Test Host"));
  IPtr<host::ComponentHandler> handler =
      IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler(true));
  IPtr<host::RunLoop> loop = IPtr<host::RunLoop>::adopt(new host::RunLoop);
  IPtr<host::PlugFrame> frame = IPtr<host::PlugFrame>::adopt(new host::PlugFrame(loop));
  std::unique_ptr<host::X11HostWindow> window;
  ProbedVelmora* effect = nullptr;
  IPtr<IPlugView> view;
  ProbedX11Editor* editor = nullptr;
};

TEST_F(X11ScaledEditor, ContentScaleTwoIsATwiceAsLargeWindowPaintedWhole) {
  SetContentScale(2.0f);
  ASSERT_FALSE(frame->resizeRequests().empty());
  EXPECT_EQ(frame->resizeRequests().back().right, 600);
  EXPECT_EQ(frame->resizeRequests().back().bottom, 200);
  ExpectShows(600, 200, 200, "content scale 2");
}

TEST_F(X11ScaledEditor, OnSizeRepaintsTheWholeNewSize) {
  ViewRect size{0, 0, 600, 200};
  ASSERT_EQ(view->onSize(&size), kResultOk);
  ExpectShows(600, 200, 200, "onSize 600 x 200");
  ViewRect back{0, 0, 450, 150};
  ASSERT_EQ(view->onSize(&back), kResultOk);
  ExpectShows(450, 150, 150, "onSize 450 x 150");
}

TEST_F(X11ScaledEditor, ADragOfLogicalPixelsTurnsAsAtScaleOne) {
  SetContentScale(2.0f);
  Settle();
  // Two moves of 10 logical pixels down on "Blend" (at its top), 20 device pixels each.
  double v = effect->getParamNormalized(kBlend);
  ASSERT_EQ(v, 1.0);
  handler->clearCalls();
  window->MovePointer(230, 80);
  Settle();
  window->Button(1, true);
  Settle();  // under a window manager, its click-to-focus has let the press go on
  std::vector<double> expected;
  for (int step = 1; step <= 2; ++step) {
    window->MovePointer(230, 80 + 20 * step);
    Settle();
    v -= 10.0 / 43.0 / 4.0;
    expected.push_back(v);
  }
  window->Button(1, false);
  Settle();
  std::vector<double> moves;
  for (const host::HandlerCall& c : handler->calls())
    if (c.kind == host::HandlerCall::PerformEdit && c.id == kBlend)
      moves.push_back(c.value);
  ASSERT_GE(moves.size(), 2u);
  EXPECT_NEAR(moves[moves.size() - 2], expected[0], 1e-12);
  EXPECT_NEAR(moves.back(), expected[1], 1e-12);
}

TEST_F(X11ScaledEditor, TheGripShowsUnderThePointerAndResizesByDrag) {
  SetContentScale(1.5f);
  Settle();
  const std::vector<uint32_t> atRest = window->Pixels(EditorWindow(), 432, 132, 18, 18);
  window->MovePointer(445, 145);
  Settle();
  const std::vector<uint32_t> hovered = window->Pixels(EditorWindow(), 432, 132, 18, 18);
  ASSERT_EQ(hovered.size(), atRest.size());
  EXPECT_NE(hovered, atRest) << "the grip shows";
  window->MovePointer(300, 100);
  Settle();
  EXPECT_EQ(window->Pixels(EditorWindow(), 432, 132, 18, 18), atRest) << "and goes";

  // 100 logical pixels right and about 33 down, 150 and 50 device pixels at 1.5.
  window->MovePointer(444, 144);
  Settle();
  window->Button(1, true);
  window->MovePointer(520, 170);
  window->MovePointer(594, 194);
  window->Button(1, false);
  Settle();
  ASSERT_FALSE(frame->resizeRequests().empty());
  EXPECT_EQ(frame->resizeRequests().back().right, 600);
  EXPECT_EQ(frame->resizeRequests().back().bottom, 200);
  ExpectShows(600, 200, 200, "dragged to 600 x 200");
}

TEST_F(X11ScaledEditor, TheReadOutTakesATypedValueAtTheScale) {
  SetContentScale(2.0f);
  Settle();
  // The read-out is (25, 70)-(68, 90) in logical pixels: twice that on the screen.
  window->MovePointer(92, 160);
  window->Click(1);
  Settle();
  ASSERT_TRUE(editor->IsTextEntryOpen());
  // The box covers the read-out at the scale: its white reaches the read-out's right edge.
  const std::vector<uint32_t> box = window->Pixels(EditorWindow(), 52, 142, 84, 38);
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(box[static_cast<size_t>(2) * 84 + 82], 0xFFFFFFu) << "the box at twice its size";
  ASSERT_TRUE(window->TypeText("250"));
  ASSERT_TRUE(window->TypeKeysym(0xFF0D));  // Return
  Settle();
  EXPECT_FALSE(editor->IsTextEntryOpen());
  char text[32];
  effect->GetParameter(0)->FormatValue(effect->GetParameter(0)->GetValue(), false, text,
                                       sizeof text, true);
  EXPECT_STREQ(text, "250.0");
  ExpectShows(600, 200, 200, "after the entry");
}

}  // namespace
