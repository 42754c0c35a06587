#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nw {

// The audio formats a render can write, picked by the output's extension.
enum class AudioFormat { wav, flac, ogg, unknown };
AudioFormat audio_format_for(const std::string& path);

// Writes interleaved 16-bit stereo through libsndfile. Returns an empty string on success, else
// what went wrong. The file is written beside its final name and renamed over it when complete.
std::string write_audio_file(const std::string& path, const std::vector<int16_t>& stereo_frames, uint32_t rate);

}  // namespace nw
