#pragma once

// Tells a double click from two single presses, for window systems that report only presses:
// a press of the same button within kMaxInterval milliseconds of the previous one and within
// kMaxDistance pixels of it, either way (the defaults of desktop systems). A press that completes
// a double click starts no new pair, so a third quick press is single again.
class IDoubleClick {
public:
  static constexpr unsigned kMaxInterval = 500;
  static constexpr int kMaxDistance = 2;

  // time: the press's time stamp in milliseconds (wrapping 32-bit counters work). True for the
  // second press of a double click.
  bool Press(unsigned time, int x, int y, int button);
  void Reset() { pending = false; }

private:
  bool pending = false;
  unsigned lastTime = 0;
  int lastX = 0;
  int lastY = 0;
  int lastButton = 0;
};
