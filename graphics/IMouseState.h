#pragma once

// Buttons and modifier keys held during a mouse event.
struct IMouseState {
  bool leftButton = false;
  bool rightButton = false;
  bool shift = false;
  bool control = false;
  bool alt = false;
};
