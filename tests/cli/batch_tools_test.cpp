// The batch tools as a user meets them: the built executable run with its options, its output
// files read back with libsndfile and the VGM reader.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/command_line.h"
#include "shell/song_io.h"
#include "files/nwt_format.h"
#include "files/song_files.h"
#include "files/voice_files.h"
#include "files/files_fixture.h"
#include "../files/sample_module.h"
#include "cli/command_line.h"
#include "files/module_samples.h"
#include "platform/audio/audio_measure.h"
#include "playback/note_tables.h"
#include "playback/sequencer_render.h"
#include "song/song_layout.h"
#include "support/vgm_reader.h"

namespace nw::test {
namespace {

// Result of one run of the executable: its exit status, and all it wrote to standard output and
// standard error, read back from the files run redirects them into.
struct ToolRun {
  int status = 0;
  std::string out, err;
};

// One decoded audio file. A file that fails to open leaves rate and channels at 0, and frames()
// then returns 0 instead of dividing by zero.
struct Audio {
  int rate = 0, channels = 0;
  std::vector<int16_t> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes a whole file with libsndfile into 16-bit interleaved samples. If sf_open fails, it
// returns an empty Audio whose frames() is 0, so length checks on a missing output fail.
Audio read_audio(const std::filesystem::path& file) {
  Audio a;
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (f == nullptr) return a;
  a.rate = info.samplerate;
  a.channels = info.channels;
  // The buffer takes frames times channels samples, so the single sf_readf_short call below can
  // hold every frame of the file.
  a.samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_short(f, a.samples.data(), info.frames);
  sf_close(f);
  return a;
}

// Reads a whole text file into a string, as run does for the captured output streams and the dump
// test does for its golden file.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The song the tests render: 4 tracks on the AdLib, instrument 1 the default FM voice. Position 0
// holds A-4 on track 0 for 16 rows, then silence to the end of the pattern with an arpeggio note
// at row 32; position 1 plays C-5 and jumps back to position 0 at row 8 (C00), which ends a pass.
struct BatchTools : nw::testing::FilesFixture {
  // The timer divisor that frame_of_tick hands to tick_frame for every expected frame count in
  // these tests.
  static constexpr uint16_t divisor = 0x428F;

  // Runs the built notewright with the arguments pasted unquoted after its name. Its two output
  // streams go into out.txt and err.txt in the fixture folder and are read back, so each call
  // overwrites the previous run's captures.
  ToolRun run(const std::string& arguments) {
    const std::string command = std::string(NW_BINARY_DIR) + "/notewright " + arguments + " >" +
                                (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    ToolRun r;
    const int raw = std::system(command.c_str());
    // Only a normal exit gives its exit code. A process ended by a signal gives -1, which fails
    // both the checks for 0 and the checks for 1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out.txt");
    r.err = slurp(dir / "err.txt");
    return r;
  }

  // Writes one cell as four consecutive bytes (note, instrument, effect, parameter) at the offset
  // cell_offset gives for that track count. The tracks argument must be the layout the song will
  // have, e.g. 4 for the AdLib songs and 18 for the stereo ones. at() throws if the offset runs
  // past the pattern store.
  void put(int tracks, int pattern, int row, int track, uint8_t note, uint8_t instrument, uint8_t effect = 0,
           uint8_t parameter = 0) {
    const uint16_t at = cell_offset(tracks, pattern, row, track);
    program.song.pattern_store.at(at) = note;
    program.song.pattern_store.at(static_cast<uint16_t>(at + 1)) = instrument;
    program.song.pattern_store.at(static_cast<uint16_t>(at + 2)) = effect;
    program.song.pattern_store.at(static_cast<uint16_t>(at + 3)) = parameter;
  }

  // Copies a 13-byte FM voice record into instrument k's record in the song header, byte by byte
  // through at(), so a record running past the header throws.
  void default_voice(int k) {
    const uint8_t voice[13] = {2, 0x01, 0x10, 0xF0, 0x77, 0x00, 0x00, 0x01, 0x00, 0xF0, 0x77, 0x00, 0x00};
    for (int i = 0; i < 13; ++i) program.song.song_header.at(static_cast<uint16_t>(instrument_record_offset(k) + i)) = voice[i];
  }

  // Sets the session's device choice and voice count, starts the song on the device, names it and
  // instrument 1, gives instrument 1 the default voice and saves it into the fixture folder.
  // Cells, lengths and orders set before the call are saved with it, which the tests that call put
  // first rely on. A failed save is reported with the status message, but the path is still
  // returned.
  std::string make_song(int device, int voices, int device_choice, const std::string& file) {
    Song& s = program.song;
    program.session.device_choice = device_choice;
    program.session.voices = voices;
    start_song(s, program.session, device);
    set_name(program.song, 0, "BATCH TUNE");
    set_name(program.song, 1, "PIANO");
    default_voice(1);
    const std::string path = (dir / file).string();
    EXPECT_TRUE(save_song(program, path)) << program.status_message;
    return path;
  }

  // Builds the two-position song described above the fixture. A pass is 64 rows of position 0 plus
  // rows 0 to 8 of position 1, where the C00 jumps back: 64 + 9 = 73 rows.
  std::string make_fm_song() {
    program.song.song_length = 2;
    program.song.pattern_count = 2;
    // Order entry 1 plays pattern 1, and entry 0 keeps pattern 0.
    set_order_entry(program.song, 1, 1);
    put(4, 0, 0, 0, 0x4A, 1);                 // A-4, held
    put(4, 0, 16, 0, 0, 0, 0xF, 0x02);        // F02: key off
    put(4, 0, 32, 1, 0x41, 1, 0x0, 0x20);     // C-4 with an arpeggio
    put(4, 0, 33, 1, 0, 0, 0xF, 0x02);
    put(4, 1, 0, 2, 0x51, 1);                 // C-5
    put(4, 1, 8, 3, 0, 0, 0xC, 0x00);         // back to position 0: the end of a pass
    return make_song(2, 4, 1, "tune.nwt");
  }

  // Converts a tick count into a frame index at the given rate. For example, one pass of 73 rows
  // at four ticks a row is frame_of_tick(292, rate).
  static uint64_t frame_of_tick(uint64_t tick, uint32_t rate) { return tick_frame(tick, divisor, rate); }
};

TEST_F(BatchTools, RenderPlaysOnceThroughWithItsPitchAndSilences) {
  const std::string song = make_fm_song();
  const auto wav = dir / "tune.wav";
  // The output format follows the name given to -o. In these tests .wav, .flac, .ogg and .vgm each
  // lead to a different writer.
  const ToolRun r = run("--render " + song + " -o " + wav.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no FM voice"), std::string::npos) << r.err;  // instrument 1 has its voice
  const Audio a = read_audio(wav);
  ASSERT_EQ(a.rate, 48000);
  ASSERT_EQ(a.channels, 2);
  // 64 rows of position 0 and 9 rows of position 1, four ticks a row, then one second.
  EXPECT_EQ(a.frames(), frame_of_tick(73 * 4, 48000) + 48000);
  // The held A-4 (block 4, F-number 0x241) during rows 2..14.
  const std::vector<double> left = side(a.samples, 0);
  // The window starts two rows in, after the note's attack, and ends at row 14, before the F02 at
  // row 16 releases the note.
  const size_t from = frame_of_tick(2 * 4, 48000), to = frame_of_tick(14 * 4, 48000);
  const std::vector<double> held(left.begin() + static_cast<long>(from), left.begin() + static_cast<long>(to));
  // The expected pitch is 49716 × 0x241 / 65536 ≈ 437.7 Hz, allowed to be 0.5 % off, i.e. about
  // ±2.2 Hz.
  EXPECT_NEAR(pitch_hz(held, 48000, 200, 1000), 49716.0 * 0x241 / 65536.0, 49716.0 * 0x241 / 65536.0 * 0.005);
  // Rows 20..30 are silent once the release has died away.
  const std::vector<double> quiet(left.begin() + static_cast<long>(frame_of_tick(24 * 4, 48000)),
                                  left.begin() + static_cast<long>(frame_of_tick(30 * 4, 48000)));
  // Rows 24 to 30 leave eight rows after the key off at row 16 for the release to fade, and end
  // before the arpeggio note at row 32.
  EXPECT_LT(peak(quiet), 40.0);
  // A held peak above 2000 shows that the note really sounded, so the quiet threshold of 40 above
  // means silence, not an empty render.
  EXPECT_GT(peak(held), 2000.0);
}

TEST_F(BatchTools, RenderSaysHowManyInstrumentsHaveNoVoice) {
  put(4, 0, 0, 0, 0x4A, 1);   // instrument 1: the default voice
  put(4, 0, 1, 1, 0x4A, 5);   // 5 and 200: no FM voice, silent on the chip
  put(4, 0, 2, 2, 0x4A, 200);
  put(4, 0, 3, 3, 0, 7);      // an instrument without a note strikes nothing
  // The cells are placed before the song is saved. Notes use instruments 1, 5 and 200, so three
  // are counted, and the two without a voice are reported.
  const std::string song = make_song(2, 4, 1, "quiet.nwt");
  // --seconds 1 keeps the render short, since only the message on standard error is checked.
  const ToolRun r = run("--render " + song + " --seconds 1 -o " + (dir / "quiet.wav").string());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("2 of the 3 instruments the notes use have no FM voice and stay silent"), std::string::npos)
      << r.err;
}

TEST_F(BatchTools, LoopsAndSecondsSetTheLength) {
  const std::string song = make_fm_song();
  // Options may follow -o. --loops 2 plays the pass twice before the one-second tail.
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "two.wav").string() + " --loops 2").status, 0);
  // The second pass starts at position 0 again: 64 + 9 rows each time.
  EXPECT_EQ(read_audio(dir / "two.wav").frames(), frame_of_tick(2 * 73 * 4, 48000) + 48000);
  // --seconds sets the length outright: 3 × 22050 = 66150 frames, with no tail second added.
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "three.flac").string() + " --seconds 3 --rate 22050").status, 0);
  const Audio flac = read_audio(dir / "three.flac");
  EXPECT_EQ(flac.rate, 22050);
  EXPECT_EQ(flac.frames(), 3u * 22050u);
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "pat.wav").string() + " --pattern 1").status, 0);
  // Position 1 alone: the C00 at row 8 leaves it.
  const Audio pattern = read_audio(dir / "pat.wav");
  // The render is longer than the one-second tail, because some rows play. It is shorter than ten
  // rows plus the tail, because it stops after the nine rows up to the C00.
  EXPECT_GT(pattern.frames(), 48000u);
  EXPECT_LT(pattern.frames(), frame_of_tick(10 * 4, 48000) + 48000);
}

TEST_F(BatchTools, SbProSongIsHeardLeftAndRightApart) {
  put(18, 0, 0, 0, 0x4A, 1);  // track 0: left chip only
  // Device 3 with 9 voices and choice 2 gives the 18-track stereo layout that put was told about.
  const std::string song = make_song(3, 9, 2, "sbp.nwt");
  // Checks that the layout really has 18 tracks, since the cell above was placed under that count.
  ASSERT_EQ(program.song.tracks, 18);
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "sbp.wav").string()).status, 0);
  const Audio a = read_audio(dir / "sbp.wav");
  // Tick 40 is the end of row 10 at four ticks a row. The note on track 0 starts at row 0.
  const size_t to = frame_of_tick(40, 48000);
  const std::vector<double> left = side(a.samples, 0), right = side(a.samples, 1);
  EXPECT_GT(peak(std::vector<double>(left.begin(), left.begin() + static_cast<long>(to))), 2000.0);
  EXPECT_LT(peak(std::vector<double>(right.begin(), right.begin() + static_cast<long>(to))), 40.0);
}

TEST_F(BatchTools, SpeakerSongSoundsAtItsPitch) {
  // Track 0 of a one-track song, using instrument 0.
  put(1, 0, 0, 0, 0x4A, 0);  // A-4 on the speaker: divisor 0x0A98
  // Device 1 with one voice and choice 0 is the speaker song.
  const std::string song = make_song(1, 1, 0, "spk.nwt");
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "spk.wav").string()).status, 0);
  const Audio a = read_audio(dir / "spk.wav");
  const std::vector<double> left = side(a.samples, 0);
  // Frames 2000 to 40000 skip the note's onset and give the pitch estimate about 0.79 s of tone.
  const std::vector<double> tone(left.begin() + 2000, left.begin() + 40000);
  // The expected pitch is the PC timer's 1193182 Hz input clock divided by 0x0A98 (2712), about
  // 440.0 Hz, allowed ±0.5 %.
  EXPECT_NEAR(pitch_hz(tone, 48000, 200, 1000), 1193182.0 / 0x0A98, 1193182.0 / 0x0A98 * 0.005);
  EXPECT_NE(run("--render " + song + " -o " + (dir / "spk.vgm").string()).status, 0);  // no FM log
}

TEST_F(BatchTools, VgmHoldsTheSameWritesAtTheSameTimesAsTheEngine) {
  const std::string song = make_fm_song();
  const auto vgm_path = dir / "tune.vgm";
  ASSERT_EQ(run("--render " + song + " -o " + vgm_path.string()).status, 0);
  std::ifstream in(vgm_path, std::ios::binary);
  // The whole file is read as bytes and parsed. valid tells whether read_vgm accepted it.
  const VgmContents vgm = read_vgm(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(vgm.valid);
  EXPECT_EQ(vgm.title, "BATCH TUNE");
  EXPECT_EQ(vgm.ym3812_clock, 3579545u);
  // The same song played by the engine at the VGM's rate, with the recording tap on.
  AudioEngine engine(44100);
  engine.set_recording(true);
  const RenderedSong played = render_song(engine, program.sequencer, program.song.pattern_store, program.song.song_header,
                                          play_request_for(program.song, program.session), RenderLimits{3600u * 44100u, true, 0});
  std::vector<VgmWrite> expected;
  for (const PortEvent& e : engine.take_recording())
    if (e.op == PortOp::opl_write && (e.in_tick || e.sample < played.song_frames) && e.sample <= played.song_frames)
      expected.push_back(VgmWrite{e.sample, 0, static_cast<uint8_t>(e.reg), e.value});
  // The counts must match first, so the loop below can index both lists. Each ASSERT stops at the
  // first differing write and prints its index.
  ASSERT_EQ(vgm.writes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(vgm.writes[i].sample, expected[i].sample) << i;
    ASSERT_EQ(vgm.writes[i].reg, expected[i].reg) << i;
    ASSERT_EQ(vgm.writes[i].value, expected[i].value) << i;
  }
  // The VGM's length is the song alone, without the one-second tail that the audio files get.
  EXPECT_EQ(vgm.samples_counted, played.song_frames);
  EXPECT_EQ(vgm.loop_sample, 0);  // the C00 goes back to position 0, which began the song
}

// The file as renders wrote it while they kept the whole song in memory: every frame given to
// libsndfile in one call.
void write_whole(const std::filesystem::path& file, const std::vector<int16_t>& samples, int format) {
  // Always writes 48000 Hz stereo, the rate the render it is compared with was made at. A failed
  // ASSERT inside this helper returns only from the helper.
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 2;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  // Frames are samples / 2, because the samples are interleaved stereo.
  ASSERT_EQ(sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size() / 2)),
            static_cast<sf_count_t>(samples.size() / 2));
  sf_close(f);
}

TEST_F(BatchTools, StreamedAudioIsWhatTheWholeSongWrittenAtOnceWas) {
  const std::string song = make_fm_song();
  AudioEngine engine(48000);
  const RenderedSong played = render_song(engine, program.sequencer, program.song.pattern_store, program.song.song_header,
                                          play_request_for(program.song, program.session),
                                          RenderLimits{3600u * 48000u, true, 48000});
  // More than 400000 interleaved samples, i.e. over 200000 frames, about 4.2 s at 48 kHz.
  ASSERT_GT(played.samples.size(), 2u * 200000u);  // many blocks
  for (const auto& [name, format] : {std::pair{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                     std::pair{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}) {
    const auto streamed = dir / (std::string("streamed.") + name), whole = dir / (std::string("whole.") + name);
    // For the lossless formats the tool's streamed file must match the one-call file byte for
    // byte, so how the tool splits the song into blocks cannot show in its output.
    ASSERT_EQ(run("--render " + song + " -o " + streamed.string()).status, 0) << name;
    write_whole(whole, played.samples, format);
    EXPECT_TRUE(nw::testing::read_bytes(streamed) == nw::testing::read_bytes(whole)) << name;
  }
  // Vorbis primes its first block from all the samples it has been given so far, so the start
  // differs for a while; from the first second on the encoded sound is the same.
  const auto streamed = dir / "streamed.ogg", whole = dir / "whole.ogg";
  ASSERT_EQ(run("--render " + song + " -o " + streamed.string()).status, 0);
  write_whole(whole, played.samples, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  // Both files are decoded back to samples, because Vorbis files cannot be compared as bytes here.
  const Audio a = read_audio(streamed), b = read_audio(whole);
  // Streaming neither drops nor pads frames: the decoded length is the rendered song's.
  ASSERT_EQ(a.frames(), played.samples.size() / 2);
  ASSERT_EQ(b.frames(), a.frames());
  // The offset of 2 × 48000 interleaved samples is 48000 stereo frames, i.e. the first second.
  EXPECT_TRUE(std::equal(a.samples.begin() + 2 * 48000, a.samples.end(), b.samples.begin() + 2 * 48000));
}

// More than 43 s at 48 kHz once crashed the Vorbis encoder when it was given the whole song at once.
TEST_F(BatchTools, AMinuteOfOggIsWritten) {
  const std::string song = make_fm_song();
  // Sixty seconds at 48 kHz is 2,880,000 frames, well past the length the earlier comment names.
  const ToolRun r = run("--render " + song + " -o " + (dir / "minute.ogg").string() + " --seconds 60");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_audio(dir / "minute.ogg").frames(), 60u * 48000u);
  // After a successful render, no file with the .partial suffix may be left beside the output.
  EXPECT_FALSE(std::filesystem::exists(dir / "minute.ogg.partial"));
}

// A stereo song played twice through: the VGM is the file built at once from every FM write of the
// song, each chip's in turn, whatever blocks the render went in.
TEST_F(BatchTools, StreamedVgmIsTheLogBuiltAtOnce) {
  // Two notes: track 0 at row 0, and track 9 at row 4, both on the 18-track layout.
  put(18, 0, 0, 0, 0x4A, 1);
  put(18, 0, 4, 9, 0x51, 1);
  const std::string song = make_song(3, 9, 2, "sbp.nwt");
  const auto file = dir / "sbp.vgm";
  // --loops 2 is matched below by song_ends = 2, so the expected log covers the same two passes.
  ASSERT_EQ(run("--render " + song + " -o " + file.string() + " --loops 2").status, 0);
  const std::vector<uint8_t> written = nw::testing::read_bytes(file);
  AudioEngine engine(44100);
  engine.set_recording(true);
  RenderLimits limits{3600u * 44100u, true, 44100};
  limits.song_ends = 2;
  const RenderedSong played = render_song(engine, program.sequencer, program.song.pattern_store, program.song.song_header,
                                          play_request_for(program.song, program.session), limits);
  VgmSong whole;
  whole.title = "BATCH TUNE";
  whole.dual_chip = true;
  // The expected header mirrors the tool's: the song's title, two chips, the song's frames as its
  // length, and a loop to the start.
  whole.total_samples = played.song_frames;
  whole.loop_sample = 0;  // the one position starts over
  for (const PortEvent& e : engine.take_recording())
    if (e.op == PortOp::opl_write && (e.in_tick || e.sample < played.song_frames) && e.sample <= played.song_frames) {
      // Each write is sent to the chips it reaches. A write for the left chip goes only to chip 0,
      // one for the right chip only to chip 1, and any other chip value goes to both, once each in
      // that order.
      if (e.chip != OplChip::right) whole.writes.push_back(VgmWrite{e.sample, 0, static_cast<uint8_t>(e.reg), e.value});
      if (e.chip != OplChip::left) whole.writes.push_back(VgmWrite{e.sample, 1, static_cast<uint8_t>(e.reg), e.value});
    }
  // Requires a real log, so that the byte comparison does not pass on two nearly empty files.
  ASSERT_GT(whole.writes.size(), 50u);
  // The streamed file must equal, byte for byte, what build_vgm makes from the whole log at once.
  EXPECT_TRUE(written == build_vgm(whole));
  EXPECT_FALSE(std::filesystem::exists(dir / "sbp.vgm.partial"));
}

TEST_F(BatchTools, ConvertRoundTripKeepsWhatAModuleHolds) {
  // Notes for instruments 3, 17 and 31 on different tracks, including row 63, the last row of a
  // 64-row pattern.
  put(4, 0, 0, 0, 0x25, 3);
  put(4, 0, 5, 3, 0x4C, 17);
  put(4, 0, 63, 2, 0x01, 31);
  const std::string song = make_song(2, 4, 1, "round.nwt");
  const auto mod = dir / "round.mod", back = dir / "back.nwt";
  const ToolRun to_mod = run("--convert " + song + " -o " + mod.string());
  ASSERT_EQ(to_mod.status, 0) << to_mod.err;
  // Converting to a module must warn on standard error that the FM voices are lost.
  EXPECT_NE(to_mod.err.find("FM voices"), std::string::npos) << to_mod.err;  // said what is lost
  ASSERT_EQ(run("--convert " + mod.string() + " -o " + back.string()).status, 0);
  const ToolRun original = run("--dump " + song), converted = run("--dump " + back.string());
  ASSERT_EQ(original.status, 0);
  // The notes, instruments and names survive; the FM voice does not.
  auto rows = [](const std::string& dump) { return dump.substr(dump.find("PATTERN 000")); };
  EXPECT_EQ(rows(converted.out), rows(original.out));
  // Instrument names survive the round trip, even though their voices do not.
  EXPECT_NE(converted.out.find("INSTRUMENT 01 \"PIANO\"\n"), std::string::npos);
}

TEST_F(BatchTools, DumpMatchesItsGoldenText) {
  // A two-track song whose cells carry effects with parameters, so the golden text covers the
  // effect columns.
  put(2, 0, 0, 0, 0x42, 0x1F, 0xF, 0x02);
  put(2, 0, 1, 1, 0x4A, 1, 0x0, 0x37);
  const std::string song = make_song(2, 2, 1, "golden.nwt");
  const ToolRun r = run("--dump " + song);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::filesystem::path golden = std::filesystem::path(NW_SOURCE_DIR) / "tests/cli/golden/dump.txt";
  // Regenerate with: NW_UPDATE_GOLDEN=1 build/notewright_tests --gtest_filter=BatchTools.Dump*
  if (!std::filesystem::exists(golden) || std::getenv("NW_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(golden.parent_path());
    std::ofstream(golden) << r.out;
    FAIL() << "golden file written: " << golden;
  }
  // On a mismatch, the actual dump is written beside the golden as "-actual" for diffing, and the
  // test fails.
  if (slurp(golden) != r.out) {
    std::ofstream(golden.string() + "-actual") << r.out;
    FAIL() << "dump differs from " << golden << " (see -actual beside it)";
  }
}

TEST_F(BatchTools, ErrorsSayTheStatusLineAndExitOne) {
  const ToolRun missing = run("--dump " + (dir / "none.nwt").string());
  EXPECT_EQ(missing.status, 1);
  // A missing file gives exit status 1 and error 53.
  EXPECT_NE(missing.err.find("K-DOS: ERROR N\xC2\xB0 53 FOUND!"), std::string::npos) << missing.err;
  // The line names the file and says what the number means.
  EXPECT_NE(missing.err.find("notewright: " + (dir / "none.nwt").string() + ": K-DOS: ERROR N\xC2\xB0 53 FOUND! FILE NOT FOUND\n"),
            std::string::npos)
      << missing.err;
  // Rendering from a folder that does not exist gives error 76, PATH NOT FOUND, not the
  // file-not-found error.
  const ToolRun no_folder = run("--render " + (dir / "gone/x.mod").string() + " -o " + (dir / "x.wav").string());
  EXPECT_NE(no_folder.err.find((dir / "gone/x.mod").string() + ": K-DOS: ERROR N\xC2\xB0 76 FOUND! PATH NOT FOUND"),
            std::string::npos)
      << no_folder.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "none.nwt"));  // looking for it does not create it
  // Names are matched without regard to case, as the tracker matches them.
  const std::string song = make_fm_song();
  EXPECT_EQ(run("--dump " + (dir / "TUNE.NWT").string()).status, 0);
  // A file named like a song but holding only text must be refused with exit 1 and some message.
  nw::testing::write_bytes(dir / "junk.nwt", nw::testing::text_bytes("hello"));
  const ToolRun junk = run("--render " + (dir / "junk.nwt").string() + " -o " + (dir / "j.wav").string());
  EXPECT_EQ(junk.status, 1);
  EXPECT_FALSE(junk.err.empty());
  // An output folder that does not exist fails with exit 1 and "cannot write".
  const ToolRun unwritable = run("--render " + song + " -o " + (dir / "no/such/folder/x.wav").string());
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
  EXPECT_EQ(run("--render " + song).status, 1);  // no -o
  const ToolRun version = run("--version");
  EXPECT_EQ(version.status, 0);
  // rfind with start position 0 is a starts-with test: the version line must begin with
  // "NOTEWRIGHT ".
  EXPECT_EQ(version.out.rfind("NOTEWRIGHT ", 0), 0u);
}

// Reads a VGM file's bytes and parses them with read_vgm.
VgmContents read_vgm_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return read_vgm(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

// A write to one of the OPL registers B0 to B8 with bit 0x20 set, the bit that keys a channel on.
bool is_key_on(const VgmWrite& w) { return w.reg >= 0xB0 && w.reg <= 0xB8 && (w.value & 0x20) != 0; }

// The writes to one FM channel's frequency and key registers.
std::vector<VgmWrite> channel_writes(const VgmContents& vgm, int channel) {
  // Keeps, in log order, only the writes to register A0 + channel or B0 + channel. The chip index
  // is not looked at.
  std::vector<VgmWrite> out;
  for (const VgmWrite& w : vgm.writes)
    if ((w.reg == 0xA0 + channel || w.reg == 0xB0 + channel)) out.push_back(w);
  return out;
}

TEST_F(BatchTools, MuteKeepsTracksSilentAndLeavesTheRestAsItWas) {
  const std::string song = make_fm_song();
  // The unmuted render is the reference that the muted one is compared with.
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "all.vgm").string()).status, 0);
  // Track 2 (the arpeggio note) plays on channel 4 - 1 - 1 = 2 of a four-track song.
  const ToolRun muted = run("--render " + song + " -o " + (dir / "muted.vgm").string() + " --mute 2");
  ASSERT_EQ(muted.status, 0) << muted.err;
  const VgmContents all = read_vgm_file(dir / "all.vgm"), without = read_vgm_file(dir / "muted.vgm");
  ASSERT_TRUE(all.valid && without.valid);
  // Muting does not change the length of the song.
  EXPECT_EQ(without.samples_counted, all.samples_counted);
  for (int channel = 0; channel < 9; ++channel) {
    bool struck_all = false, struck_muted = false;
    for (const VgmWrite& w : channel_writes(all, channel)) struck_all |= is_key_on(w);
    for (const VgmWrite& w : channel_writes(without, channel)) struck_muted |= is_key_on(w);
    // The muted channel must have been keyed on in the full render and never in the muted one.
    if (channel == 2) {
      EXPECT_TRUE(struck_all);
      EXPECT_FALSE(struck_muted);
      continue;
    }
    // Every other channel keeps the same writes: the same number of writes, at the same samples,
    // with the same values.
    const std::vector<VgmWrite> a = channel_writes(all, channel), b = channel_writes(without, channel);
    ASSERT_EQ(a.size(), b.size()) << channel;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].sample, b[i].sample) << channel << " " << i;
      EXPECT_EQ(a[i].value, b[i].value) << channel << " " << i;
    }
  }

  // Every track that has notes muted: as long, and silent.
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "loud.wav").string()).status, 0);
  // 1-3 mutes 0-based tracks 0, 1 and 2, which hold every note. Track 4 holds only the C00, so the
  // jump, and with it the length, stay.
  ASSERT_EQ(run("--render " + song + " -o " + (dir / "quiet.wav").string() + " --mute 1-3").status, 0);
  const Audio loud = read_audio(dir / "loud.wav"), quiet = read_audio(dir / "quiet.wav");
  EXPECT_EQ(quiet.frames(), loud.frames());
  // The loud render must really sound for the quiet one's peak below 40 to mean silence.
  EXPECT_GT(peak(side(loud.samples, 0)), 2000.0);
  EXPECT_LT(peak(side(quiet.samples, 0)), 40.0);
}

TEST_F(BatchTools, MuteRefusesTracksTheSongHasNotAndMalformedLists) {
  const std::string song = make_fm_song();
  // Track 5 is past the song's 4 tracks. The error names that entry, and no output file is
  // created.
  const ToolRun beyond = run("--render " + song + " -o " + (dir / "x.wav").string() + " --mute 2,5");
  EXPECT_EQ(beyond.status, 1);
  EXPECT_NE(beyond.err.find("--mute 5: the song has 4 tracks"), std::string::npos) << beyond.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.wav"));
  // Lists refused: 0 and 19 lie outside 1 to 18, 3-1 runs backwards, then a trailing comma, a
  // letter, a double range and a leading dash. Each must give exit 1 and the same message.
  for (const std::string list : {"0", "19", "3-1", "1,", "a", "1-2-3", "-2"}) {
    const ToolRun bad = run("--render " + song + " -o " + (dir / "x.wav").string() + " --mute " + list);
    EXPECT_EQ(bad.status, 1) << list;
    EXPECT_NE(bad.err.find("--mute needs tracks 1 to 18"), std::string::npos) << list << ": " << bad.err;
  }
  // --mute with no list after it fails too.
  EXPECT_EQ(run("--render " + song + " -o " + (dir / "x.wav").string() + " --mute").status, 1);
}

// One parse case: the text given to parse_track_list and the 0-based tracks it must mute.
struct TrackListCase {
  const char* text;
  std::vector<int> tracks;  // 0-based
};

TEST(TrackList, ReadsSinglesAndRanges) {
  // Repeats and overlaps collapse, e.g. "2,2,1-2" mutes only tracks 0 and 1, and "4-4" is a
  // one-track range.
  const TrackListCase cases[] = {{"1", {0}}, {"1,3-5", {0, 2, 3, 4}}, {"18", {17}}, {"4-4", {3}},
                                 {"2,2,1-2", {0, 1}}, {"1-18", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}};
  for (const TrackListCase& c : cases) {
    const std::optional<TrackMutes> mutes = parse_track_list(c.text);
    ASSERT_TRUE(mutes.has_value()) << c.text;
    TrackMutes expected;
    // The expected set is built by toggling each listed track once from an empty TrackMutes. The
    // case lists therefore name each track only once, since toggling twice would unmute it.
    for (int t : c.tracks) expected = toggle_mute(expected, t);
    EXPECT_EQ(*mutes, expected) << c.text;
  }
  // Also refused by the parser alone: an empty list, a leading comma, a double comma, a trailing
  // space, a non-numeric start and an open range.
  for (const char* bad : {"", "0", "19", "3-1", ",1", "1,,2", "1 ", "x-2", "2-"})
    EXPECT_FALSE(parse_track_list(bad).has_value()) << bad;
}

// An instrument file dumps as its voices, found by its content as songs are: each voice's name and
// the 13 bytes an instrument record takes. One that is damaged is refused with its own reason.
TEST_F(BatchTools, DumpListsTheVoicesOfAnInstrumentFile) {
  FmVoice voice;
  voice.record = {2, 0x21, 0x8F, 0xF2, 0x53, 0x0B, 0x01, 0xF1, 0x45, 0xA4, 0x36, 0x0B, 0x02};
  voice.name = "BRASS 1";
  // Written as brass.sbi but dumped as BRASS.SBI, so the lookup ignores case here too.
  nw::testing::write_bytes(dir / "brass.sbi", write_sbi(voice));
  const ToolRun sbi = run("--dump " + (dir / "BRASS.SBI").string());
  ASSERT_EQ(sbi.status, 0) << sbi.err;
  // The exact text: a header with the format and count, then one line per voice with its 1-based
  // three-digit number, its quoted name and its 13 record bytes in hex.
  EXPECT_EQ(sbi.out, "INSTRUMENT FILE SBI, 1 VOICE\n"
                     "VOICE 001 \"BRASS 1\" 02 21 8F F2 53 0B 01 F1 45 A4 36 0B 02\n");

  // Two voices that differ in name and in record byte 8, so the dump must show each voice's own
  // bytes.
  std::vector<FmVoice> bank(2, voice);
  bank[1].name = "ORGAN";
  bank[1].record[8] = 0x3F;
  nw::testing::write_bytes(dir / "bank.dat", write_ibk(bank));  // the name says nothing
  const ToolRun ibk = run("--dump " + (dir / "bank.dat").string());
  ASSERT_EQ(ibk.status, 0) << ibk.err;
  // An IBK dump lists 128 voices even though only two were filled.
  EXPECT_EQ(ibk.out.rfind("INSTRUMENT FILE IBK, 128 VOICES\n", 0), 0u) << ibk.out;
  EXPECT_NE(ibk.out.find("VOICE 002 \"ORGAN\" 02 21 8F F2 53 0B 01 F1 3F A4 36 0B 02\n"), std::string::npos);
  // Unfilled slots print an empty name, the same leading byte as the filled records, and zeros
  // after it.
  EXPECT_NE(ibk.out.find("VOICE 128 \"\" 02 00 00 00 00 00 00 00 00 00 00 00 00\n"), std::string::npos);

  std::vector<uint8_t> cut = write_sbi(voice);
  // Cutting the file to 40 bytes must make the dump refuse it with exit 1 and the short-file
  // reason.
  cut.resize(40);
  nw::testing::write_bytes(dir / "cut.sbi", cut);
  const ToolRun damaged = run("--dump " + (dir / "cut.sbi").string());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("ERROR: FILE IS TOO SHORT, NOTHING LOADED!"), std::string::npos) << damaged.err;
}

// A module whose three samples have no voice as they load: --voices auto gives them voices from
// the bank, by their samples, and the module's pace.
std::vector<uint8_t> sampled_module() {
  // Three samples, the last with an empty name, which module_with_samples places in a module with
  // three note cells.
  const std::vector<TestSample> samples = {
      {"kick", sine(3000, 90, 0.03)}, {"strings", sine(6000, 20, 0), 2000, 4000}, {"", noise(700, 0.008)}};
  return module_with_samples({{0, 0, 0, 0x21, 1}, {0, 4, 1, 0x35, 2}, {1, 8, 2, 0x41, 3}}, samples);
}

// The root mean square over every interleaved sample of both channels, or 0 for empty audio. E.g.
// samples {3, -4} give sqrt(25 / 2) ≈ 3.54.
double rms_of(const Audio& a) {
  double sum = 0;
  for (int16_t s : a.samples) sum += static_cast<double>(s) * s;
  return a.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(a.samples.size()));
}

TEST_F(BatchTools, VoicesAutoGivesAModulesInstrumentsVoicesToConvertAndRender) {
  nw::testing::write_bytes(dir / "in.mod", sampled_module());
  const std::string in = (dir / "in.mod").string();
  // The plain conversion, without --voices, is the baseline whose instruments keep no FM voice.
  ASSERT_EQ(run("--convert " + in + " -o " + (dir / "plain.nwt").string()).status, 0);
  const ToolRun voiced = run("--convert " + in + " -o " + (dir / "voiced.nwt").string() + " --voices auto");
  ASSERT_EQ(voiced.status, 0) << voiced.err;
  EXPECT_NE(voiced.err.find("3 INSTRUMENTS GOT VOICES"), std::string::npos) << voiced.err;
  ASSERT_TRUE(load_song(program, (dir / "plain.nwt").string()));
  // Without --voices auto, none of instruments 1 to 3 has fm_voice_type as its first record byte.
  for (int k = 1; k <= 3; ++k) EXPECT_NE(voice_of_instrument(program.song, k).record[0], fm_voice_type);
  ASSERT_TRUE(load_song(program, (dir / "voiced.nwt").string()));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(voice_of_instrument(program.song, k).record[0], fm_voice_type) << k;
  // The voice takes the name of its sample.
  EXPECT_EQ(voice_of_instrument(program.song, 1).name, "kick");
  // The converted song's timer divisor is the one module_timer_divisor reads from the same module
  // bytes.
  EXPECT_EQ(program.song.timer_divisor, module_timer_divisor(sampled_module()));

  // A module renders directly, without converting it first. With no voices, all three used
  // instruments are reported, and the output stays near silence.
  const ToolRun silent = run("--render " + in + " --seconds 2 -o " + (dir / "silent.wav").string());
  ASSERT_EQ(silent.status, 0) << silent.err;
  EXPECT_NE(silent.err.find("3 of the 3 instruments the notes use have no FM voice"), std::string::npos) << silent.err;
  EXPECT_LT(rms_of(read_audio(dir / "silent.wav")), 5);  // the chip idling, no note
  // With --voices auto the render gives no warning and is clearly louder.
  const ToolRun heard = run("--render " + in + " --seconds 2 --voices auto -o " + (dir / "heard.wav").string());
  ASSERT_EQ(heard.status, 0) << heard.err;
  EXPECT_EQ(heard.err.find("have no FM voice"), std::string::npos) << heard.err;
  EXPECT_GT(rms_of(read_audio(dir / "heard.wav")), 100);
}

TEST_F(BatchTools, ConvertToIbkWritesTheSongsVoicesInTheirInstrumentsPlaces) {
  put(4, 0, 0, 0, 0x4A, 1);
  const std::string song = make_song(2, 4, 1, "bank.nwt");  // instrument 1 "PIANO", the default voice
  FmVoice bell = make_fm_voice({0x07, 0x1F, 0xF5, 0x35, 0x01}, {0x03, 0x00, 0xF3, 0x45, 0x00}, 0x06, "BELL");
  // The voice goes into instrument 3 after make_song has saved, so the song is saved again to hold
  // it.
  put_voice(program.song, 3, bell);
  ASSERT_TRUE(save_song(program, song));
  const ToolRun r = run("--convert " + song + " -o " + (dir / "out.ibk").string());
  ASSERT_EQ(r.status, 0) << r.err;
  // The parser finds the format from the file's bytes and must find IBK.
  const VoiceSet set = parse_voice_file(nw::testing::read_bytes(dir / "out.ibk"));
  ASSERT_EQ(set.format, VoiceFormat::ibk);
  // Bank slot k - 1 holds instrument k: slot 0 is instrument 1, and slot 2 is instrument 3.
  EXPECT_EQ(set.voices[0].name, "PIANO");
  EXPECT_EQ(set.voices[0].record, voice_of_instrument(program.song, 1).record);
  EXPECT_EQ(set.voices[2].name, "BELL");
  EXPECT_EQ(set.voices[2].record, bell.record);
  EXPECT_EQ(set.voices[1].name, "");  // no voice: an empty slot
  EXPECT_EQ(set.voices[1].record, (std::array<uint8_t, fm_voice_size>{fm_voice_type}));  // all its registers 0
}

TEST(VoicesOption, OnlyAutoAndOnlyOnRenderAndConvert) {
  // --voices auto is accepted with --render and with --convert, before or after -o. It is off
  // unless given.
  EXPECT_TRUE(parse_command_line({"--render", "a.mod", "-o", "a.wav", "--voices", "auto"}).auto_voices);
  EXPECT_TRUE(parse_command_line({"--convert", "a.mod", "--voices", "auto", "-o", "a.nwt"}).auto_voices);
  EXPECT_FALSE(parse_command_line({"--convert", "a.mod", "-o", "a.nwt"}).auto_voices);
  // Any value other than auto makes the command invalid with the message "--voices needs auto".
  const CommandLine fancy = parse_command_line({"--render", "a.mod", "-o", "a.wav", "--voices", "fancy"});
  EXPECT_EQ(fancy.kind, CommandKind::invalid);
  EXPECT_EQ(fancy.error, "--voices needs auto");
  // --voices is refused with --dump even when its value is auto.
  EXPECT_EQ(parse_command_line({"--dump", "a.mod", "--voices", "auto"}).kind, CommandKind::invalid);
}

}  // namespace
}  // namespace nw::test
