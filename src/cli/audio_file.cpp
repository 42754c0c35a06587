/*
 * Picks a render's audio format from the output name's extension, then writes the file through
 * libsndfile into a sibling named with .partial appended. That partial file is renamed over the
 * final name only when finish() succeeds. open() must come first. write() then streams interleaved
 * 16-bit stereo frames and keeps the first failure in error_, after which every later write is
 * refused. finish() closes, renames and reports. discard() runs from open() and from the
 * destructor; it closes and deletes any partial file still open, so an abandoned or failed render
 * leaves no file behind.
 */
#include "cli/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace nw {

AudioFormat audio_format_for(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The extension is lower-cased first, so OUT.WAV and out.Flac match too; a name without an
  // extension gives unknown.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".wav") return AudioFormat::wav;
  if (ext == ".flac") return AudioFormat::flac;
  if (ext == ".ogg") return AudioFormat::ogg;
  return AudioFormat::unknown;
}

AudioFileWriter::~AudioFileWriter() { discard(); }

void AudioFileWriter::discard() {
  if (file_ == nullptr) return;
  sf_close(file_);
  file_ = nullptr;
  std::remove(partial_.c_str());
}

std::string AudioFileWriter::open(const std::string& path, uint32_t rate) {
  // A writer reused for a second file drops the first, unfinished one here.
  discard();
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = 2;
  switch (audio_format_for(path)) {
    case AudioFormat::wav: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    case AudioFormat::flac: info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16; break;
    case AudioFormat::ogg: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    case AudioFormat::unknown: return "unknown audio format (use .wav, .flac, .ogg or .vgm): " + path;
  }
  path_ = path;
  partial_ = path + ".partial";
  error_.clear();
  file_ = sf_open(partial_.c_str(), SFM_WRITE, &info);
  if (file_ == nullptr) return "cannot write " + path + ": " + sf_strerror(nullptr);
  return "";
}

bool AudioFileWriter::write(const int16_t* stereo_frames, size_t frames) {
  if (file_ == nullptr || !error_.empty()) return false;
  const sf_count_t count = static_cast<sf_count_t>(frames);
  if (sf_writef_short(file_, stereo_frames, count) != count) error_ = "cannot write " + path_ + ": " + sf_strerror(file_);
  return error_.empty();
}

std::string AudioFileWriter::finish() {
  // Without an open file, as after a failed open, finish() still returns an error, never an empty
  // string.
  if (file_ == nullptr) return error_.empty() ? "cannot write " + path_ : error_;
  std::string error = error_;
  // Closing writes what the format keeps to the end (the sizes, FLAC's summary, the last pages).
  if (sf_close(file_) != 0 && error.empty()) error = "cannot write " + path_;
  file_ = nullptr;
  if (error.empty() && std::rename(partial_.c_str(), path_.c_str()) != 0) error = "cannot write " + path_;
  if (!error.empty()) std::remove(partial_.c_str());
  return error;
}

}  // namespace nw
