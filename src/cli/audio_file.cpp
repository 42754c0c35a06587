#include "cli/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace nw {

AudioFormat audio_format_for(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".wav") return AudioFormat::wav;
  if (ext == ".flac") return AudioFormat::flac;
  if (ext == ".ogg") return AudioFormat::ogg;
  return AudioFormat::unknown;
}

std::string write_audio_file(const std::string& path, const std::vector<int16_t>& stereo_frames, uint32_t rate) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = 2;
  switch (audio_format_for(path)) {
    case AudioFormat::wav: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    case AudioFormat::flac: info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16; break;
    case AudioFormat::ogg: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    case AudioFormat::unknown: return "unknown audio format (use .wav, .flac, .ogg or .vgm): " + path;
  }
  const std::string partial = path + ".partial";
  SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return "cannot write " + path + ": " + sf_strerror(nullptr);
  const sf_count_t frames = static_cast<sf_count_t>(stereo_frames.size() / 2);
  const sf_count_t written = sf_writef_short(file, stereo_frames.data(), frames);
  std::string error = written == frames ? "" : "cannot write " + path + ": " + sf_strerror(file);
  if (sf_close(file) != 0 && error.empty()) error = "cannot write " + path;
  if (error.empty() && std::rename(partial.c_str(), path.c_str()) != 0) error = "cannot write " + path;
  if (!error.empty()) std::remove(partial.c_str());
  return error;
}

}  // namespace nw
