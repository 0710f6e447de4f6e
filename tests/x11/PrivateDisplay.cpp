/*
 * Starts an X server and, when asked, a window manager as child processes for the life of one
 * object. The constructor blocks until the server has written its display number down a pipe,
 * exports it, and only then launches the manager, which has to find the display in its
 * environment. The destructor takes them down in reverse order.
 */
#include "tests/x11/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/x11/X11HostWindow.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

PrivateDisplay::PrivateDisplay() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    throw std::runtime_error("no pipe for Xvfb");
  const std::string fd = std::to_string(pipeEnds[1]);
  // -noreset keeps the server from resetting when its last client disconnects, as happens between
  // windows.
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                        "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned =
      posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a server that exits early gives end of file here instead
  // of a wait for the timeout.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    server = -1;
    throw std::runtime_error("Xvfb did not start (is it installed?)");
  }
  std::string number;
  pollfd waitFor{pipeEnds[0], POLLIN, 0};
  char c = 0;
  // Each byte may take up to 10 seconds; a newline, end of file or timeout ends the loop. "99\n"
  // leaves "99", so the name becomes ":99".
  while (poll(&waitFor, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(pipeEnds[0]);
  if (number.empty()) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
    throw std::runtime_error("Xvfb gave no display number");
  }
  name = ":" + number;
  setenv("DISPLAY", name.c_str(), 1);

  const char* wm = std::getenv("VELMORA_X11_WINDOW_MANAGER");
  if (!wm || !*wm)
    return;
  const char* wmArgv[] = {wm, nullptr};
  posix_spawn_file_actions_t wmActions;
  posix_spawn_file_actions_init(&wmActions);
  posix_spawn_file_actions_addopen(&wmActions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&wmActions, 2, "/dev/null", O_WRONLY, 0);
  const int wmSpawned =
      posix_spawnp(&manager, wm, &wmActions, nullptr, const_cast<char* const*>(wmArgv), environ);
  posix_spawn_file_actions_destroy(&wmActions);
  if (wmSpawned != 0) {
    manager = -1;
    throw std::runtime_error(std::string("the window manager did not start: ") + wm);
  }
  // Waits at most about 10 seconds: 1000 rounds of 10 ms.
  for (int i = 0; i < 1000 && !vst::host::X11HostWindow::WindowManagerRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // It names itself on the root before it maps windows: ready once it has shown one.
  bool ready = false;
  for (int i = 0; i < 10 && !ready && vst::host::X11HostWindow::WindowManagerRunning(); ++i)
    ready = vst::host::X11HostWindow(10, 10).Shown();
  if (!ready)
    throw std::runtime_error(std::string("the window manager does not run: ") + wm);
}

PrivateDisplay::~PrivateDisplay() {
  // The pid must be positive: kill with -1 would signal every process this user may signal.
  if (manager > 0) {
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
  }
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  unsetenv("DISPLAY");
}
