/*
 * Reads and writes mono sound files through libsndfile, with samples held as doubles. Both
 * functions open the file by descriptor and keep its ownership apart from the library's handle:
 * OpenSoundFile closes the two when reading, while AtomicOutputFile keeps the output's. Writing
 * ends with Commit, reached after the data is written and the handle closed without error.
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
  // With a null file the library reports the error of the last failed open.
  std::string text = sf_strerror(file);
  while (!text.empty() && (text.back() == '.' || text.back() == ' '))
    text.pop_back();
  return text;
}

// Closes the descriptor and the sound file on every path out.
struct OpenSoundFile {
  int fd = -1;
  SNDFILE* file = nullptr;
  // The sound file goes first because it still uses the descriptor. sf_open_fd was given SF_FALSE,
  // so sf_close leaves the descriptor open for close.
  ~OpenSoundFile() {
    if (file != nullptr)
      sf_close(file);
    if (fd >= 0)
      close(fd);
  }
};

}  // namespace

MonoAudio ReadMonoAudio(const std::string& path) {
  OpenSoundFile input;
  input.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input.fd < 0)
    throw Failure("cannot read " + Quoted(path) + ": " + std::strerror(errno));
  SF_INFO info{};
  input.file = sf_open_fd(input.fd, SFM_READ, &info, SF_FALSE);
  if (input.file == nullptr)
    throw Failure("cannot read " + Quoted(path) + ": " + SoundFileError(nullptr));
  if (info.channels != 1)
    throw Failure(Quoted(path) + " has " + std::to_string(info.channels) +
                  " channels; only mono files are rendered");
  if (info.samplerate <= 0)
    throw Failure(Quoted(path) + " has no valid sample rate");

  MonoAudio audio;
  audio.sampleRate = info.samplerate;
  // Read to the end rather than trusting the header's frame count.
  constexpr sf_count_t kChunk = 65536;
  for (;;) {
    // Grows by a full chunk, then cuts back to what arrived: 100000 frames come as 65536 and
    // 34464, and the short read ends the loop. An exact multiple of the chunk takes one more read
    // that yields 0.
    const std::size_t done = audio.samples.size();
    audio.samples.resize(done + kChunk);
    const sf_count_t got = sf_readf_double(input.file, audio.samples.data() + done, kChunk);
    audio.samples.resize(done + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got < kChunk)
      break;
  }
  // A short read may mean the end or an error; this tells them apart.
  if (sf_error(input.file) != SF_ERR_NO_ERROR)
    throw Failure("cannot read " + Quoted(path) + ": " + SoundFileError(input.file));
  return audio;
}

void WriteFloatWav(const std::string& path, const std::vector<double>& samples, int sampleRate,
                   int bits) {
  AtomicOutputFile target(path);
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | (bits == 64 ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
  SNDFILE* file = sf_open_fd(target.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr)
    throw Failure("cannot write " + Quoted(path) + ": " + SoundFileError(nullptr));
  const sf_count_t frames = static_cast<sf_count_t>(samples.size());
  const sf_count_t written = sf_writef_double(file, samples.data(), frames);
  // The text has to be fetched before sf_close, which frees the handle.
  const std::string writeError = written == frames ? std::string() : SoundFileError(file);
  // Closing completes the file, so its result counts as part of the write and must be known before
  // Commit. If both fail, the write error is the one reported.
  if (sf_close(file) != 0 && writeError.empty())
    throw Failure("cannot write " + Quoted(path));
  if (!writeError.empty())
    throw Failure("cannot write " + Quoted(path) + ": " + writeError);
  target.Commit();
}

}  // namespace VelmoraRender
