#include "editors/note_preview.h"

#include "platform/display.h"
#include "platform/sound_ports.h"
#include "playback/note_tables.h"
#include "playback/sound_ops.h"
#include "files/error_report.h"
#include "program/program.h"

namespace nw {
namespace {

// The preview arrays hold note bytes 0..192; octaves 12..15, which F2 and a typed octave digit
// allow, lie beyond them. Such a note is an index error: it is reported on the STATUS line and
// not sounded, rather than played from whatever value lies past the arrays.
bool note_has_preview(Program& program, int note) {
  if (preview_note_in_range(note)) return true;
  error_report(program.status_message, error::index_out_of_range);
  return false;
}

}  // namespace

void preview_on_speaker(Program& program, int note) {
  if (!note_has_preview(program, note)) return;
  Display& display = program.machine.display;
  SoundPorts& ports = program.machine.sound;
  // Start on a frame boundary so the beep lasts 11 whole frames.
  display.wait_retrace();
  ports.speaker_tone_mode();
  ports.speaker_divisor(speaker_value(note));
  ports.speaker_on();
  for (int i = 0; i < speaker_preview_frames; ++i) display.wait_retrace();
  ports.speaker_off();
}

void preview_on_fm(Program& program, int note, const uint8_t* voice) {
  SoundPorts& ports = program.machine.sound;
  prepare_chip_for_preview(ports);
  if (voice != nullptr) load_voice(ports, 0, voice);
  if (!note_has_preview(program, note)) return;
  set_frequency(ports, 0, fm_value(note), key_on_bits);
}

void silence_fm_preview(Program& program) { silence_channel(program.machine.sound, 0); }

}  // namespace nw
