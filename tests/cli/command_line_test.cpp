/*
 * Checks how parse_command_line sorts its arguments: no argument or one plain name starts the
 * tracker with that input, two names or an unknown option are invalid, and --dump followed by a
 * file selects the dump command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace nw {
namespace {

TEST(CommandLine, APlainNameStartsTheTrackerWithThatSongOpen) {
  const CommandLine none = parse_command_line({});
  EXPECT_EQ(none.kind, CommandKind::tracker);
  EXPECT_EQ(none.input, "");
  const CommandLine song = parse_command_line({"songs/My Tune.nwt"});
  EXPECT_EQ(song.kind, CommandKind::tracker);
  EXPECT_EQ(song.input, "songs/My Tune.nwt");
  const CommandLine two = parse_command_line({"a.nwt", "b.nwt"});
  EXPECT_EQ(two.kind, CommandKind::invalid);
  // The error text has to name the surplus argument, so the user sees which one was refused.
  EXPECT_NE(two.error.find("b.nwt"), std::string::npos) << two.error;
  EXPECT_EQ(parse_command_line({"--nonsense"}).kind, CommandKind::invalid);
  EXPECT_EQ(parse_command_line({"--dump", "a.nwt"}).kind, CommandKind::dump);
}

}  // namespace
}  // namespace nw
