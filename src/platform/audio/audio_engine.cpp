#include "platform/audio/audio_engine.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "platform/audio/opl_pair.h"
#include "platform/audio/speaker_synth.h"

namespace nw {
namespace {

constexpr size_t max_chunk_frames = 64;  // keeps the lock short for the main thread

// The output sample nearest to a PIT time given in units of 1 / (1193182 x rate) s.
uint64_t nearest_sample(uint64_t time_units) { return (time_units + pit_clock_hz / 2) / pit_clock_hz; }

}  // namespace

AudioEngine::AudioEngine(uint32_t sample_rate)
    : sample_rate_(sample_rate),
      opl_(std::make_unique<OplPair>(sample_rate)),
      speaker_(std::make_unique<SpeakerSynth>(sample_rate)) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::hold_interrupts() { lock_.lock(); }
void AudioEngine::release_interrupts() { lock_.unlock(); }

void AudioEngine::stirred() {
  quiet_frames_ = 0;
  if (activity_hook_) activity_hook_();
}

void AudioEngine::port_operation(PortOp op, uint16_t reg, uint8_t value, OplChip chip) {
  stirred();
  if (recording_)
    recorded_.push_back(PortEvent{samples_rendered_, ticks_since_install_, op, reg, value, chip, in_tick_});
}

void AudioEngine::note_input() {
  std::lock_guard guard(lock_);
  stirred();
}

void AudioEngine::set_activity_hook(std::function<void()> hook) {
  std::lock_guard guard(lock_);
  activity_hook_ = std::move(hook);
}

uint64_t AudioEngine::quiet_frames() const {
  std::lock_guard guard(lock_);
  return quiet_frames_;
}

void AudioEngine::install_tick_routine(TickRoutine* routine) {
  std::lock_guard guard(lock_);
  port_operation(PortOp::install_tick_routine, 0, 0, OplChip::both);
  tick_routine_ = routine;
  ticks_since_install_ = 0;
  // The first tick runs before the next output sample; tick n follows n periods later. The timer
  // always runs (divisor 0 is its standard 65536), so a routine is never left waiting.
  next_tick_time_ = samples_rendered_ * pit_clock_hz;
}

void AudioEngine::restore_timer_routine() {
  std::lock_guard guard(lock_);
  port_operation(PortOp::restore_timer_routine, 0, 0, OplChip::both);
  tick_routine_ = nullptr;
}

void AudioEngine::set_timer_rate(uint16_t divisor) {
  std::lock_guard guard(lock_);
  port_operation(PortOp::set_timer_rate, divisor, 0, OplChip::both);
  // The counter takes a new reload when it next runs out: the tick already counting keeps its
  // time and the period after it is the new one.
  timer_divisor_ = divisor;
}

void AudioEngine::acknowledge_tick() {
  std::lock_guard guard(lock_);
  port_operation(PortOp::acknowledge_tick, 0, 0, OplChip::both);
}

void AudioEngine::speaker_tone_mode() {
  std::lock_guard guard(lock_);
  port_operation(PortOp::speaker_tone_mode, 0, 0, OplChip::both);
  speaker_->write(SpeakerSynth::control_port, 0xB6);
}

void AudioEngine::speaker_divisor(uint16_t divisor) {
  std::lock_guard guard(lock_);
  port_operation(PortOp::speaker_divisor, divisor, 0, OplChip::both);
  speaker_->write(SpeakerSynth::count_port, static_cast<uint8_t>(divisor & 0xFF));
  speaker_->write(SpeakerSynth::count_port, static_cast<uint8_t>(divisor >> 8));
}

void AudioEngine::speaker_on() {
  std::lock_guard guard(lock_);
  port_operation(PortOp::speaker_on, 0, 0, OplChip::both);
  port_61_ |= 0x03;
  speaker_->write(SpeakerSynth::gate_port, port_61_);
}

void AudioEngine::speaker_off() {
  std::lock_guard guard(lock_);
  port_operation(PortOp::speaker_off, 0, 0, OplChip::both);
  port_61_ &= 0xFC;
  speaker_->write(SpeakerSynth::gate_port, port_61_);
}

void AudioEngine::opl_write(uint8_t reg, uint8_t value, OplChip chip) {
  std::lock_guard guard(lock_);
  port_operation(PortOp::opl_write, reg, value, chip);
  if (chip != OplChip::right) opl_->write(0, reg, value);
  if (chip != OplChip::left) opl_->write(1, reg, value);
}

void AudioEngine::set_sound_output(const SoundOutput& output) {
  {
    std::lock_guard<std::recursive_mutex> held(lock_);
    output_ = output;
  }
  // Reopening a device waits for its callback, which takes the lock: never call it holding it.
  if (follow_output_) follow_output_(output);
}

SoundOutput AudioEngine::sound_output() const {
  std::lock_guard<std::recursive_mutex> held(lock_);
  return output_;
}

void AudioEngine::set_opl_stereo(bool stereo) {
  std::lock_guard guard(lock_);
  stereo_ = stereo;
}

void AudioEngine::run_due_ticks() {
  while (tick_routine_ != nullptr && nearest_sample(next_tick_time_) <= samples_rendered_) {
    // The reload in force when the tick fires sets the time of the one after it.
    const uint32_t counts = timer_divisor_ == 0 ? 65536u : timer_divisor_;
    next_tick_time_ += static_cast<uint64_t>(counts) * sample_rate_;
    in_tick_ = true;
    tick_routine_->tick();
    in_tick_ = false;
    ++ticks_run_;
    ++ticks_since_install_;
  }
}

void AudioEngine::render(int16_t* out, size_t frames) {
  std::array<int32_t, max_chunk_frames * 2> mix;
  while (frames > 0) {
    std::lock_guard guard(lock_);
    run_due_ticks();
    size_t chunk = std::min(frames, max_chunk_frames);
    if (tick_routine_ != nullptr)
      chunk = static_cast<size_t>(std::min<uint64_t>(chunk, nearest_sample(next_tick_time_) - samples_rendered_));
    const std::span<int32_t> frames_mix(mix.data(), chunk * 2);
    std::fill(frames_mix.begin(), frames_mix.end(), 0);
    const bool chips_rest = opl_->render(stereo_, frames_mix);
    speaker_->render(frames_mix);
    const bool quiet = tick_routine_ == nullptr && chips_rest && speaker_->silent();
    quiet_frames_ = quiet ? quiet_frames_ + chunk : 0;
    for (const int32_t v : frames_mix) *out++ = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    samples_rendered_ += chunk;
    frames -= chunk;
  }
}

uint64_t AudioEngine::samples_rendered() const {
  std::lock_guard guard(lock_);
  return samples_rendered_;
}

uint64_t AudioEngine::ticks_run() const {
  std::lock_guard guard(lock_);
  return ticks_run_;
}

uint64_t AudioEngine::ticks_since_install() const {
  std::lock_guard guard(lock_);
  return ticks_since_install_;
}

void AudioEngine::set_recording(bool on) {
  std::lock_guard guard(lock_);
  recording_ = on;
}

std::vector<PortEvent> AudioEngine::take_recording() {
  std::lock_guard guard(lock_);
  return std::exchange(recorded_, {});
}

}  // namespace nw
