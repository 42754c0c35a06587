/*
 * Checks the INSTRUMEN menu command's guard. With device 0 or 1, or with instrument 0, it does
 * nothing and leaves the queued clicks unread. With device 2 or 3 and instrument 64, it opens the
 * editor, which takes ON/OFF and EXIT and writes the default voice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editors/fm_voice_editor_test_support.h"
#include "shell/menu_commands.h"

namespace nw::test {
namespace {

struct Refusal {
  int active_device;
  int current_instrument;
};

TEST_F(FmEditorTest, InstrumenActsOnlyForAnFmSongWithAnInstrument) {
  for (const Refusal r : {Refusal{0, 5}, Refusal{1, 5}, Refusal{2, 0}, Refusal{3, 0}}) {
    program.song.active_device = r.active_device;
    program.session.current_instrument = r.current_instrument;
    std::vector<uint8_t> screen_before(program.screen(), program.screen() + 64000);
    click(fm_on_off_point());
    click(fm_exit_point());
    perform_menu_command(program, slot_instrument);
    EXPECT_FALSE(machine.script_done()) << "device " << r.active_device << " instrument " << r.current_instrument;
    EXPECT_EQ(std::vector<uint8_t>(program.screen(), program.screen() + 64000), screen_before);
    EXPECT_EQ(record(5, 0), 0);
    // The clicks meant for the editor were not taken: run them through it to empty the script.
    EXPECT_TRUE(run(1));
    // Those clicks switched instrument 1 on, so its type byte goes back to 0 and each case starts
    // from the same record.
    record(1, 0) = 0;
  }
}

TEST_F(FmEditorTest, InstrumenEditsTheCurrentInstrumentAndLeavesItSelected) {
  for (int device : {2, 3}) {
    program.song.active_device = device;
    program.session.current_instrument = 64;
    record(64, 0) = 0;
    click(fm_on_off_point());
    click(fm_exit_point());
    perform_menu_command(program, slot_instrument);
    EXPECT_TRUE(machine.script_done());
    // Switching on from type 0 writes the default voice, whose byte 4 is 0x77.
    EXPECT_EQ(record(64, 0), 2) << "device " << device;
    EXPECT_EQ(record(64, 4), 0x77);
    EXPECT_EQ(program.session.current_instrument, 64);
  }
}

}  // namespace
}  // namespace nw::test
