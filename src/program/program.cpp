#include "program/program.h"

#include "platform/display.h"

namespace nw {

uint8_t* Program::screen() { return machine.display.frame_buffer(); }

}  // namespace nw
