#include <gtest/gtest.h>

#include "song/session.h"
#include "song/song_layout.h"
#include "song/song_voices.h"

namespace nw {
namespace {

struct SongVoices : ::testing::Test {
  Song song;
  Session session;

  void open(int device) {
    session.voices = 3;
    session.device_choice = device - 1;
    start_song(song, session, device);
  }
  void note(int pattern, int row, int track, uint8_t note_byte, uint8_t instrument) {
    const uint16_t at = cell_offset(song.tracks, pattern, row, track);
    song.pattern_store.at(at) = note_byte;
    song.pattern_store.at(static_cast<uint16_t>(at + cell_instrument)) = instrument;
  }
  void voice(int instrument) { song.song_header.at(instrument_record_offset(instrument)) = fm_voice_type; }
};

TEST_F(SongVoices, OnlyInstrumentsThatStrikeNotesOfPlayedPositionsCount) {
  open(2);
  note(0, 0, 0, 0x41, 1);   // voiced
  note(0, 1, 1, 0x41, 2);   // silent
  note(0, 2, 2, 0x41, 2);   // the same one again
  note(0, 3, 0, 0, 3);      // no note: strikes nothing
  note(0, 4, 1, 0x41, 90);  // no record to give a voice to, but silent all the same
  note(1, 0, 0, 0x41, 4);   // pattern 1 is not in the order list's played part
  voice(1);
  const SilentInstruments count = silent_instruments(song);
  EXPECT_EQ(count.used, 3);
  EXPECT_EQ(count.silent, 2);
  EXPECT_EQ(count.silent_records, (std::vector<int>{2}));
  EXPECT_EQ(silent_instruments_notice(song), "2 INSTRUMENTS HAVE NO VOICE - V GIVES THEM VOICES");

  voice(2);
  EXPECT_EQ(silent_instruments_notice(song), "1 INSTRUMENT HAS NO VOICE - V GIVES THEM VOICES");
}

TEST_F(SongVoices, ASpeakerSongNeedsNoVoiceAndAVoicedSongSaysNothing) {
  open(1);
  note(0, 0, 0, 0x41, 5);
  EXPECT_EQ(silent_instruments(song).silent, 1);
  EXPECT_EQ(silent_instruments_notice(song), "");
  open(2);
  note(0, 0, 0, 0x41, 5);
  voice(5);
  EXPECT_EQ(silent_instruments_notice(song), "");
}

}  // namespace
}  // namespace nw
