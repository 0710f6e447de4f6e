#pragma once

#include <sys/types.h>

#include <string>

// A virtual X screen of the test program's own: Xvfb on a free display number (chosen by the
// server), set as $DISPLAY while it runs and stopped, by its process id, at the end. With
// VELMORA_X11_WINDOW_MANAGER set (say to "openbox"), that window manager runs on the screen too,
// started and stopped the same way, so the tests meet the screen as users' X11 desktops are.
class PrivateDisplay {
public:
  PrivateDisplay();  // throws std::runtime_error when Xvfb does not start
  ~PrivateDisplay();
  const std::string& Name() const { return name; }

private:
  pid_t server = -1;
  pid_t manager = -1;
  std::string name;
};
