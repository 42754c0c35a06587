#include "shell/file_dialog.h"

#include <algorithm>
#include <vector>

#include "files/file_dialog_listing.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/letters.h"
#include "screen/input.h"
#include "screen/primitives.h"
#include "screen/text.h"
#include "files/error_report.h"
#include "program/program.h"
#include "screen/screen_layout.h"
#include "shell/settings_store.h"

namespace nw {
namespace {

namespace L = layout;

constexpr uint8_t file_colour = L::black, directory_colour = L::dark_purple, panel_purple = L::field_purple;
constexpr uint8_t mask_colour = L::light_purple, name_colour = L::black;
constexpr int character_w = 4;  // one character at width factor 1
constexpr int name_x = L::files_name_field.x, name_y = L::files_name_field.y;
constexpr int name_right = L::files_name_field.x + L::files_name_field.w;  // the cursor stops here: 12 characters
constexpr int visible_rows = L::files_list_rows;
constexpr int scroll_step = 9;
constexpr int wheel_step = 3;  // rows per notch of the wheel, as desktop lists scroll

void fill(uint8_t* screen, const L::Rect& r, uint8_t colour) { fill_screen_rect(screen, r.x, r.y, r.w, r.h, colour); }

// Drive 0 (A) to 11 (L) under the pointer, or -1.
int drive_at(int x, int y) {
  for (int r = 0; r < L::files_drive_rows; ++r)
    for (int c = 0; c < 2; ++c)
      if (L::files_drive(c, r).hit(x, y)) return 2 * r + c;
  return -1;
}

struct FileDialog {
  FileDialog(Program& program_in, const std::string& mask_in) : program(program_in), mask(mask_in) {}

  Program& program;
  std::string mask;
  int directory_count = 0;  // records 0 .. directory_count - 1 are directories
  int total = 0;
  int top = 0;              // the first visible record
  std::string name_text;    // what OK returns
  std::string selected;     // the file the last click chose; a second click on it returns it
  // A bank's voices listed instead of files: their row texts, and the one the last click chose.
  const std::vector<std::string>* entries = nullptr;
  int chosen_entry = -1;

  uint8_t* screen() { return program.screen(); }
  Buffer& records() { return program.scratch_buffer(); }
};

// The extension a typed name and the default name get: the mask's last three characters.
std::string mask_extension(const std::string& mask) { return mask.size() > 3 ? mask.substr(mask.size() - 3) : mask; }

uint16_t record_offset(int index) { return static_cast<uint16_t>(listing::record_size * index); }

void clear_list(FileDialog& d) { fill(d.screen(), L::files_list_area, panel_purple); }

void show_name(FileDialog& d, const std::string& text) {
  fill(d.screen(), L::files_name_field, panel_purple);
  draw_text(d.screen(), text, name_x, name_y, name_colour, 1);
}

// Directories first, then the files of the mask in the room left.
void read_listing(FileDialog& d) {
  DosFiles& files = d.program.machine.files;
  d.directory_count = list_directory(files, d.records(), "*.*", listing::directory_attribute, 0, listing::capacity);
  d.total = d.directory_count + list_directory(files, d.records(), d.mask, listing::archive_attribute,
                                               record_offset(d.directory_count),
                                               listing::capacity - d.directory_count);
}

// The listing from its top, the default name offered again.
void list_current_directory(FileDialog& d) {
  read_listing(d);
  d.top = 0;
  if (!d.program.song_file_base.empty()) {
    d.name_text = d.program.song_file_base + "." + mask_extension(d.mask);
    show_name(d, d.name_text);
  }
}

// After a change of drive or directory nothing chosen in the old listing stands: the field is
// cleared on screen too, so it never shows a name that OK would not return.
void relist(FileDialog& d) {
  d.name_text.clear();
  d.selected.clear();
  show_name(d, "");
  clear_list(d);
  list_current_directory(d);
}

// A listed bank voice: its number and as much of its name as a row holds.
std::string entry_row_text(const FileDialog& d, int index) {
  return upper_case(zero_padded(index + 1, 3) + " " + (*d.entries)[index]).substr(0, 12);
}

void draw_rows(FileDialog& d) {
  const int rows = std::min(visible_rows, d.total - d.top);
  for (int i = 0; i < rows; ++i) {
    const int index = d.top + i;
    const std::string text = d.entries != nullptr ? entry_row_text(d, index) : record_row_text(d.records(), record_offset(index));
    draw_text(d.screen(), text, L::files_list_area.x, L::files_list_row_y(i),
              index < d.directory_count ? directory_colour : file_colour, 2);
  }
}

std::string next_key(Program& program) {
  for (;;)
    if (std::string k = program.machine.keyboard.read_key(); !k.empty()) return k;
}

// The name typed into the field, straight from the keyboard: digits, letters and "." up to the
// field's end, Backspace, Escape (empties it), Enter (adds the mask's extension).
void type_name(FileDialog& d) {
  show_name(d, "");
  d.name_text.clear();
  int cursor = name_x;
  for (;;) {
    const char c = upper_case(next_key(d.program)[0]);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '.') {
      if (cursor < name_right) {
        d.name_text += c;
        draw_text(d.screen(), std::string(1, c), cursor, name_y, name_colour, 1);
        cursor += character_w;
      }
    } else if (c == key::backspace) {
      cursor -= character_w;
      if (cursor < name_x) {
        cursor = name_x;
      } else {
        draw_text(d.screen(), d.name_text.substr(d.name_text.size() - 1), cursor, name_y, panel_purple, 1);
        d.name_text.pop_back();
      }
    } else if (c == key::escape) {
      d.name_text.clear();
      show_name(d, "");
      return;
    } else if (c == key::enter) {
      d.name_text += "." + mask_extension(d.mask);
      return;
    }
  }
}

// DOS read "SONGS." as the directory SONGS; the host needs the name without the dot.
std::string directory_path(const std::string& name) {
  if (name == "." || name == ".." || name.empty() || name.back() != '.') return name;
  return name.substr(0, name.size() - 1);
}

void change_directory(FileDialog& d, const std::string& name) {
  if (const FileResult r = d.program.machine.files.change_directory(directory_path(name)); !r.ok())
    error_report(d.program.status_message, r.error);
  relist(d);  // in the new directory, or again in the unchanged one
}

void select_drive(FileDialog& d, int drive) {
  // A letter with no folder behind it is a drive without a disk: the listing stays as it was.
  if (const FileResult r = d.program.machine.files.select_drive(drive); !r.ok()) {
    error_report(d.program.status_message, r.error);
    return;
  }
  relist(d);
}

// A click on row i. Returns true when it picked a file for the second time in a row.
bool click_row(FileDialog& d, int i) {
  const int index = d.top + i;
  if (index >= d.total) return false;  // below the last record there is nothing to pick
  if (d.entries != nullptr) {
    show_name(d, entry_row_text(d, index));
    if (index == d.chosen_entry) return true;
    d.chosen_entry = index;
    return false;
  }
  const std::string name = record_name(d.records(), record_offset(index));
  if (index < d.directory_count) {
    change_directory(d, name);
    return false;
  }
  show_name(d, name);
  d.name_text = name;
  if (!name.empty() && name == d.selected) return true;
  d.selected = name;
  return false;
}

// The list moved by `rows` (up when negative), never before the first record nor past the last
// full page.
void scroll_by(FileDialog& d, int rows) {
  d.top = std::clamp(d.top + rows, 0, std::max(d.total - visible_rows, 0));
  clear_list(d);
}

// Files put into the folder from outside while the box is open (a web page's dropped files): listed
// at once, the list still scrolled where it was and the name field as the user left it.
void relist_in_place(FileDialog& d) {
  read_listing(d);
  scroll_by(d, 0);
}

// One click; true when the dialog closes with d.name_text as its answer.
bool handle_click(FileDialog& d, int x, int y) {
  if (L::files_ok.hit(x, y)) return true;
  if (L::files_cancel.hit(x, y)) {
    d.name_text.clear();
    d.chosen_entry = -1;
    return true;
  }
  if (L::files_scroll_up.hit(x, y)) scroll_by(d, -scroll_step);
  if (L::files_scroll_down.hit(x, y)) scroll_by(d, scroll_step);
  // A bank's list has no name to type and no drive to change.
  if (d.entries == nullptr && L::files_name_region.hit(x, y)) type_name(d);
  if (const int drive = drive_at(x, y); d.entries == nullptr && drive >= 0) select_drive(d, drive);
  // Neighbouring rows share one pixel line, the top line of the lower row's text: a click there
  // acts on that lower row, the one whose name is under the pointer, and never on two.
  for (int i = visible_rows - 1; i >= 0; --i)
    if (L::files_list_row(i).hit(x, y)) return click_row(d, i);
  return false;
}

// The box on the screen over what it covers, its mask field showing `mask` and its list filled by
// `fill_list`, until OK, CANCEL or a second click closes it; what it covered is put back then.
void run_box(Program& program, FileDialog& d, const std::string& mask, void (*fill_list)(FileDialog&)) {
  uint8_t* screen = program.screen();
  const L::Rect face = L::files_box_face;
  const uint16_t box = screen_offset(L::files_box_x, L::files_box_y);
  std::vector<uint8_t> saved(static_cast<size_t>(face.w) * face.h);
  save_rect(screen, box, saved.data(), 0, face.w, face.h, 320);
  copy_rect(program.sprite_sheet_picture().bytes.data(), screen_offset(face.x, face.y), screen, box, face.w, face.h,
            320);

  fill(screen, L::files_mask_field, panel_purple);
  draw_text(screen, mask, L::files_mask_field.x, L::files_mask_field.y, mask_colour, 1);
  fill_list(d);

  for (;;) {
    draw_rows(d);
    Ui ui = program.ui();
    ui.watches_folder = d.entries == nullptr;  // a bank's list is not the folder's
    const InputEvent input = poll_input(ui);
    if (input.folder_changed) relist_in_place(d);
    if (input.key == "O") break;
    if (input.key == "C") {
      d.name_text.clear();
      d.chosen_entry = -1;
      break;
    }
    if (input.wheel != 0) scroll_by(d, -input.wheel * wheel_step);
    if (input.button != 1) continue;
    if (handle_click(d, program.pointer.pointer_x, program.pointer.pointer_y)) break;
  }

  restore_rect(saved.data(), 0, screen, box, face.w, face.h, 320);
}

}  // namespace

std::string file_dialog(Program& program, const std::string& mask) {
  go_to_remembered_folder(program, mask);
  FileDialog d(program, mask);
  run_box(program, d, mask, list_current_directory);
  if (!d.name_text.empty()) remember_folder(program, mask);
  return d.name_text;
}

int pick_from_list(Program& program, const std::string& title, const std::vector<std::string>& entries) {
  const std::string shown_title = title.substr(0, L::files_mask_field.w / character_w);
  FileDialog d(program, shown_title);
  d.entries = &entries;
  run_box(program, d, shown_title, [](FileDialog& box) { box.total = static_cast<int>(box.entries->size()); });
  return d.chosen_entry;
}

}  // namespace nw
