#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nw {

// DOS knew every file by an 8.3 name: up to 8 characters, a dot, up to 3 characters, upper case.
// A host name that fits is that name upper-cased. One that does not gets an alias the way the
// long-name DOS of the time made them: the first six usable characters, "~" and a number, then the
// first three characters of the last extension ("notewright song.nwt" -> "NOTEWR~1.NWT"). The
// numbers are handed out over the whole folder in host-name order, so the listing that shows an
// alias and the open that receives it agree on which file it stands for.

// True when the name is already an 8.3 name (in any case): "SONG.MOD", "song.mod", "..", "A".
bool fits_short_name(std::string_view host_name);

// The 8.3 name of each host name of one folder, in the order given.
std::vector<std::string> short_names(const std::vector<std::string>& host_names);

// The host name of the folder's entry whose 8.3 name is `short_name` (case ignored); empty when none.
std::string host_name_for_short_name(const std::string& folder, std::string_view short_name);

// Every entry name of a folder ("." and ".." included), in the host's order; empty if unreadable.
std::vector<std::string> folder_entry_names(const std::string& folder);

}  // namespace nw
