#pragma once

#include <vector>

// Stands between the entry ("slot") of the plug-in's output pointer array that the
// effect writes and the host's output buffer of one channel. An unconnected channel
// renders into its scratch buffer, which nobody reads; for a single-precision host the
// effect renders into the scratch buffer and ConvertToSingle copies it out.
class IOutputChannel {
public:
  explicit IOutputChannel(double** slot);
  IOutputChannel(const IOutputChannel&) = delete;
  IOutputChannel& operator=(const IOutputChannel&) = delete;

  bool IsConnected() const { return connected; }
  // Unconnecting points the slot at the scratch buffer and forgets the single destination.
  void SetConnected(bool isConnected);
  // The slot takes the host's array (a null array: the scratch buffer, nothing reaches the host).
  void Attach(double* array);
  // The slot takes the scratch buffer; destination receives the converted samples.
  void AttachSingle(float* destination);
  // Copies min(frames, scratch size) samples from the slot's array into the single
  // destination, rounded to nearest. Nothing when there is no single destination.
  void ConvertToSingle(int frames) const;
  // Scratch buffer = frames zeros; a slot that pointed at the old scratch follows it.
  bool Resize(int frames);

  double* Current() const { return *slot; }
  const double* Scratch() const { return scratch.data(); }
  int ScratchSize() const { return static_cast<int>(scratch.size()); }
  float* SingleDestination() const { return singleDestination; }

private:
  bool connected = false;
  double** slot;
  float* singleDestination = nullptr;
  std::vector<double> scratch;
};
