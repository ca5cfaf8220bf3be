// The MIDI file player on Standard MIDI Files built byte by byte: which messages come out, when,
// at which tempo, and that a malformed or cut-off file is never read beyond its end.

#include "platform/services/CHfcSeqPlayer.h"

#include "platform/services/HfcEmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Message = std::vector<unsigned char>;

// A format-0 file with one track; the track length field may be overridden to lie.
Bytes Smf(const Bytes& track, unsigned division = 480, long claimedLength = -1) {
  // Any negative claimedLength means the real track size. A claim of 0 is taken literally, so a
  // test can also claim an empty track.
  const unsigned long length = claimedLength < 0 ? track.size() : static_cast<unsigned long>(claimedLength);
  // The fixed part is 18 bytes: a 14-byte MThd chunk (length 6, format 0, one track, division) and
  // the MTrk tag. With the four length bytes, track data starts at offset 22. The division goes
  // high byte first, so 480 becomes 0x01, 0xE0.
  Bytes file = {'M',
                'T',
                'h',
                'd',
                0,
                0,
                0,
                6,
                0,
                0,
                0,
                1,
                static_cast<unsigned char>(division >> 8),
                static_cast<unsigned char>(division),
                'M',
                'T',
                'r',
                'k'};
  // The length is big-endian like every number in the header: a claim of 100 is written as 0, 0,
  // 0, 0x64.
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<unsigned char>(length >> shift));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A program change at tick 0, then `count` more one tick apart under running status: after T
// ticks of playing exactly T messages have been sent.
Bytes TickCounterTrack(int count) {
  // The first event carries the status byte 0xC0. The pairs added below are only a delta time of 1
  // and a data byte, so they depend on the player remembering that status.
  Bytes track = {0x00, 0xC0, 0x00};
  for (int i = 0; i < count; ++i) {
    track.push_back(0x01);
    track.push_back(0x00);
  }
  // The end of track has delta 0 and falls on the tick of the last message. Keep count above the
  // ticks a test plays, or the 16 All Sound Off messages are added to its total.
  return Join({track, kEndOfTrack});
}

// Copies each message as it arrives, so tests can compare whole messages after playing. Each call
// adds one entry to both vectors, the time next to its message.
struct Recorder : CHfcSeqPlayerListener {
  std::vector<Message> messages;
  std::vector<long> times;
  void OnHfcSeqPlayerMidiOut(const unsigned char* message, long length, long time) override {
    messages.emplace_back(message, message + length);
    times.push_back(time);
  }
  bool EndsWithAllSoundOff() const {
    // Without this check the unsigned subtraction below would wrap round and index far outside the
    // vector.
    if (messages.size() < 16) return false;
    for (unsigned c = 0; c < 16; ++c) {
      // The last 16 messages must be controller 120 with value 0 on channels 0 to 15, in that
      // order. With 18 messages recorded, indexes 2 to 17 are compared.
      if (messages[messages.size() - 16 + c] != Message{static_cast<unsigned char>(0xB0 + c), 120, 0}) return false;
    }
    return true;
  }
};

// A player already started on its own copy of the file. The order of the members matters: they are
// destroyed in reverse, so the file bytes and the recorder both outlive the player that was given
// their addresses.
struct Player {
  Bytes image;
  Recorder out;
  CHfcSeqPlayer player;
  explicit Player(Bytes file) : image(std::move(file)) {
    player.SetListener(&out);
    // EXPECT, not ASSERT, because a fatal assertion returns from its function and does not compile
    // in a constructor.
    EXPECT_TRUE(player.SetSmf(image.data(), image.size()));
    player.Start();
  }
};

// At 120 bpm and 480 ticks per quarter, a second is 960 ticks. 441 samples are 10 ms: 10,000 us *
// 480 = 4,800,000, divided by 500,000 gives 9 ticks and remainder 300,000. One more millisecond
// adds 480,000, which makes 780,000 and so a tenth tick. Ten seconds give 4,800,000,000 before the
// division, more than 32 bits hold.
TEST(SeqPlayerTiming, ElapsedTimeBecomesTicksWithOneSharedRemainder) {
  struct Step {
    bool samples;
    long amount;
    int repeat;
  };
  // A step with repeat 0 makes no call, so the last case shows that Start by itself sends nothing.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    size_t ticks;
  };
  const Case cases[] = {
      {"1 ms stays below a tick until 500 calls make 480", {{false, 1, 500}}, 480},
      {"441 samples at 44.1 kHz are 9 ticks, remainder 300,000", {{true, 441, 1}}, 9},
      {"the remainder is shared between samples and milliseconds", {{true, 441, 1}, {false, 1, 1}}, 10},
      {"10 s of milliseconds in one call does not overflow", {{false, 10000, 1}}, 9600},
      {"10 s of samples in one call does not overflow", {{true, 441000, 1}}, 9600},
      {"ticks pass straight through", {{false, 0, 0}}, 0},
  };
  for (const Case& c : cases) {
    // A new player for each case, so no remainder carries over. 20,000 events are well beyond the
    // 9,600 ticks of the longest case, which keeps the end of the track out of the count.
    Player p(Smf(TickCounterTrack(20000)));
    for (const Step& s : c.steps) {
      for (int i = 0; i < s.repeat; ++i) {
        if (s.samples)
          p.player.AddTimeBySamples(s.amount);
        else
          p.player.AddTimeByMilliseconds(s.amount);
      }
    }
    EXPECT_EQ(p.out.messages.size(), c.ticks) << c.name;
  }
}

TEST(SeqPlayerTiming, TheSecondEventWaitsForItsWholeDeltaTime) {
  // Note on at 0, note off 480 ticks later: 500 ms at 120 bpm is exactly 480 ticks, so the
  // note off is not yet overdue; it comes with the tick that 502 ms complete.
  Player p(Smf(Join({{0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x00}, kEndOfTrack})));
  // The delta time 0x83 0x60 is 3 * 128 + 96 = 480 ticks.
  for (int i = 0; i < 500; ++i) p.player.AddTimeByMilliseconds(1);
  EXPECT_EQ(p.out.messages.size(), 1u);
  // 501 ms are 480.96 ticks, still 480 whole ones; 502 ms are 481.92 and complete the 481st.
  p.player.AddTimeByMilliseconds(1);
  EXPECT_EQ(p.out.messages.size(), 1u);
  p.player.AddTimeByMilliseconds(1);
  // The end of the track follows at the same tick and stops: All Sound Off on 16 channels.
  ASSERT_EQ(p.out.messages.size(), 18u);
  EXPECT_EQ(p.out.messages[1], (Message{0x80, 0x3C, 0x00}));
  EXPECT_TRUE(p.out.EndsWithAllSoundOff());
}

TEST(SeqPlayerMessages, ChannelMessagesComeOutAsWrittenAndTheRestIsSkipped) {
  struct Case {
    const char* name;
    Bytes events;
    std::vector<Message> expected;
  };
  // In the last case only the stray 0x3C is dropped; the 0x00 after it is read as the delta time
  // of the note on. In the system exclusive case the length byte 0x04 covers the closing 0xF7 too.
  const Case cases[] = {
      {"running status repeats the note-on status",
       {0x00, 0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00},
       {{0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x00}}},
      {"program change and channel pressure have one data byte",
       {0x00, 0xC5, 0x10, 0x00, 0xD2, 0x40, 0x00, 0x41},
       {{0xC5, 0x10}, {0xD2, 0x40}, {0xD2, 0x41}}},
      {"system exclusive between two events is skipped",
       {0x00, 0xB1, 0x07, 0x64, 0x00, 0xF0, 0x04, 0x7E, 0x7F, 0x06, 0xF7, 0x00, 0xE3, 0x00, 0x40},
       {{0xB1, 0x07, 0x64}, {0xE3, 0x00, 0x40}}},
      {"meta events of other types are skipped",
       {0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g', 0x00, 0xA0, 0x3C, 0x10},
       {{0xA0, 0x3C, 0x10}}},
      {"data before any status byte is not sent with a status of zero",
       {0x00, 0x3C, 0x00, 0x90, 0x3C, 0x64},
       {{0x90, 0x3C, 0x64}}},
  };
  for (const Case& c : cases) {
    Player p(Smf(Join({c.events, kEndOfTrack})));
    p.player.AddTimeByTicks(1);  // every event is at tick 0: all come due in this one call
    // Fatal, because the range copied below would run past the end of a shorter recording.
    ASSERT_GE(p.out.messages.size(), c.expected.size()) << c.name;
    const std::vector<Message> played(p.out.messages.begin(), p.out.messages.begin() + long(c.expected.size()));
    EXPECT_EQ(played, c.expected) << c.name;
    EXPECT_FALSE(p.player.IsPlaying()) << c.name << ": the end of the track stops";
    EXPECT_EQ(p.out.messages.size(), c.expected.size() + 16) << c.name;
    EXPECT_TRUE(p.out.EndsWithAllSoundOff()) << c.name;
    for (long t : p.out.times) EXPECT_EQ(t, 0);
  }
}

TEST(SeqPlayerMessages, StopSilencesEveryChannelAndTimeNoLongerPlays) {
  Player p(Smf(TickCounterTrack(100)));
  p.player.AddTimeByTicks(3);
  ASSERT_EQ(p.out.messages.size(), 3u);
  // Three messages played plus 16 of silence make 19, and the time added afterwards must leave
  // that count alone.
  p.player.Stop();
  EXPECT_EQ(p.out.messages.size(), 19u);
  EXPECT_TRUE(p.out.EndsWithAllSoundOff());
  p.player.AddTimeByTicks(10);
  p.player.AddTimeByMilliseconds(100);
  EXPECT_EQ(p.out.messages.size(), 19u);

  // Start plays from the beginning again; Pause silences but time still plays.
  p.out.messages.clear();
  p.player.Start();
  p.player.AddTimeByTicks(2);
  EXPECT_EQ(p.out.messages.size(), 2u);
  // Two messages and 16 of silence make 18; the tick added below brings the 19th. The silence has
  // to be checked before that tick, since EndsWithAllSoundOff looks only at the last 16 messages.
  p.player.Pause(true);
  EXPECT_TRUE(p.player.IsPaused());
  EXPECT_TRUE(p.out.EndsWithAllSoundOff());
  p.player.AddTimeByTicks(1);
  EXPECT_EQ(p.out.messages.size(), 19u);
}

TEST(SeqPlayerTempo, TempoEventsAndModes) {
  const Bytes set240 = {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90};  // 250,000 us: 240 bpm
  const Bytes set120 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};  // 500,000 us
  const Bytes zero = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00};
  const Bytes hold = {0x60, 0x90, 0x3C, 0x64};  // keeps the track playing after the tempo event

  {  // Follow the song: the tempo event becomes current.
    Player p(Smf(Join({set240, hold, kEndOfTrack})));
    p.player.AddTimeByTicks(1);
    // GetCurrentTempo answers in microseconds per quarter note, GetTempo in beats per minute:
    // 60,000,000 / 250,000 = 240.
    EXPECT_EQ(p.player.GetCurrentTempo(), 250000);
    EXPECT_FLOAT_EQ(p.player.GetTempo(0), 240.0f);
    // Start goes back to 120 bpm whatever the song said.
    p.player.Start();
    EXPECT_EQ(p.player.GetCurrentTempo(), 500000);
  }
  {  // 500,000 in mode 0 keeps 120 bpm.
    Player p(Smf(Join({set120, hold, kEndOfTrack})));
    p.player.AddTimeByTicks(1);
    EXPECT_EQ(p.player.GetCurrentTempo(), 500000);
    EXPECT_FLOAT_EQ(p.player.GetTempo(0), 120.0f);
  }
  {  // Fixed tempo: only the song tempo changes.
    Player p(Smf(Join({set240, hold, kEndOfTrack})));
    // The fixed tempo is set while mode 0 is still active and takes effect with the switch to mode
    // 1.
    p.player.SetTempo(60.0f);
    p.player.SetTempoMode(1);
    EXPECT_EQ(p.player.GetCurrentTempo(), 1000000);
    p.player.AddTimeByTicks(1);
    EXPECT_EQ(p.player.GetCurrentTempo(), 1000000);
    // Argument 0 asks for the song's tempo, -1 for the one in force; another number such as 7
    // gives 0. The song's tempo is recorded even while the fixed one is used, so mode 0 can return
    // to it below.
    EXPECT_FLOAT_EQ(p.player.GetTempo(0), 240.0f);
    EXPECT_FLOAT_EQ(p.player.GetTempo(-1), 60.0f);
    p.player.SetTempoMode(2);  // not a mode: nothing changes
    EXPECT_FLOAT_EQ(p.player.GetTempo(-1), 60.0f);
    EXPECT_FLOAT_EQ(p.player.GetTempo(7), 0.0f);
    p.player.SetTempoMode(0);  // back to the song's 240 bpm
    EXPECT_EQ(p.player.GetCurrentTempo(), 250000);
  }
  {  // A tempo of 0 and fixed tempos of 0 or less are refused: time goes on at the old tempo.
    Player p(Smf(Join({zero, TickCounterTrack(2000)})));
    p.player.AddTimeByTicks(1);
    EXPECT_EQ(p.player.GetCurrentTempo(), 500000);
    EXPECT_FLOAT_EQ(p.player.GetTempo(0), 120.0f);
    p.player.UpdateTempoBase(0.0f);
    p.player.SetTempo(-5.0f);
    // Mode 1 shows that -5 was not stored: the fixed tempo is still 500,000.
    p.player.SetTempoMode(1);
    EXPECT_EQ(p.player.GetCurrentTempo(), 500000);
    p.player.AddTimeByMilliseconds(1000);
    // One message from the single tick above and 960 from the second at 120 bpm, well within the
    // 2,001 messages of the track.
    EXPECT_EQ(p.out.messages.size(), 1u + 960u);
  }
}

TEST(SeqPlayerLoading, CutOffAndLyingFilesAreNeverReadBeyondTheirEnd) {
  struct Case {
    const char* name;
    Bytes track;
    size_t sent;
  };
  // Each track is copied into a buffer of exactly its size, so any read past it is caught.
  const Case cases[] = {
      {"note on without its second data byte", {0x00, 0x90, 0x3C}, 0},
      {"delta-time cut off", {0x00, 0x90, 0x3C, 0x64, 0x81}, 1},
      {"system exclusive longer than the track", {0x00, 0xF0, 0x7F, 0x00}, 0},
      {"tempo without its three bytes", {0x00, 0xFF, 0x51, 0x03, 0x07}, 0},
      {"meta length cut off", {0x00, 0xFF, 0x01, 0x80}, 0},
      {"empty track", {}, 0},
      {"no end-of-track event", {0x00, 0x90, 0x3C, 0x64}, 1},
  };
  for (const Case& c : cases) {
    const Bytes file = Smf(c.track);
    // A vector may have spare capacity behind its last byte, where a read too far could go
    // unnoticed; this block has none.
    auto* exact = new unsigned char[file.size()];
    std::copy(file.begin(), file.end(), exact);
    Recorder out;
    CHfcSeqPlayer player;
    player.SetListener(&out);
    ASSERT_TRUE(player.SetSmf(exact, file.size())) << c.name;
    player.Start();
    player.AddTimeByTicks(1000);
    EXPECT_FALSE(player.IsPlaying()) << c.name;
    // Running out of bytes ends the track just as an end-of-track event does, with silence on all
    // 16 channels.
    EXPECT_EQ(out.messages.size(), c.sent + 16) << c.name;
    // The player lives until the end of the loop body, longer than the buffer, so it lets go of
    // the bytes before they are deleted.
    player.Unload();
    delete[] exact;
  }

  CHfcSeqPlayer player;
  // Claims 100 bytes but has 4. This is refused on loading, whereas the tracks above have an
  // honest length and break off only inside an event.
  const Bytes lying = Smf({0x00, 0x90, 0x3C, 0x64}, 480, 100);
  EXPECT_FALSE(player.SetSmf(lying.data(), lying.size()));
  EXPECT_FALSE(player.SetSmf(nullptr, 0));
  // One byte less than the 22 that come before the track data.
  const Bytes header(21, 0);
  EXPECT_FALSE(player.SetSmf(header.data(), header.size()));
  // Unload returns false when nothing is loaded, which the tests below use to see that a failed
  // load left nothing behind.
  EXPECT_FALSE(player.Unload());
  player.Start();
  EXPECT_FALSE(player.IsPlaying());
}

// Returns the path of a new file with these bytes; the caller has to unlink it. The path is a
// local array because mkstemp writes the final name over the X characters.
std::string WriteTemp(const Bytes& bytes) {
  char path[] = "/tmp/j7-smf-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fd);
  return path;
}

TEST(SeqPlayerLoading, FromFile) {
  const Bytes good = Smf(Join({{0x00, 0x90, 0x3C, 0x64}, kEndOfTrack}), 96);
  Bytes cut = good;
  // The header still claims 8 track bytes, but 7 are left.
  cut.pop_back();
  const Bytes huge = Smf({0x00, 0x90, 0x3C, 0x64}, 96, 0x7FFFFFF0);

  const std::string goodPath = WriteTemp(good), cutPath = WriteTemp(cut), hugePath = WriteTemp(huge);
  // 20 bytes end in the middle of the track length field, which takes up offsets 18 to 21.
  const std::string shortPath = WriteTemp(Bytes(good.begin(), good.begin() + 20));

  Recorder out;
  CHfcSeqPlayer player;
  player.SetListener(&out);
  ASSERT_TRUE(player.LoadSmfFromFile(goodPath.c_str()));
  EXPECT_EQ(player.GetTimeBase(), 96);
  player.Start();
  player.AddTimeByTicks(1);
  ASSERT_FALSE(out.messages.empty());
  EXPECT_EQ(out.messages[0], (Message{0x90, 0x3C, 0x64}));

  // The good file is still loaded here, so the Unload after this also shows that a failed load
  // drops the earlier song.
  EXPECT_FALSE(player.LoadSmfFromFile(cutPath.c_str()));
  EXPECT_FALSE(player.Unload()) << "a failed load keeps nothing";
  EXPECT_FALSE(player.LoadSmfFromFile(shortPath.c_str()));
  EXPECT_FALSE(player.LoadSmfFromFile(hugePath.c_str()));
  EXPECT_FALSE(player.LoadSmfFromFile("/nonexistent/file.mid"));
  EXPECT_FALSE(player.LoadSmfFromFile(nullptr));

  const long limit = CHfcSeqPlayer::sm_iMaxSeqDataLen;
  // The limit is static and shared by all players, so it is put back right after the check. The
  // track has 8 bytes, more than the 5 allowed here.
  CHfcSeqPlayer::sm_iMaxSeqDataLen = 5;
  EXPECT_FALSE(player.LoadSmfFromFile(goodPath.c_str()));
  CHfcSeqPlayer::sm_iMaxSeqDataLen = limit;

  for (const std::string& p : {goodPath, cutPath, hugePath, shortPath}) unlink(p.c_str());
}

// Resources "SMF /128" (a good file) and "SMF /129" (a track length beyond its bytes).
const unsigned char kGoodSmf[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6,    0,    0,    0,    1,    0,    120,  'M',
                                  'T', 'r', 'k', 0,   0, 0, 8, 0x00, 0xC3, 0x05, 0x00, 0xFF, 0x2F, 0x00, 0x00};
// The length bytes 0, 0, 1, 0 claim 256 bytes, and 3 follow.
const unsigned char kLyingSmf[] = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0,    0,    1,   0,
                                   120, 'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x00, 0xC3, 0x05};
// The name is the four-character type, blank included, then a slash and the number: "SMF " and 128
// are found as "SMF /128".
const tagHfcEmbeddedResource kResources[] = {{"SMF /128", kGoodSmf, sizeof kGoodSmf},
                                             {"SMF /129", kLyingSmf, sizeof kLyingSmf}};
// Registration happens while this variable is initialised, ahead of the test bodies; the test only
// checks its result.
const bool kRegistered = HfcRegisterEmbeddedResources(kResources, std::size(kResources));

TEST(SeqPlayerLoading, FromResource) {
  ASSERT_TRUE(kRegistered);
  Recorder out;
  CHfcSeqPlayer player;
  player.SetListener(&out);
  ASSERT_TRUE(player.LoadSmfFromResource("SMF ", 128));
  EXPECT_EQ(player.GetTimeBase(), 120);
  player.Start();
  player.AddTimeByTicks(1);
  ASSERT_FALSE(out.messages.empty());
  EXPECT_EQ(out.messages[0], (Message{0xC3, 0x05}));
  // Resource 129 exists but is refused for its length, and resource 128 is dropped with it; 130 is
  // not in the table.
  EXPECT_FALSE(player.LoadSmfFromResource("SMF ", 129));
  EXPECT_FALSE(player.Unload());
  EXPECT_FALSE(player.LoadSmfFromResource("SMF ", 130));
}

TEST(SeqPlayer, TitleIsAFixedText) {
  CHfcSeqPlayer player;
  char text[32];
  player.GetTitle(text, sizeof text);
  EXPECT_STREQ(text, "Title is...");
  char small[4] = {'x', 'x', 'x', 'x'};
  player.GetTitle(small, 4);
  // The text fills all four bytes and leaves no terminating zero, so the comparison has to give
  // the length.
  EXPECT_EQ(std::string(small, 4), "Titl");
}

TEST(SeqPlayer, VariableLengthNumbers) {
  struct Case {
    Bytes bytes;
    long value;
    long end;
  };
  // Each byte adds 7 bits, and a set high bit means another follows: 0x81 0x00 is 1 * 128 + 0.
  // Four bytes reach 28 bits, 0x0FFFFFFF. In the last case the bytes run out while more are
  // announced: the value is -1 and the position stops at the end.
  const Case cases[] = {
      {{0x00}, 0, 1},        {{0x7F}, 127, 1}, {{0x81, 0x00}, 128, 2}, {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4},
      {{0x81, 0x80}, -1, 2},
  };
  for (const Case& c : cases) {
    long pos = 0;
    EXPECT_EQ(CHfcSeqPlayer::GetVariableLengthNumber(c.bytes.data(), &pos, long(c.bytes.size())), c.value);
    EXPECT_EQ(pos, c.end);
  }
}

}  // namespace
