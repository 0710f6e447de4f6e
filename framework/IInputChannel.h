#pragma once

#include <vector>

// Stands between the host's input buffer of one channel and the entry ("slot") of the
// plug-in's input pointer array that the effect reads. An unconnected channel, or one
// the host gives no array, presents its zeroed scratch buffer; single-precision input
// is converted into the scratch buffer.
class IInputChannel {
public:
  explicit IInputChannel(double** slot);
  IInputChannel(const IInputChannel&) = delete;
  IInputChannel& operator=(const IInputChannel&) = delete;

  bool IsConnected() const { return connected; }
  // Unconnecting points the slot at the scratch buffer, which then holds zeros.
  void SetConnected(bool isConnected);
  // The slot takes the host's array (a null array reads as zeros from the scratch buffer).
  void Attach(double* array);
  // Converts min(frames, scratch size) samples into the scratch buffer and points the slot
  // there (a null array gives zeros).
  void AttachSingle(const float* array, int frames);
  // Scratch buffer = frames zeros; a slot that pointed at the old scratch follows it.
  // False (scratch empty) when the memory cannot be had.
  bool Resize(int frames);

  double* Current() const { return *slot; }
  const double* Scratch() const { return scratch.data(); }
  int ScratchSize() const { return static_cast<int>(scratch.size()); }

private:
  void PresentZeros();

  bool connected = false;
  double** slot;
  std::vector<double> scratch;
};
