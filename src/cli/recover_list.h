#pragma once
#include <string>

namespace nw {

class RecoveryStore;

// `notewright --recover-list`: one line per recovery copy the tracker would offer at its next start
// (its path, when it was last written, the song's file and name), or a line saying there is none.
// A damaged copy is listed as such: the tracker would set it aside.
std::string recover_list_text(RecoveryStore& store);
int recover_list();

}  // namespace nw
