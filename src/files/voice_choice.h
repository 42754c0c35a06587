#pragma once
// Choosing a voice of the General MIDI bank for an instrument: by what its sample sounds like, or
// by its name alone.
#include <span>
#include <string_view>

#include "files/module_samples.h"
#include "files/voice_files.h"

namespace nw {

// The kinds of sound a choice is made among. Each has its bank voices to choose from.
enum class SoundFamily {
  kick, snare, clap, hihat, cymbal, tom, noise_percussion, pitched_percussion,
  bass, piano, guitar, plucked, bell, organ, strings, pad, choir, brass, reed, flute, lead, sustained,
  count
};
std::string_view sound_family_name(SoundFamily family);

// The family a name's words say ("BASSDRUM" kick, "hihat" hi-hat, "Str.Soft" strings, "gtr"
// guitar ...), or none.
bool family_from_name(std::string_view name, SoundFamily& family);
// The family a sample's data says: noise or pitch, decaying or sustaining, dark or bright.
SoundFamily family_from_sound(const SampleProfile& sample);

// Seconds a voice takes after its key goes on to fall 12 dB below its loudest, from the rates of
// its sounding operators; `sustains` when it holds on while the key is down.
double voice_decay_seconds(const FmVoice& voice);

// What was chosen and why.
struct VoiceChoice {
  int bank_index = -1;  // into the bank; -1 when the bank holds no voice
  SoundFamily family = SoundFamily::piano;
  bool by_name = false;  // the name's words said the family
};
// For a module's sample: the family from its name, else from its data; then, of that family's
// voices, the one whose decay comes nearest the sample's.
VoiceChoice choose_voice_for_sample(const SampleProfile& sample, std::span<const FmVoice> bank);
// For an instrument known only by its name: a bank voice of that very name, else the first voice
// of the family its words say, else the piano that General MIDI starts with.
VoiceChoice choose_voice_for_name(std::string_view name, std::span<const FmVoice> bank);

// Spearman's rank correlation of two equally long lists (ties get their mean rank; an infinite
// value ranks above every finite one).
double rank_correlation(std::span<const double> a, std::span<const double> b);

}  // namespace nw
