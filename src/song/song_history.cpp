/*
 * Turns the changes a song reports into steps that can be undone. song_changed adds each change to
 * the open step, or makes it a step of its own. push appends a step, and trim drops the oldest
 * ones past the step or byte limit. undo and redo replay a step's before or after values through
 * the song's own writers. While they do, applying_ keeps those writes from being recorded again.
 * saved_at_ follows the saved state as steps are added, dropped or moved between the two deques.
 */
#include "song/song_history.h"

#include <cstdio>

namespace nw {

// An estimate of the memory a step holds, counted by capacity. bytes_ is the running sum of these
// that trim compares with max_bytes.
size_t SongHistory::cost(const EditStep& step) {
  size_t total = sizeof(EditStep) + step.label.capacity();
  for (const SongChange& c : step.changes) total += sizeof(SongChange) + c.before.capacity() + c.after.capacity();
  return total;
}

void SongHistory::song_changed(const Song&, const SongChange& change) {
  // Counted before the applying_ test, so undo and redo still count as changes.
  ++change_count_;
  if (applying_) return;
  // A loaded or closed song cannot be undone into: the history restarts, with the new song
  // counting as saved.
  if (change.kind == SongChange::Kind::whole_song) {
    clear(true);
    return;
  }
  if (depth_ > 0) {
    open_.changes.push_back(change);
    return;
  }
  EditStep single;
  single.label = "EDIT";
  single.changes.push_back(change);
  push(std::move(single));
}

void SongHistory::open_step(const std::string& label, const EditPlace& place) {
  // Only the outermost open sets the label and place; inner ones only deepen the nesting.
  if (depth_++ > 0) return;
  open_ = EditStep{label, place, {}};
}

void SongHistory::close_step() {
  if (depth_ == 0 || --depth_ > 0) return;
  if (!open_.changes.empty()) push(std::move(open_));
  open_ = EditStep{};
}

void SongHistory::push(EditStep&& step) {
  // A new step after undoing forgets what could have been redone; a saved state among it is gone.
  if (!undone_.empty()) {
    // Example: saved with 5 steps done, then two undone, then a new step. saved_at_ 5 exceeds 3,
    // so no sequence of steps can return to the saved state.
    if (saved_at_ > static_cast<long>(done_.size())) saved_at_ = -1;
    for (const EditStep& s : undone_) bytes_ -= cost(s);
    undone_.clear();
  }
  bytes_ += cost(step);
  done_.push_back(std::move(step));
  trim();
}

void SongHistory::trim() {
  while (!done_.empty() && (done_.size() > max_steps || bytes_ > max_bytes)) {
    bytes_ -= cost(done_.front());
    done_.pop_front();
    if (saved_at_ >= 0) --saved_at_;  // at 0 the saved state falls off: -1, never again
  }
}

void SongHistory::clear(bool saved) {
  done_.clear();
  undone_.clear();
  open_ = EditStep{};
  depth_ = 0;
  bytes_ = 0;
  saved_at_ = saved ? 0 : -1;
}

const EditStep* SongHistory::apply(Song& song, std::deque<EditStep>& from, std::deque<EditStep>& to,
                                   bool backwards) {
  if (from.empty()) return nullptr;
  EditStep step = std::move(from.back());
  from.pop_back();
  applying_ = true;
  const auto put = [&](const SongChange& c) {
    if (c.kind == SongChange::Kind::bytes)
      write_range(song, c.store, c.range, backwards ? c.before : c.after);
    else if (c.kind == SongChange::Kind::value)
      set_song_value(song, c.value, backwards ? c.old_value : c.new_value);
  };
  // Undo replays the changes last to first. Where two changes touched the same bytes, the earliest
  // change's before is then what remains.
  if (backwards)
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) put(*it);
  else
    for (const SongChange& c : step.changes) put(c);
  applying_ = false;
  to.push_back(std::move(step));
  // The pointer stays valid only until the deques next change.
  return &to.back();
}

const EditStep* SongHistory::undo(Song& song) { return apply(song, done_, undone_, true); }
const EditStep* SongHistory::redo(Song& song) { return apply(song, undone_, done_, false); }

std::string place_text(const EditPlace& place) {
  char text[40];
  switch (place.kind) {
    case EditPlace::Kind::cell:
      std::snprintf(text, sizeof text, "PAT %03d ROW %02d TRK %02d", place.pattern, place.row, place.track + 1);
      return text;
    case EditPlace::Kind::voice:
      std::snprintf(text, sizeof text, "INSTRUMENT %02X", place.instrument);
      return text;
    case EditPlace::Kind::panel: break;
  }
  return {};
}

}  // namespace nw
