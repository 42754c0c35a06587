#pragma once
#include <cstdint>
#include <string>

namespace nw {

struct Program;

// How long a change waits before the recovery copy takes it. The copy is then at most this plus a
// frame behind the song (well within the two seconds promised), and a stream of edits is written
// once a second, not once a key.
inline constexpr uint64_t autosave_delay_ms = 1000;

// The autosave's look at the song, run whenever the program reads the keyboard (every screen
// does, many times a second). While the song has changes not saved, a copy of it and of the
// session values goes to the recovery folder once they have waited autosave_delay_ms; when there
// is nothing left to lose (saved, undone back to the file, closed), the copy is removed. A write
// that fails is said once (autosave_notice) and tried again; editing goes on.
void autosave_chore(Program& program);

// The song is left on purpose (QUIT or the window closed, with the user's OK): its copy goes.
void discard_recovery_copy(Program& program);

// The autosave's failure for the STATUS line, given once; empty when there is none.
std::string take_autosave_notice(Program& program);

// At start-up: each copy left by a tracker that is no longer running, newest first, is offered
// in the dialog box. OK opens it as it was (the panel, the file name, the modified mark) and makes
// it this process's own copy; CANCEL moves it aside under a dated name. A damaged copy is moved
// aside as damaged and named on the STATUS line. Once a song is open the rest wait for the next start.
void offer_recovered_songs(Program& program);

}  // namespace nw
