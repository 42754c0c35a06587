#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct sf_private_tag;  // libsndfile's SNDFILE

namespace nw {

// The audio formats a render can write, picked by the output's extension.
enum class AudioFormat { wav, flac, ogg, unknown };
AudioFormat audio_format_for(const std::string& path);

// An audio file of interleaved 16-bit stereo written through libsndfile as a render makes it, a
// block at a time, so no more than a block is ever held. It is written beside its final name and
// renamed over it when finished; one that fails or is left unfinished is removed.
class AudioFileWriter {
 public:
  AudioFileWriter() = default;
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // Returns an empty string on success, else what went wrong.
  std::string open(const std::string& path, uint32_t rate);
  // False once a block could not be written; finish() then says why.
  bool write(const int16_t* stereo_frames, size_t frames);
  // Closes the file and gives it its name. Returns an empty string on success, else what went
  // wrong, here or in a write before.
  std::string finish();

 private:
  void discard();

  sf_private_tag* file_ = nullptr;
  std::string path_, partial_, error_;
};

}  // namespace nw
