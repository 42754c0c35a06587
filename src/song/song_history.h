#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "song/song.h"

namespace nw {

// Where a change was made, so that undoing it can show the place: a cell of a pattern, an
// instrument's FM voice, or a value of the panel.
struct EditPlace {
  enum class Kind : uint8_t { panel, cell, voice } kind = Kind::panel;
  int pattern = 0, row = 0, track = 0;  // a cell
  int instrument = 0;                   // a voice (1..64)
};

// One user action: every change the edit operations made while it was open, undone and redone as
// one, with what the STATUS line calls it ("NOTE", "LENGTH", ...).
struct EditStep {
  std::string label;
  EditPlace place;
  std::vector<SongChange> changes;
};

// Every change to the song since it was started, loaded or closed, as steps that can be undone and
// redone. It is the song's watcher: the edit operations report to it, and it groups what they
// report into the step that is open (a change made with no step open is a step of its own). It
// keeps the changes, never copies of the stores: a typed cell costs tens of bytes.
class SongHistory final : public SongWatcher {
 public:
  static constexpr size_t max_steps = 10000;
  static constexpr size_t max_bytes = size_t{64} << 20;

  void song_changed(const Song& song, const SongChange& change) override;

  // Steps nest: only the outermost one counts, so an action built of others is still one step.
  void open_step(const std::string& label, const EditPlace& place);
  void close_step();

  bool can_undo() const { return !done_.empty(); }
  bool can_redo() const { return !undone_.empty(); }
  // Undoes (redoes) the last step on the song, which must be the one the steps were made on.
  // Returns the step, or nullptr when there is none.
  const EditStep* undo(Song& song);
  const EditStep* redo(Song& song);

  // Whether the song differs from the last file saved or loaded (a new song counts as saved: there
  // is nothing of it to lose).
  bool modified() const { return saved_at_ != static_cast<long>(done_.size()); }
  void mark_saved() { saved_at_ = static_cast<long>(done_.size()); }
  // Drops every step; the song as it is now counts as saved when `saved`.
  void clear(bool saved = true);
  // Counts every change to the song, undone and redone ones too: whoever keeps a copy of the song
  // (the autosave) compares it with the count it last saw.
  uint64_t change_count() const { return change_count_; }

  size_t steps() const { return done_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  static size_t cost(const EditStep& step);
  void push(EditStep&& step);
  void trim();
  const EditStep* apply(Song& song, std::deque<EditStep>& from, std::deque<EditStep>& to, bool backwards);

  std::deque<EditStep> done_, undone_;
  EditStep open_;
  int depth_ = 0;
  bool applying_ = false;
  long saved_at_ = 0;  // done_.size() when the song was as saved; -1 when no longer reachable
  size_t bytes_ = 0;
  uint64_t change_count_ = 0;
};

// The STATUS line's name of a place: "PAT 001 ROW 12 TRK 03", "INSTRUMENT 05", or nothing.
std::string place_text(const EditPlace& place);

}  // namespace nw
