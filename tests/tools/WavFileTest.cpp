/*
 * Checks reading and writing of mono sound files: exact round trips, scaling of integer samples,
 * and the messages and leftovers of failures. Files the writer does not produce are made with
 * libsndfile directly, so the reader is tested apart from it. Each test has its own ScratchDir,
 * whose listing shows whether a temporary file stayed behind.
 */
#include "tests/tools/ScratchDir.h"
#include "tools/render/RenderError.h"
#include "tools/render/WavFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace VelmoraRender {
namespace {

// Returns the message of the RenderError, or an empty string if the action succeeded. Other
// exceptions pass through and fail the test.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RenderError& e) {
    EXPECT_EQ(e.kind(), RenderError::Failure);
    return e.what();
  }
  return "";
}

// A file of any layout, written with the sound-file library itself.
void WriteRaw(const std::string& path, int format, int channels, const std::vector<short>& frames) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  // The samples are interleaved and the library counts frames: four samples in two channels are
  // two frames.
  sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size()) / channels);
  sf_close(file);
}

int FormatOf(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // 0 matches none of the formats the tests expect, so an unreadable file fails the comparison.
  if (file == nullptr)
    return 0;
  sf_close(file);
  return info.format;
}

TEST(WavFile, RoundTripsFloatSamplesAtBothWidths) {
  ScratchDir dir;
  // The values include one beyond full scale, a tiny one, and some that a 32-bit float cannot hold
  // exactly.
  const std::vector<double> samples = {0.0, 0.1, -1.5, 1e-30, 0.999999999, -0.25};
  const std::string path = dir.File("x.wav");

  WriteFloatWav(path, samples, 48000, 64);
  EXPECT_EQ(FormatOf(path), SF_FORMAT_WAV | SF_FORMAT_DOUBLE);
  MonoAudio back = ReadMonoAudio(path);
  EXPECT_EQ(back.sampleRate, 48000);
  EXPECT_EQ(back.samples, samples);

  WriteFloatWav(path, samples, 44100, 32);  // replaces the file
  EXPECT_EQ(FormatOf(path), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  back = ReadMonoAudio(path);
  EXPECT_EQ(back.sampleRate, 44100);
  ASSERT_EQ(back.samples.size(), samples.size());
  // The expected value is the sample rounded to float: 0.999999999 comes back as 1.0, while -1.5
  // stays as it is.
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(back.samples[i], static_cast<double>(static_cast<float>(samples[i])))
        << i;  // not clipped

  WriteFloatWav(path, {}, 8000, 32);
  EXPECT_TRUE(ReadMonoAudio(path).samples.empty());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x.wav"});  // no temporary file left

  // A name at the file system's length limit still gets a temporary partner.
  const std::string longest = std::string(251, 'n') + ".wav";
  // The name is 251 + 4 = 255 bytes long, so a temporary name made by adding a suffix to it would
  // not fit.
  WriteFloatWav(dir.File(longest), samples, 44100, 64);
  EXPECT_EQ(ReadMonoAudio(dir.File(longest)).samples, samples);
}

TEST(WavFile, ReadsIntegerFilesScaled) {
  ScratchDir dir;
  // 16-bit samples are divided by 32768: 16384 becomes 0.5 and -32768 becomes -1.0.
  WriteRaw(dir.File("pcm.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, {16384, -32768, 0});
  const MonoAudio audio = ReadMonoAudio(dir.File("pcm.wav"));
  EXPECT_EQ(audio.sampleRate, 22050);
  EXPECT_EQ(audio.samples, (std::vector<double>{0.5, -1.0, 0.0}));
}

TEST(WavFile, RefusesWhatItCannotReadWithTheFileNamed) {
  ScratchDir dir;
  WriteRaw(dir.File("stereo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, {1, 2, 3, 4});
  // The unnamed stream closes at the end of the statement, so the text is in the file before it is
  // read.
  std::ofstream(dir.File("text.wav")) << "not a sound file";
  const std::string missing = dir.File("missing.wav");
  EXPECT_EQ(FailureOf([&] { ReadMonoAudio(missing); }),
            "cannot read \"" + missing + "\": No such file or directory");
  EXPECT_EQ(FailureOf([&] { ReadMonoAudio(dir.File("stereo.wav")); }),
            "\"" + dir.File("stereo.wav") + "\" has 2 channels; only mono files are rendered");
  EXPECT_EQ(FailureOf([&] {
              ReadMonoAudio(dir.File("text.wav"));
            }).rfind("cannot read \"" + dir.File("text.wav") + "\": ", 0),
            0u);
  // A folder exists but holds no samples, and must be refused like a bad file.
  EXPECT_EQ(FailureOf([&] {
              ReadMonoAudio(dir.Path());
            }).rfind("cannot read \"" + dir.Path() + "\": ", 0),
            0u);
}

TEST(WavFile, AFailedWriteLeavesTheTargetAsItWas) {
  ScratchDir dir;
  const std::string target = dir.File("keep.wav");
  std::ofstream(target) << "old";
  // The sound-file library refuses a rate of 0 once the temporary file exists.
  EXPECT_EQ(FailureOf([&] {
              WriteFloatWav(target, {1.0}, 0, 32);
            }).rfind("cannot write \"" + target + "\"", 0),
            0u);
  // The old text shows that the target was never truncated, and the listing that the temporary
  // file was removed.
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.wav"});

  // Here the parent folder is missing, so creating the file already fails. The message names the
  // target the caller asked for.
  const std::string nowhere = dir.File("no/such/folder.wav");
  EXPECT_EQ(FailureOf([&] { WriteFloatWav(nowhere, {1.0}, 44100, 32); }),
            "cannot create \"" + nowhere + "\": No such file or directory");
}

}  // namespace
}  // namespace VelmoraRender
