/*
 * Checks the song's text dump: cell_text renders one pattern cell as the pattern editor shows it,
 * and dump_song lists the header, the order, the instruments that have a name or a voice, and the
 * pattern rows.
 */
#include "cli/song_dump.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_machine.h"
#include "program/program.h"
#include "song/song_layout.h"

namespace nw::test {
namespace {

TEST(SongDump, CellsReadAsThePatternEditorShowsThem) {
  struct Case {
    uint8_t note, instrument, effect, parameter;
    const char* text;
  } cases[] = {
      {0x42, 0x1F, 0xF, 0x02, "C#4 1F F02"}, {0, 0, 0, 0, "---  0 000"},       {0x1C, 0x03, 0xA, 0x10, "B-1  3 A10"},
      {0x7D, 0x40, 0x0, 0xFF, "??7 40 0FF"}, {0xF1, 0xFF, 0xFF, 0x00, "C-F FF F00"},
  };
  for (const Case& c : cases) EXPECT_EQ(cell_text(c.note, c.instrument, c.effect, c.parameter), c.text) << c.text;
}

TEST(SongDump, ListsHeaderOrdersNamedInstrumentsAndEveryRow) {
  HeadlessMachine machine;
  Program program(machine.machine());
  program.song.active_device = 2;
  set_song_value(program.song, SongValue::tracks, 2);
  program.song.song_length = 2;
  set_order_entry(program.song, 1, 0);
  set_name(program.song, 0, "TUNE");
  set_name(program.song, 3, "BASS");
  program.song.song_header.at(instrument_record_offset(5)) = fm_voice_type;
  program.song.pattern_store.at(cell_offset(2, 0, 63, 1)) = 0x4A;
  const std::string dump = dump_song(program);
  EXPECT_NE(dump.find("NAME     \"TUNE\"\n"), std::string::npos);
  EXPECT_NE(dump.find("DEVICE   ADL (AdLib)\n"), std::string::npos);
  EXPECT_NE(dump.find("TRACKS   2\n"), std::string::npos);
  EXPECT_NE(dump.find("SPEED    428 "), std::string::npos);
  EXPECT_NE(dump.find("ORDER    000 000\n"), std::string::npos);
  EXPECT_NE(dump.find("INSTRUMENT 03 \"BASS\"\n"), std::string::npos);
  EXPECT_NE(dump.find("INSTRUMENT 05 \"\" VOICE 02 00"), std::string::npos);
  // Instrument 4 has neither a name nor a voice type, so it is left out, while instrument 5 is
  // listed with its VOICE bytes from the type byte alone.
  EXPECT_EQ(dump.find("INSTRUMENT 04"), std::string::npos);
  EXPECT_NE(dump.find("63 | ---  0 000 | A-4  0 000\n"), std::string::npos);
}

}  // namespace
}  // namespace nw::test
