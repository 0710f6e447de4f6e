// The X11 editor's own popup menu, for a parameter with named values: an override-redirect window
// drawn with the kit, run until a click on an item or a press outside it. Input goes through the
// X server from a second thread, as the menu holds the editor's thread while it is open.
#include "graphics/x11/IGraphicsX11.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/x11/X11HostWindow.h"
#include "tools/vst3host/PlugFrame.h"
#include "tools/vst3host/RunLoop.h"
#include "vst3/EditorRunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace vst;
using namespace std::chrono_literals;

namespace {

class X11PopupMenu : public ::testing::Test {
protected:
  void SetUp() override {
    IParameter* mode = plugin.GetParameter(4);
    mode->DefineEnum("Mode", 1, 3, "");
    mode->AddValueText(0, "Slow");
    mode->AddValueText(1, "Medium");
    mode->AddValueText(2, "Fast");
    ProbeControl* control = new ProbeControl(&plugin, IRectangle(232, 26, 275, 69), 4);
    control->SetPromptDisabled(false);  // a right press asks for the value
    editor.AddControl(control);
    editor.UpdateControlsFromParam(4, mode->GetNormalizedValue(), true);
    editor.PrepareDrawing();
    runLoop.reset(EditorRunLoop::Find(static_cast<IPlugFrame*>(frame.get()), nullptr));
    ASSERT_TRUE(runLoop);
    editor.SetRunLoop(runLoop.get());
    ASSERT_NE(editor.OpenEditorWindow(window.Handle()), nullptr);
    loop->Run(100ms);
  }
  void TearDown() override {
    editor.CloseEditorWindow();
    editor.SetRunLoop(nullptr);
  }

  // A right press on the control opens the menu below it (at 232, 69); then, from another
  // thread once it shows, `then` runs with the menu's area sampled first.
  std::vector<uint32_t> OpenMenuAnd(const std::function<void()>& then) {
    std::vector<uint32_t> menuPixels;
    std::thread user([&] {
      window.MovePointer(250, 47);
      window.Click(3);
      std::this_thread::sleep_for(400ms);
      menuPixels = window.ScreenPixels(233, 71, 60, 40);
      then();
    });
    loop->Run(1500ms);
    user.join();
    loop->Run(100ms);
    return menuPixels;
  }

  RecordingPlugin plugin{0, 5};  // no host menu: a right press prompts
  IGraphicsX11 editor{&plugin, 300, 100, 25, nullptr};
  host::X11HostWindow window{400, 200};
  IPtr<host::RunLoop> loop = IPtr<host::RunLoop>::adopt(new host::RunLoop);
  IPtr<host::PlugFrame> frame = IPtr<host::PlugFrame>::adopt(new host::PlugFrame(loop));
  std::unique_ptr<EditorRunLoop> runLoop;
};

TEST_F(X11PopupMenu, AClickOnAnItemChoosesItInAnEditOfItsOwn) {
  const auto shown = OpenMenuAnd([&] {
    window.MovePointer(262, 80);  // the first item, "Slow"
    window.Click(1);
  });
  int menuBackground = 0;
  for (uint32_t p : shown)
    menuBackground += p == 0xF0F0F0u;
  EXPECT_GT(menuBackground, 200) << "the menu is drawn below the control";
  EXPECT_EQ(plugin.GetParameter(4)->GetValue(), 0.0);
  EXPECT_EQ(plugin.log, (std::vector<std::string>{"begin 4", "perform 4 0", "end 4"}));
  // The menu's window is gone, and the editor's own window is whole again.
  EXPECT_EQ(window.Children().size(), 1u);
}

TEST_F(X11PopupMenu, APressOutsideChoosesNothing) {
  OpenMenuAnd([&] {
    window.MovePointer(20, 150);
    window.Click(1);
  });
  EXPECT_EQ(plugin.GetParameter(4)->GetValue(), 1.0);
  EXPECT_EQ(plugin.log, (std::vector<std::string>{"begin 4", "end 4"}));
}

}  // namespace
