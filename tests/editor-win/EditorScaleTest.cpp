// The editor window at other scales: the host's content scale makes the window that many times
// the size, fully painted as the headless editor paints it at that scale; drags count logical
// pixels; onSize repaints the whole new size.
#include "tests/editor-win/EditorHost.h"

#include "platform/kit/KIT_SysBitmap.h"
#include "platform/vst3sdk/IPlugViewContentScaleSupport.h"

#include <cstring>
#include <vector>

namespace editorwin {
namespace {

constexpr ParamID kBlend = 1;

// A window's client pixels (RGB), and a probe's picture of the same size.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Shot ScreenOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  Shot shot{client.right, client.bottom, {}};
  KIT_SysBitmap bitmap(shot.width, shot.height);
  HDC dc = GetDC(window);
  BitBlt(static_cast<HDC>(bitmap.NativeDeviceContext()), 0, 0, shot.width, shot.height, dc, 0, 0,
         SRCCOPY);
  GdiFlush();
  ReleaseDC(window, dc);
  shot.pixels.assign(bitmap.Pixels(), bitmap.Pixels() + shot.width * shot.height);
  return shot;
}

Shot HeadlessOf(const LibraryReference& probe, HWND editor, int width, int height) {
  Shot shot{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  auto copy = reinterpret_cast<VelmoraProbePictureFunction>(probe.Symbol("VelmoraProbeHeadless"));
  EXPECT_TRUE(copy && copy(editor, shot.pixels.data(), width * height));
  return shot;
}

// Pixels that differ in RGB, outside the read-out's text band (GDI's text, compared loosely).
int Differences(const Shot& a, const Shot& b, int scale, int* inText) {
  *inText = 0;
  int outside = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const size_t i = static_cast<size_t>(y) * a.width + x;
      if (((a.pixels[i] ^ b.pixels[i]) & 0xFFFFFF) == 0)
        continue;
      const bool text = x < 110 * scale / 100 && y >= 68 * scale / 100 && y < 92 * scale / 100;
      (text ? *inText : outside) += 1;
    }
  }
  return outside;
}

// The host's window made as large as its view now is, as a host does when its frame grants.
void FitHostWindow(HWND hostWindow, int width, int height) {
  RECT outer = {0, 0, width, height};
  AdjustWindowRect(&outer, WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, FALSE);
  SetWindowPos(hostWindow, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class EditorScaleTest : public EditorWindowTest {
protected:
  // The editor shown at its size after a change: the window, fully painted, equals the headless
  // editor at that scale.
  void ExpectPainted(EditorHost& host, int width, int height, const char* what) {
    RECT client;
    GetClientRect(host.Editor(), &client);
    EXPECT_EQ(client.right, width) << what;
    EXPECT_EQ(client.bottom, height) << what;
    Pump(200);
    const Shot screen = ScreenOf(host.Editor());
    const Shot headless = HeadlessOf(*probe, host.Editor(), width, height);
    int inText = 0;
    EXPECT_EQ(Differences(screen, headless, width / 3, &inText), 0) << what;
    EXPECT_LE(inText, 40 * width / 300 * width / 300) << what << ": the read-out";
  }
};

TEST_F(EditorScaleTest, ContentScaleTwoIsATwiceAsLargeWindowPaintedWhole) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  ASSERT_TRUE(host->WaitForPresent(1000));
  void* obj = nullptr;
  ASSERT_EQ(host->View()->queryInterface(IPlugViewContentScaleSupport::iid, &obj), kResultOk);
  auto* scaling = static_cast<IPlugViewContentScaleSupport*>(obj);
  EXPECT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
  scaling->release();
  ViewRect size{};
  ASSERT_EQ(host->View()->getSize(&size), kResultOk);
  EXPECT_EQ(size.right, 600);
  EXPECT_EQ(size.bottom, 200);
  FitHostWindow(host->HostWindow(), 600, 200);
  ExpectPainted(*host, 600, 200, "scale 2");
}

TEST_F(EditorScaleTest, OnSizeRepaintsTheWholeNewSize) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  ASSERT_TRUE(host->WaitForPresent(1000));
  FitHostWindow(host->HostWindow(), 900, 300);
  ViewRect size{0, 0, 900, 300};
  ASSERT_EQ(host->View()->checkSizeConstraint(&size), kResultTrue);
  ASSERT_EQ(host->View()->onSize(&size), kResultOk);
  ExpectPainted(*host, 900, 300, "onSize 900 x 300");
  // Wider than its proportions: the editor at the scale that fits, its own shade beside it.
  FitHostWindow(host->HostWindow(), 700, 150);
  ViewRect wide{0, 0, 700, 150};
  ASSERT_EQ(host->View()->onSize(&wide), kResultOk);
  ExpectPainted(*host, 700, 150, "onSize 700 x 150");
  const Shot screen = ScreenOf(host->Editor());
  EXPECT_EQ(screen.pixels[static_cast<size_t>(10) * 700 + 650] & 0xFFFFFF, 0x1B1E22u);
}

TEST_F(EditorScaleTest, ADragOfLogicalPixelsTurnsAsAtScaleOne) {
  double change[2] = {};
  for (int i = 0; i < 2; ++i) {
    const int scale = i == 0 ? 1 : 2;
    auto host = NewHost();
    ASSERT_TRUE(host->Open());
    if (scale == 2) {
      void* obj = nullptr;
      ASSERT_EQ(host->View()->queryInterface(IPlugViewContentScaleSupport::iid, &obj), kResultOk);
      static_cast<IPlugViewContentScaleSupport*>(obj)->setContentScaleFactor(2.0f);
      static_cast<IPlugViewContentScaleSupport*>(obj)->release();
      FitHostWindow(host->HostWindow(), 600, 200);
    }
    Pump(100);
    const double before = host->Normalized(kBlend);
    // 30 logical pixels down on "Blend", as the pointer moves over the window's pixels.
    Drag(host->Editor(), 115 * scale, 40 * scale, 30 * scale);
    Pump(50);
    change[i] = host->Normalized(kBlend) - before;
    host->Close();
  }
  EXPECT_NEAR(change[0], -30.0 / 43.0 / 4.0, 1e-9);
  EXPECT_NEAR(change[1], change[0], 1e-9);
}

}  // namespace
}  // namespace editorwin
