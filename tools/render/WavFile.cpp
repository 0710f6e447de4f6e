/*
 * Reads sound files into double samples and writes floating-point WAV files through libsndfile.
 * Both readers go through ReadInterleaved, which limits the channel count and returns interleaved
 * samples; ReadAudio then splits them into one array per channel. Both writers end in
 * WriteInterleaved, which fills an atomic output file and commits it only after the sound file has
 * closed without error. Failures are thrown with the quoted path in the message.
 */
#include "tools/render/WavFile.h"

#include "tools/render/AtomicOutputFile.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace VelmoraRender {

namespace {

// The library's last error text, without its closing full stop.
std::string SoundFileError(SNDFILE* file) {
  // A null `file` asks for the error of the last failed open, when there is no handle to ask.
  std::string text = sf_strerror(file);
  while (!text.empty() && (text.back() == '.' || text.back() == ' '))
    text.pop_back();
  return text;
}

// Closes the descriptor and the sound file on every path out.
struct OpenSoundFile {
  int fd = -1;
  SNDFILE* file = nullptr;
  ~OpenSoundFile() {
    // The sound file goes first because it still uses the descriptor. It was opened with SF_FALSE,
    // so sf_close leaves the descriptor open and it needs its own close.
    if (file != nullptr)
      sf_close(file);
    if (fd >= 0)
      close(fd);
  }
};

}  // namespace

namespace {

// Reads the file whole, interleaved; refuses more than `maxChannels` channels.
std::vector<double> ReadInterleaved(const std::string& path, int maxChannels, int& channels,
                                    int& sampleRate) {
  OpenSoundFile input;
  input.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input.fd < 0)
    throw Failure("cannot read " + Quoted(path) + ": " + std::strerror(errno));
  SF_INFO info{};
  input.file = sf_open_fd(input.fd, SFM_READ, &info, SF_FALSE);
  if (input.file == nullptr)
    throw Failure("cannot read " + Quoted(path) + ": " + SoundFileError(nullptr));
  if (info.channels < 1 || info.channels > maxChannels)
    throw Failure(Quoted(path) + " has " + std::to_string(info.channels) + " channels; only " +
                  (maxChannels == 1 ? "mono" : "mono and stereo") + " files are rendered");
  if (info.samplerate <= 0)
    throw Failure(Quoted(path) + " has no valid sample rate");
  channels = info.channels;
  sampleRate = info.samplerate;

  std::vector<double> samples;
  const std::size_t width = static_cast<std::size_t>(channels);
  // Read to the end rather than trusting the header's frame count.
  constexpr sf_count_t kChunk = 65536;
  for (;;) {
    const std::size_t done = samples.size();
    // Grows by a full chunk, then shrinks to what arrived. A stereo file of 100000 frames is read
    // as 65536 and 34464 frames and ends with 200000 samples; an empty one gives no samples.
    samples.resize(done + kChunk * width);
    const sf_count_t got = sf_readf_double(input.file, samples.data() + done, kChunk);
    samples.resize(done + static_cast<std::size_t>(got > 0 ? got : 0) * width);
    if (got < kChunk)
      break;
  }
  // A short read ends the loop both at the end of the file and on an error; only this check tells
  // them apart.
  if (sf_error(input.file) != SF_ERR_NO_ERROR)
    throw Failure("cannot read " + Quoted(path) + ": " + SoundFileError(input.file));
  return samples;
}

// Writes `channels` interleaved channels of 32- or 64-bit floats, atomically.
void WriteInterleaved(const std::string& path, const std::vector<double>& samples, int channels,
                      int sampleRate, int bits) {
  // Any throw before Commit leaves the file already at `path` as it was.
  AtomicOutputFile target(path);
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | (bits == 64 ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
  SNDFILE* file = sf_open_fd(target.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr)
    throw Failure("cannot write " + Quoted(path) + ": " + SoundFileError(nullptr));
  // `channels` must be at least 1; samples that do not fill a whole frame are not written.
  const sf_count_t frames =
      static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
  const sf_count_t written = sf_writef_double(file, samples.data(), frames);
  // The error text is fetched while the handle is still open, since sf_close ends its life.
  // Closing can fail as well, as it may still have data to write, so it is checked before the
  // commit.
  const std::string writeError = written == frames ? std::string() : SoundFileError(file);
  if (sf_close(file) != 0 && writeError.empty())
    throw Failure("cannot write " + Quoted(path));
  if (!writeError.empty())
    throw Failure("cannot write " + Quoted(path) + ": " + writeError);
  target.Commit();
}

}  // namespace

MonoAudio ReadMonoAudio(const std::string& path) {
  MonoAudio audio;
  int channels = 0;
  // With a limit of 1 the interleaved samples are already the mono signal.
  audio.samples = ReadInterleaved(path, 1, channels, audio.sampleRate);
  return audio;
}

Audio ReadAudio(const std::string& path) {
  Audio audio;
  int channels = 0;
  const std::vector<double> samples = ReadInterleaved(path, 2, channels, audio.sampleRate);
  const std::size_t width = static_cast<std::size_t>(channels);
  audio.channels.assign(width, std::vector<double>(samples.size() / width));
  // In stereo, sample 5 goes to channel 5 % 2 = 1, frame 5 / 2 = 2.
  for (std::size_t i = 0; i < samples.size(); ++i)
    audio.channels[i % width][i / width] = samples[i];
  return audio;
}

void WriteFloatWavChannels(const std::string& path,
                           const std::vector<std::vector<double>>& channels, int sampleRate,
                           int bits) {
  // An empty list still writes a mono file, with no frames.
  if (channels.size() <= 1) {
    WriteFloatWav(path, channels.empty() ? std::vector<double>() : channels[0], sampleRate, bits);
    return;
  }
  const std::size_t width = channels.size();
  // The first channel sets the length: a shorter channel is filled up with zeros and a longer one
  // is cut.
  const std::size_t frames = channels[0].size();
  std::vector<double> interleaved(width * frames);
  for (std::size_t c = 0; c < width; ++c)
    for (std::size_t i = 0; i < frames && i < channels[c].size(); ++i)
      interleaved[i * width + c] = channels[c][i];
  WriteInterleaved(path, interleaved, static_cast<int>(width), sampleRate, bits);
}

void WriteFloatWav(const std::string& path, const std::vector<double>& samples, int sampleRate,
                   int bits) {
  WriteInterleaved(path, samples, 1, sampleRate, bits);
}

}  // namespace VelmoraRender
