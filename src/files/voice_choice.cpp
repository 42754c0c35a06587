/*
 * Picks a voice from a General MIDI FM bank for a module sample or a named instrument. A family is
 * found first, from the name's letters and words through the ordered name_words table, else from
 * the sample's noisiness, decay and brightness. family_voices lists each family's candidate bank
 * places. For a sample with sound, the candidate whose decay, estimated from its OPL2 envelope
 * registers, comes nearest on a log scale wins. Otherwise the first usable candidate is taken,
 * then bank place 0, then -1. rank_correlation is Spearman's coefficient over tie-averaged ranks.
 */
#include "files/voice_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace nw {
namespace {

// The bank place of a drum key: op2_first_drum_key lands on place op2_voice_count - 47, and each
// later key lies one place further on.
constexpr int drum(int key) { return op2_voice_count - 47 + key - op2_first_drum_key; }

struct FamilyVoices {
  SoundFamily family;
  std::string_view name;
  std::initializer_list<int> voices;  // bank places, the family's most typical first
};

// General MIDI program numbers, and drums by their key (none of the keys Freedoom leaves empty).
const std::array<FamilyVoices, static_cast<size_t>(SoundFamily::count)> family_voices{{
    {SoundFamily::kick, "KICK", {drum(36), drum(35)}},
    {SoundFamily::snare, "SNARE", {drum(38), drum(40), drum(37)}},
    {SoundFamily::clap, "CLAP", {drum(39)}},
    {SoundFamily::hihat, "HI-HAT", {drum(42), drum(44), drum(46)}},
    {SoundFamily::cymbal, "CYMBAL", {drum(49), drum(57), drum(51), drum(52), drum(53)}},
    {SoundFamily::tom, "TOM", {drum(45), drum(41), drum(43), drum(47), drum(48), drum(50), 117}},
    {SoundFamily::noise_percussion, "NOISE", {drum(38), drum(42), drum(46), drum(49), drum(39), drum(70), drum(54)}},
    {SoundFamily::pitched_percussion, "PERCUSSION",
     {drum(45), drum(36), drum(48), drum(76), drum(77), 116, 117, 118, 47}},
    {SoundFamily::bass, "BASS", {33, 32, 34, 35, 38, 39, 36}},
    {SoundFamily::piano, "PIANO", {0, 1, 2, 4, 6, 7}},
    {SoundFamily::guitar, "GUITAR", {25, 24, 27, 28, 29, 30}},
    {SoundFamily::plucked, "PLUCKED", {24, 0, 6, 7, 27, 45, 28, 12, 13, 105, 108}},
    {SoundFamily::bell, "BELL", {14, 9, 10, 11, 8, 112, 12, 13}},
    {SoundFamily::organ, "ORGAN", {16, 17, 19, 21}},
    {SoundFamily::strings, "STRINGS", {48, 49, 40, 42, 44, 50, 45}},
    {SoundFamily::pad, "PAD", {89, 88, 90, 91, 95}},
    {SoundFamily::choir, "CHOIR", {52, 53, 54, 85}},
    {SoundFamily::brass, "BRASS", {61, 56, 57, 62, 55}},
    {SoundFamily::reed, "REED", {65, 64, 68, 71}},
    {SoundFamily::flute, "FLUTE", {73, 72, 75, 78}},
    {SoundFamily::lead, "LEAD", {80, 81, 84, 87}},
    {SoundFamily::sustained, "SUSTAINED", {48, 89, 16, 81, 52, 61, 50}},
}};

// Indexes by the enum value, so family_voices must list every family before count in the enum's
// order, as it does from kick to sustained.
const FamilyVoices& voices_of(SoundFamily family) { return family_voices[static_cast<size_t>(family)]; }

// The words module authors name their samples with: parts of the name's letters run together
// ("bassdrum" in "Bass-Drum 2"), or whole short words that would match too much inside others.
struct NameWords {
  SoundFamily family;
  // Matched anywhere in the name's letters run together, so "bdrum" finds "B.Drum".
  std::initializer_list<std::string_view> inside;
  // Matched only as a whole word after lowering case, so "sn" finds "SN 1" but not "Snappy".
  std::initializer_list<std::string_view> whole;
};
// In this order: a "bassdrum" is a kick before it is a bass, a "drum" that is nothing else is
// percussion.
const NameWords name_words[] = {
    {SoundFamily::kick, {"kick", "bassdrum", "bdrum", "kik"}, {"bd", "kck", "bassd"}},
    {SoundFamily::snare, {"snare", "snar"}, {"sn", "sd", "snr"}},
    {SoundFamily::clap, {"clap"}, {"cp"}},
    {SoundFamily::hihat, {"hihat", "hat"}, {"hh", "hhc", "hho", "chh", "ohh"}},
    {SoundFamily::cymbal, {"crash", "cymbal", "cymb", "ride", "splash", "china"}, {"cym", "cr"}},
    {SoundFamily::tom, {"tomtom"}, {"tom", "toms", "tomlo", "tomhi"}},
    {SoundFamily::noise_percussion, {"shaker", "maraca", "cabasa", "noise", "tamb"}, {}},
    {SoundFamily::pitched_percussion, {"conga", "bongo", "cowbell", "perc", "block", "clave", "timbal", "drum"}, {}},
    {SoundFamily::pad, {"pad", "atmo", "ambient", "sweep"}, {}},
    {SoundFamily::bass, {"bass", "slap"}, {"bs", "bas"}},
    {SoundFamily::piano, {"piano", "pno", "rhodes", "epiano", "clav", "harpsi"}, {"pian", "pia", "ep"}},
    {SoundFamily::guitar, {"guitar", "gtr", "guit", "gitar", "dist"}, {"gt", "git"}},
    {SoundFamily::plucked, {"pizz", "harp", "banjo", "sitar", "koto", "pluck"}, {}},
    {SoundFamily::bell, {"bell", "glock", "vibra", "marimba", "xylo", "celest", "chime", "mallet"}, {}},
    {SoundFamily::organ, {"organ", "orgel"}, {"org"}},
    {SoundFamily::strings, {"string", "strng", "violin", "viola", "cello", "orch"}, {"str", "strs", "vln"}},
    {SoundFamily::choir, {"choir", "vox", "voice", "aah", "ooh", "vocal", "chor"}, {"voc"}},
    {SoundFamily::brass, {"brass", "horn", "trumpet", "trombone", "tuba", "stab"}, {"tpt", "trp"}},
    {SoundFamily::reed, {"sax", "oboe", "clarinet", "bassoon", "reed", "harmonica", "accord"}, {}},
    {SoundFamily::flute, {"flute", "flut", "whistle", "recorder", "piccolo", "ocarina", "pipe"}, {"fl"}},
    {SoundFamily::lead, {"lead", "synth", "saw", "square", "sqr", "solo"}, {"ld"}},
};

// The name's letters in lower case, all run together and split into its words.
struct NameParts {
  std::string letters;
  std::vector<std::string> words;
};
// Every non-letter ends a word and is dropped from both: "Bass-Drum 2" gives letters "bassdrum"
// and words "bass" and "drum". A name without letters gives an empty string and no words.
NameParts parts_of(std::string_view name) {
  NameParts parts;
  std::string word;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      const char lower = static_cast<char>(std::tolower(u));
      parts.letters += lower;
      word += lower;
    } else if (!word.empty()) {
      parts.words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) parts.words.push_back(word);
  return parts;
}

// Decay times compare on a log scale up to a minute: beyond that a sound holds on.
double comparable(double seconds) { return std::log(std::clamp(seconds, 0.005, 60.0)); }

// OPL2 envelope rates: rate 1 falls 96 dB in 39.28 s, each step up twice as fast; rate 0 never.
double db_per_second(int rate) { return rate == 0 ? 0 : 96.0 / (39.28 / std::ldexp(1.0, rate - 1)); }
// A zero or negative drop takes no time, and rate 0 never falls. Example: 12 dB at rate 4 falls at
// 96 / (39.28 / 8) ≈ 19.55 dB/s, so it takes about 0.61 s.
double seconds_to_fall(double db, int rate) { return db <= 0 ? 0 : rate == 0 ? sustains : db / db_per_second(rate); }

double operator_decay(const OperatorRegisters& op) {
  constexpr double drop_db = 12;
  const bool holds = (op.r20 & 0x20) != 0;  // EG type: the level stays at sustain while the key is down
  const int decay = op.r60 & 15, release = op.r80 & 15;
  // The top four bits of 0x80 give the sustain level at 3 dB a step, so 0x24 sets sustain 6 dB
  // down and release rate 4.
  const double sustain_db = 3.0 * (op.r80 >> 4);
  // When sustain lies 12 dB down or lower, the decay rate alone reaches the mark, whether or not
  // the voice holds.
  if (sustain_db >= drop_db) return seconds_to_fall(drop_db, decay);
  // Example: a non-holding voice with decay rate 4 and 0x80 = 0x24 reaches 6 dB in about 0.31 s.
  // It then falls 6 dB more at release rate 4, about 0.61 s in all.
  const double to_sustain = seconds_to_fall(sustain_db, decay);
  // A held sustain above the mark, or decay rate 0, never reaches 12 dB. With sustain 0 dB,
  // to_sustain is 0, so a non-holding voice falls the whole 12 dB at its release rate.
  if (holds || to_sustain == sustains) return sustains;
  // A voice that does not hold goes on falling at its release rate from the sustain level.
  return to_sustain + seconds_to_fall(drop_db - sustain_db, release);
}

// A place counts only inside the bank and when its record starts with fm_voice_type. Negative
// places, -1 included, never count.
bool usable(std::span<const FmVoice> bank, int place) {
  return place >= 0 && static_cast<size_t>(place) < bank.size() && bank[place].record[0] == fm_voice_type;
}

// Tries the family's places in listed order, then bank place 0 as a last resort, then gives -1
// when even that is unusable.
int first_usable(const FamilyVoices& f, std::span<const FmVoice> bank) {
  for (int place : f.voices)
    if (usable(bank, place)) return place;
  return usable(bank, 0) ? 0 : -1;
}

// Gaps compare on comparable's log scale, so 0.1 s against 0.2 s counts as much as 1 s against 2
// s. Strict < keeps the earlier place on a tie, so the more typical voice wins. With no usable
// place it falls back to first_usable.
int nearest_decay(const FamilyVoices& f, double decay, std::span<const FmVoice> bank) {
  int best = -1;
  double best_gap = 0;
  for (int place : f.voices) {
    if (!usable(bank, place)) continue;
    const double gap = std::abs(comparable(voice_decay_seconds(bank[place])) - comparable(decay));
    if (best < 0 || gap < best_gap) best = place, best_gap = gap;
  }
  return best >= 0 ? best : first_usable(f, bank);
}

// Rank 1 goes to the smallest value, and a run of equal values shares the mean of the positions it
// spans. Example: {3, 1, 3} gives ranks {2.5, 1, 2.5}.
std::vector<double> ranks(std::span<const double> values) {
  std::vector<size_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The sort need not be stable: tied values all receive the same rank whatever their order.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> rank(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    // i and j are zero-based, so positions i + 1 to j + 1 average to (i + j) / 2 + 1.
    for (size_t k = i; k <= j; ++k) rank[order[k]] = (static_cast<double>(i + j) / 2) + 1;
    i = j + 1;
  }
  return rank;
}

}  // namespace

std::string_view sound_family_name(SoundFamily family) { return voices_of(family).name; }

// Families are tried in name_words order, and the first with any match wins, so "bassdrum" is a
// kick before bass is reached. On false, family is left as the caller had it.
bool family_from_name(std::string_view name, SoundFamily& family) {
  const NameParts parts = parts_of(name);
  for (const NameWords& n : name_words) {
    bool found = std::any_of(n.inside.begin(), n.inside.end(),
                             [&](std::string_view w) { return parts.letters.find(w) != std::string::npos; });
    for (std::string_view w : n.whole) found = found || std::find(parts.words.begin(), parts.words.end(), w) != parts.words.end();
    if (found) {
      family = n.family;
      return true;
    }
  }
  return false;
}

// No sound data gives piano. Noise above 0.5 splits by decay and brightness into cymbal, hi-hat or
// snare. Pitched sounds split first by whether they sustain, then by brightness. Example:
// noisiness 0.2, decay 0.1 s and brightness 0.03 is short and dark, so kick.
SoundFamily family_from_sound(const SampleProfile& s) {
  if (!s.has_sound()) return SoundFamily::piano;
  if (s.noisiness > 0.5) {
    // Endless noise or noise lasting over 0.6 s is a cymbal. Noise shorter than 80 ms or brighter
    // than 0.35 is a hi-hat, and the rest is a snare.
    if (s.decay_seconds == sustains || s.decay_seconds > 0.6) return SoundFamily::cymbal;
    if (s.decay_seconds < 0.08 || s.brightness > 0.35) return SoundFamily::hihat;
    return SoundFamily::snare;
  }
  if (s.decay_seconds == sustains) {
    if (s.brightness < 0.04) return SoundFamily::bass;
    return s.brightness > 0.2 ? SoundFamily::lead : SoundFamily::sustained;
  }
  if (s.decay_seconds < 0.12) return s.brightness < 0.06 ? SoundFamily::kick : SoundFamily::pitched_percussion;
  return s.brightness < 0.04 ? SoundFamily::bass : SoundFamily::plucked;
}

double voice_decay_seconds(const FmVoice& voice) {
  // The carrier always sounds; with connection bit 0 the modulator only shapes it, so its envelope
  // is not counted.
  double decay = operator_decay(carrier_of(voice));
  // Connection 1 adds the modulator to the output: the voice lasts as long as either sounds.
  if ((channel_c0(voice) & 1) != 0) decay = std::max(decay, operator_decay(modulator_of(voice)));
  return decay;
}

// by_name records whether the name decided the family. Without sound data there is no decay to
// compare, so the family's first usable voice is taken.
VoiceChoice choose_voice_for_sample(const SampleProfile& sample, std::span<const FmVoice> bank) {
  VoiceChoice choice;
  choice.by_name = family_from_name(sample.name, choice.family);
  if (!choice.by_name) choice.family = family_from_sound(sample);
  const FamilyVoices& f = voices_of(choice.family);
  choice.bank_index = sample.has_sound() ? nearest_decay(f, sample.decay_seconds, bank) : first_usable(f, bank);
  return choice;
}

// Bank names compare by letters alone, ignoring case, spaces, digits and punctuation, so
// "Slap-Bass 1" matches a voice named "SLAPBASS". A name without letters skips this search.
VoiceChoice choose_voice_for_name(std::string_view name, std::span<const FmVoice> bank) {
  VoiceChoice choice;
  const std::string letters = parts_of(name).letters;
  for (size_t i = 0; i < bank.size() && !letters.empty(); ++i)
    if (usable(bank, static_cast<int>(i)) && parts_of(bank[i].name).letters == letters) {
      choice.bank_index = static_cast<int>(i);
      choice.by_name = true;
      // The family is only reported here; if the words name none, it stays piano even though the
      // voice was found by name.
      family_from_name(name, choice.family);
      return choice;
    }
  // When the words name no family, family stays piano and piano's first usable voice is taken.
  choice.by_name = family_from_name(name, choice.family);
  choice.bank_index = first_usable(voices_of(choice.family), bank);
  return choice;
}

// Pearson's coefficient of the two rank lists. Averaged ranks keep their sum, so each list's mean
// is (n + 1) / 2 even with ties. Fewer than two values, or a list with no spread, gives 0. Only
// a's length drives the loop, so the lists must be equally long.
double rank_correlation(std::span<const double> a, std::span<const double> b) {
  const std::vector<double> ra = ranks(a), rb = ranks(b);
  const double n = static_cast<double>(ra.size());
  if (ra.size() < 2) return 0;
  const double mean = (n + 1) / 2;
  double xy = 0, xx = 0, yy = 0;
  for (size_t i = 0; i < ra.size(); ++i) {
    xy += (ra[i] - mean) * (rb[i] - mean);
    xx += (ra[i] - mean) * (ra[i] - mean);
    yy += (rb[i] - mean) * (rb[i] - mean);
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

}  // namespace nw
