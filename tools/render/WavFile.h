#pragma once
#include <string>
#include <vector>

namespace VelmoraRender {

struct MonoAudio {
  std::vector<double> samples;
  int sampleRate = 0;
};

// Reads a mono sound file (WAV, or any format the sound-file library reads); integer samples come
// scaled to [-1, 1). Multi-channel files are refused rather than silently reduced. Throws a failure
// RenderError naming the file.
MonoAudio ReadMonoAudio(const std::string& path);

// Mono or stereo audio: one sample array per channel, all of the same length.
struct Audio {
  std::vector<std::vector<double>> channels;
  int sampleRate = 0;
};

// Reads a mono or stereo sound file, as ReadMonoAudio does; more channels are refused rather than
// silently reduced.
Audio ReadAudio(const std::string& path);

// Writes a WAV of one channel per array (interleaved in the file), as WriteFloatWav does.
void WriteFloatWavChannels(const std::string& path,
                           const std::vector<std::vector<double>>& channels, int sampleRate,
                           int bits);

// Writes a mono WAV of 32-bit (bits 32) or 64-bit (bits 64) floating-point samples, atomically:
// on any failure the target is left as it was.
void WriteFloatWav(const std::string& path, const std::vector<double>& samples, int sampleRate,
                   int bits);

}  // namespace VelmoraRender
