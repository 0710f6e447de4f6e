/*
 * Starts Xvfb as a child process, reads the display number it picks from a pipe and publishes it
 * in DISPLAY. The constructor returns only after a number has arrived, so X clients must connect
 * after it. The destructor uses the stored process id to stop the server, then unsets the
 * variable.
 */
#include "tests/x11/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

extern char** environ;

PrivateDisplay::PrivateDisplay() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    throw std::runtime_error("no pipe for Xvfb");
  const std::string fd = std::to_string(pipeEnds[1]);
  const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen",  "0",
                        "640x480x24", "-nolisten",  "tcp",      "-noreset", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned =
      posix_spawnp(&server, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a server that exits early ends the read at once instead of
  // after the timeout.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    server = -1;
    throw std::runtime_error("Xvfb did not start (is it installed?)");
  }
  std::string number;
  pollfd waitFor{pipeEnds[0], POLLIN, 0};
  char c = 0;
  // Waits up to 10 seconds for each byte; "99\n" gives the name ":99".
  while (poll(&waitFor, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(pipeEnds[0]);
  if (number.empty()) {
    // A constructor that throws gets no destructor call, so the child is stopped and reaped here.
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
    throw std::runtime_error("Xvfb gave no display number");
  }
  name = ":" + number;
  setenv("DISPLAY", name.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  unsetenv("DISPLAY");
}
