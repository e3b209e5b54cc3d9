/*
 * Feeds a KeyDecoder the bytes a terminal sends and compares the key codes it gives out. A plain
 * key is one code; an extended key is a 0 followed by a second code, so up is 0, 72. Bytes that
 * may begin a longer sequence stay held until more are fed or Expire ends the wait. Many tests go
 * through Decode, which feeds, expires if asked, then drains.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace skarmix {
namespace {

// Feeds each chunk as one read, lets the wait for more run out at the end
// when EXPIRE is set, and returns every key code decoded.
std::vector<int> Decode(const std::vector<std::string>& chunks, bool expire) {
  KeyDecoder decoder;
  for (const std::string& chunk : chunks) decoder.Feed(chunk);
  if (expire) decoder.Expire();
  std::vector<int> keys;
  // A 0 is a real code, the first half of an extended key, so the loop ends on a negative value
  // and not on 0.
  for (int key; (key = decoder.NextKey()) >= 0;) keys.push_back(key);
  return keys;
}

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<int> keys;
};

void Check(const std::vector<Case>& cases, bool expire) {
  for (const Case& c : cases) EXPECT_EQ(Decode(c.chunks, expire), c.keys) << c.name;
}

TEST(KeyDecoder, ExtendedKeysAsXtermAndTmuxSendThem) {
  Check(
      {
          {"up", {"\x1b[A"}, {0, 72}},
          {"up, application mode", {"\x1bOA"}, {0, 72}},
          {"down", {"\x1b[B", "\x1bOB"}, {0, 80, 0, 80}},
          {"right", {"\x1b[C", "\x1bOC"}, {0, 77, 0, 77}},
          {"left", {"\x1b[D", "\x1bOD"}, {0, 75, 0, 75}},
          {"home", {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}, {0, 71, 0, 71, 0, 71, 0, 71}},
          {"end", {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}, {0, 79, 0, 79, 0, 79, 0, 79}},
          {"page up and down", {"\x1b[5~\x1b[6~"}, {0, 73, 0, 81}},
          {"insert and delete", {"\x1b[2~\x1b[3~"}, {0, 82, 0, 83}},
          {"F1-F4 as SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {0, 59, 0, 60, 0, 61, 0, 62}},
          {"F1-F4 as CSI", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}, {0, 59, 0, 60, 0, 61, 0, 62}},
          {"F5-F10",
           {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
           {0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
          {"shift-tab", {"\x1b[Z"}, {0, 15}},
      },
      false);
}

// The number after the semicolon is the modifier and does not change the result: ESC [ 1;5A gives
// 0, 72 just as ESC [ A does. In the ~ forms the first number still picks the key.
TEST(KeyDecoder, ModifiersGiveThePlainKey) {
  Check(
      {
          {"ctrl-up", {"\x1b[1;5A"}, {0, 72}},
          {"shift-end", {"\x1b[1;2F"}, {0, 79}},
          {"alt-page-down", {"\x1b[6;3~"}, {0, 81}},
          {"ctrl-F5", {"\x1b[15;5~"}, {0, 63}},
          {"shift-F1", {"\x1b[1;2P"}, {0, 59}},
      },
      false);
}

TEST(KeyDecoder, PlainKeysAndTheBytesTerminalsDifferIn) {
  // CR and LF each count as enter, so the pair gives 13 twice. The NUL case passes a length
  // because the string would otherwise end at the NUL. A broken UTF-8 character is dropped, but
  // the q that broke it off is kept.
  Check(
      {
          {"letters and digits", {"aZ7 "}, {'a', 'Z', '7', ' '}},
          {"enter as CR or LF", {"\r\n"}, {13, 13}},
          {"backspace as DEL or BS", {"\x7f\x08"}, {8, 8}},
          {"tab, ctrl-c, ctrl-z stay keys", {"\t\x03\x1a"}, {9, 3, 26}},
          {"a NUL would announce an extended key", {std::string("a\0b", 3)}, {'a', 'b'}},
          {"UTF-8 characters have no PC key",
           {"x\xc3\xa9y\xe2\x96\x88z\xf0\x9f\x98\x80"},
           {'x', 'y', 'z'}},
          {"stray continuation and invalid bytes", {"\x80\xc0\xff!"}, {'!'}},
          {"a broken UTF-8 character drops its lead", {"\xe2\x96q"}, {'q'}},
      },
      false);
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // The plain letter after each sequence shows where swallowing stops: right behind the final
  // byte. ESC [ 2A is not taken for the up key, although ESC [ 1;5A is.
  Check(
      {
          {"unknown CSI", {"\x1b[99~a"}, {'a'}},
          {"CSI with a private marker", {"\x1b[?1;2cb"}, {'b'}},
          {"CSI with an intermediate", {"\x1b[2 qc"}, {'c'}},
          {"unknown SS3", {"\x1bOxd"}, {'d'}},
          {"a letter final with a count", {"\x1b[2Ae"}, {'e'}},
      },
      false);
}

TEST(KeyDecoder, SequencesSplitOverReadsDecodeTheSame) {
  const std::string whole = "a\x1b[1;5A\x1b[15~\x1bOPb\xc3\xa9\r";
  const std::vector<int> keys = {'a', 0, 72, 0, 63, 0, 59, 'b', 13};
  // Cuts run from 0 to 19, so the first and last rounds feed an empty chunk, and others fall
  // inside an escape sequence or between the two bytes of the UTF-8 character. The wait never runs
  // out here, so held bytes must join the next chunk.
  for (size_t cut = 0; cut <= whole.size(); ++cut)
    EXPECT_EQ(Decode({whole.substr(0, cut), whole.substr(cut)}, false), keys) << cut;
  std::vector<std::string> bytes;
  for (char c : whole) bytes.emplace_back(1, c);
  EXPECT_EQ(Decode(bytes, false), keys);
}

TEST(KeyDecoder, HeldBytesWaitForMoreThenBecomeKeysOfTheirOwn) {
  struct HeldCase {
    const char* name;
    std::string bytes;
    std::vector<int> before;  // the keys before the wait runs out
    bool held;                // bytes wait for more
    std::vector<int> after;   // every key once it has run out
  } cases[] = {
      {"lone esc", "\x1b", {}, true, {27}},
      {"esc, then the start of a sequence", "\x1b[", {}, true, {27, '['}},
      {"a sequence cut short", "a\x1b[1;", {'a'}, true, {'a', 27, '[', '1', ';'}},
      {"esc before a plain key is no sequence", "\x1bx", {27, 'x'}, false, {27, 'x'}},
      {"two escs", "\x1b\x1b", {27}, true, {27, 27}},
      {"esc then an arrow", "\x1b\x1b[B", {27, 0, 80}, false, {27, 0, 80}},
      {"a cut UTF-8 character", "\xe2\x96", {}, true, {}},
  };
  for (const HeldCase& c : cases) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes);
    EXPECT_EQ(decoder.Partial(), c.held) << c.name;
    std::vector<int> before;
    for (int key; (key = decoder.NextKey()) >= 0;) before.push_back(key);
    EXPECT_EQ(before, c.before) << c.name;
    // A fresh decoder is used, since the first one has given up its keys. Once the wait is over,
    // ESC [ 1 ; becomes four keys, while a cut UTF-8 character gives none.
    EXPECT_EQ(Decode({c.bytes}, true), c.after) << c.name;
  }
}

TEST(KeyDecoder, NothingIsHeldOnceASequenceIsComplete) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[");
  EXPECT_TRUE(decoder.Partial());
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("A");
  EXPECT_FALSE(decoder.Partial());
  EXPECT_EQ(decoder.NextKey(), 0);
  EXPECT_EQ(decoder.NextKey(), 72);
  EXPECT_EQ(decoder.NextKey(), -1);
}

TEST(KeyDecoder, AnOverlongSequenceIsNoSequence) {
  std::string longCsi = "\x1b[" + std::string(40, '1');
  std::vector<int> keys = {27, '['};
  keys.insert(keys.end(), 40, '1');
  EXPECT_EQ(Decode({longCsi}, false), keys);
}

// Found by fuzzing: a sequence ending past its bound was swallowed when it
// came in one read, but split into keys when it came byte by byte.
TEST(KeyDecoder, AnOverlongSequenceDecodesTheSameInOneReadOrByteByByte) {
  struct OverlongCase {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"parameters", "\x1b[" + std::string(40, '1') + "~"},
      {"intermediates", "\x1b[" + std::string(57, '#') + "C"},
      {"a final at the bound", "\x1b[" + std::string(30, '2') + "A"},
  };
  for (const OverlongCase& c : cases) {
    std::vector<std::string> bytes;
    for (char b : c.bytes) bytes.emplace_back(1, b);
    // The expected keys are the bytes themselves. In the last case 2 + 30 + 1 = 33 bytes put the
    // final A one past the bound, so it is a letter and not an arrow.
    std::vector<int> keys = {27};
    keys.insert(keys.end(), c.bytes.begin() + 1, c.bytes.end());
    EXPECT_EQ(Decode({c.bytes}, true), keys) << c.name;
    EXPECT_EQ(Decode(bytes, true), keys) << c.name;
  }
  // The longest sequence still read as one ends on the bound's last byte.
  const std::string longest = "\x1b[1;" + std::string(27, '5') + "A";
  // The parts are 4 + 27 + 1 bytes. The 27 digits stand where a modifier goes and exceed any
  // 64-bit integer, yet the key is still up.
  ASSERT_EQ(longest.size(), 32u);
  EXPECT_EQ(Decode({longest}, false), (std::vector<int>{0, 72}));
}

TEST(KeyDecoder, AFloodKeepsAFullBufferAndNeverSplitsAnExtendedKey) {
  KeyDecoder decoder;
  // 255 codes leave one free place. The arrow needs two and is dropped whole, then y takes the
  // last place; a lone 0 would make the reader take y for the second half of an extended key.
  decoder.Feed(std::string(255, 'x') + "\x1b[A" + "y");
  int count = 0;
  for (int key; (key = decoder.NextKey()) >= 0; ++count) EXPECT_NE(key, 0);
  EXPECT_EQ(count, 256);  // 255 x, then y; the arrow found no room for both codes
}

TEST(KeyDecoder, RandomBytesNeverBreakIt) {
  std::mt19937 random(88);
  std::uniform_int_distribution<int> byte(0, 255), length(1, 12);
  KeyDecoder decoder;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk;
    // About a quarter of the bytes are forced to ESC, so sequences often start, break off and
    // interrupt one another.
    for (int n = length(random); n > 0; --n)
      chunk.push_back(static_cast<char>(random() % 4 == 0 ? 27 : byte(random)));
    decoder.Feed(chunk);
    if (round % 7 == 0) decoder.Expire();
    while (decoder.HasKey()) {
      int key = decoder.NextKey();
      ASSERT_GE(key, 0);
      ASSERT_LE(key, 255);
      // An extended key comes whole: its scan code follows at once.
      if (key == 0) {
        ASSERT_TRUE(decoder.HasKey());
        decoder.NextKey();
      }
    }
  }
  decoder.Expire();
  EXPECT_FALSE(decoder.Partial());
}

}  // namespace
}  // namespace skarmix
