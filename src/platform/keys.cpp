#include "platform/keys.h"

#include <cstdint>
#include <string>

#include "platform/key_codes.h"

namespace skarmix {

namespace {

// Keys read but not yet taken, as a PC keyboard buffer holds them: enough
// for any burst of typing, and a flood cannot grow without bound.
constexpr size_t MaxKeys = 256;

// A sequence still open after this many bytes is no key's.
constexpr size_t MaxSequence = 32;

// Extended keys by their sequence after Esc, with any modifier parameter
// taken out: "[1;5A" (Ctrl-Up) is looked up as "[A", "[5;2~" as "[5~".
struct SequenceKey {
  std::string_view bytes;
  uint8_t scan;
};
constexpr SequenceKey SequenceKeys[] = {
    {"[A", ScanUp},       {"OA", ScanUp},    {"[B", ScanDown},    {"OB", ScanDown},
    {"[C", ScanRight},    {"OC", ScanRight}, {"[D", ScanLeft},    {"OD", ScanLeft},
    {"[H", ScanHome},     {"OH", ScanHome},  {"[1~", ScanHome},   {"[7~", ScanHome},
    {"[F", ScanEnd},      {"OF", ScanEnd},   {"[4~", ScanEnd},    {"[8~", ScanEnd},
    {"[5~", ScanPgUp},    {"[6~", ScanPgDn}, {"[2~", ScanInsert}, {"[3~", ScanDelete},
    {"OP", ScanF1},       {"OQ", ScanF2},    {"OR", ScanF3},      {"OS", ScanF4},
    {"[P", ScanF1},       {"[Q", ScanF2},    {"[R", ScanF3},      {"[S", ScanF4},
    {"[11~", ScanF1},     {"[12~", ScanF2},  {"[13~", ScanF3},    {"[14~", ScanF4},
    {"[15~", ScanF5},     {"[17~", ScanF6},  {"[18~", ScanF7},    {"[19~", ScanF8},
    {"[20~", ScanF9},     {"[21~", ScanF10}, {"[23~", ScanF11},   {"[24~", ScanF12},
    {"[Z", ScanShiftTab},
};

// The scan code of a complete CSI or SS3 sequence, or -1 for one that is
// no key of ours.
int ScanOf(char intro, std::string_view params, bool intermediates, char final) {
  if (intermediates) return -1;
  std::string key(1, intro);
  std::string_view first = params.substr(0, params.find(';'));
  // The first parameter names the key of "~" sequences; before a letter it
  // is 1 (or absent) whenever a modifier follows.
  if (final == '~' || (!first.empty() && first != "1")) key += first;
  key += final;
  for (const SequenceKey& entry : SequenceKeys)
    if (entry.bytes == key) return entry.scan;
  return -1;
}

struct Sequence {
  enum Kind { Complete, Partial, NotMine } kind;
  size_t length = 0;
  int scan = -1;
};

// Recognizes a CSI (Esc [) or SS3 (Esc O) sequence at the start of S, which
// begins with Esc: parameter bytes, intermediate bytes, one final byte.
Sequence SequenceAt(std::string_view s) {
  // Only the first MaxSequence bytes are looked at, so that a long run of
  // bytes decodes the same whether it came in one read or in several.
  s = s.substr(0, MaxSequence);
  if (s.size() < 2) return {Sequence::Partial};
  char intro = s[1];
  if (intro != '[' && intro != 'O') return {Sequence::NotMine};
  size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3f) ++i;
  size_t paramsEnd = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2f) ++i;
  if (i == s.size()) return {s.size() < MaxSequence ? Sequence::Partial : Sequence::NotMine};
  char final = s[i];
  if (final < 0x40 || final > 0x7e) return {Sequence::NotMine};
  return {Sequence::Complete, i + 1,
          ScanOf(intro, s.substr(2, paramsEnd - 2), paramsEnd != i, final)};
}

// Bytes in the UTF-8 character a byte 0x80-0xff starts; 0 when it starts none.
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  Decode(false);
}

void KeyDecoder::Expire() {
  Decode(true);
}

int KeyDecoder::NextKey() {
  if (keys_.empty()) return -1;
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

void KeyDecoder::Decode(bool expired) {
  size_t at = 0;
  while (at < held_.size()) {
    size_t start = at;
    if (DecodeAt(held_, at, expired) == Match::Partial) {
      at = start;
      break;
    }
  }
  held_.erase(0, at);
}

// Decodes the key at AT and moves AT past its bytes, or answers Partial
// when the bytes there may still become a longer key.
KeyDecoder::Match KeyDecoder::DecodeAt(std::string_view bytes, size_t& at, bool expired) {
  unsigned char c = bytes[at];
  if (c == KeyEsc) {
    Sequence seq = SequenceAt(bytes.substr(at));
    if (seq.kind == Sequence::Partial && !expired) return Match::Partial;
    if (seq.kind == Sequence::Complete) {
      at += seq.length;
      if (seq.scan >= 0) PushExtended(seq.scan);  // an unknown sequence is swallowed
      return Match::Complete;
    }
    // A lone Esc: whatever follows it is read as keys of their own.
    Push(KeyEsc);
    ++at;
    return Match::Complete;
  }
  if (c >= 0x80) {
    // A character beyond ASCII has no PC key: it is read whole and dropped.
    size_t length = Utf8Length(c);
    size_t have = 1;
    while (have < length && at + have < bytes.size() && IsContinuation(bytes[at + have])) ++have;
    if (length > 0 && have < length && at + have == bytes.size() && !expired) return Match::Partial;
    at += length > 0 && have == length ? length : 1;
    return Match::Complete;
  }
  switch (c) {
    case KeyExtended: break;  // it would announce an extended key
    case 127:
    case KeyBackspace: Push(KeyBackspace); break;  // however the terminal sends it
    case 10:
    case KeyEnter: Push(KeyEnter); break;
    default: Push(c);
  }
  ++at;
  return Match::Complete;
}

void KeyDecoder::Push(int code) {
  if (keys_.size() < MaxKeys) keys_.push_back(code);
}

void KeyDecoder::PushExtended(int scan) {
  // Both codes or neither, so that a full buffer never splits a key.
  if (keys_.size() + 2 > MaxKeys) return;
  keys_.push_back(KeyExtended);
  keys_.push_back(scan);
}

}  // namespace skarmix
