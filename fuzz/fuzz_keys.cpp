// Arbitrary bytes through the key decoder, read in chunks the input
// chooses, with the wait for the rest of a sequence running out at chosen
// points. However the bytes are split into reads, the keys must be those
// they give when they come one by one; every code is one the decoder
// documents, and an extended key's 0 always comes with its scan code.
#include <stdlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/key_codes.h"
#include "platform/keys.h"

namespace {

using skarmix::KeyDecoder;

// The scan codes of the extended keys the decoder knows.
bool IsScan(int code) {
  switch (code) {
    case skarmix::ScanShiftTab:
    case skarmix::ScanHome:
    case skarmix::ScanUp:
    case skarmix::ScanPgUp:
    case skarmix::ScanLeft:
    case skarmix::ScanRight:
    case skarmix::ScanEnd:
    case skarmix::ScanDown:
    case skarmix::ScanPgDn:
    case skarmix::ScanInsert:
    case skarmix::ScanDelete:
    case skarmix::ScanF11:
    case skarmix::ScanF12: return true;
    default: return code >= skarmix::ScanF1 && code <= skarmix::ScanF10;
  }
}

// A plain key is its byte, but LF comes as Enter (13) and DEL as
// Backspace (8).
bool IsPlain(int code) {
  return code >= 1 && code <= 126 && code != 10;
}

// Takes every decoded key into KEYS, checking each code as it comes.
void Drain(KeyDecoder& decoder, std::vector<int>& keys) {
  while (decoder.HasKey()) {
    const int key = decoder.NextKey();
    keys.push_back(key);
    if (key != 0) {
      if (!IsPlain(key)) abort();
      continue;
    }
    const int scan = decoder.NextKey();
    if (!IsScan(scan)) abort();
    keys.push_back(scan);
  }
  if (decoder.NextKey() != -1) abort();
}

void Expire(KeyDecoder& decoder, std::vector<int>& keys) {
  decoder.Expire();
  if (decoder.Partial()) abort();
  Drain(decoder, keys);
}

struct Read {
  std::string_view bytes;
  bool expire;  // no more bytes come in time after this read
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each read: a byte with its length (low 6 bits) and the expiry (bit 6),
  // then its bytes. Reads stay short, so that keys taken after each never
  // fill the decoder's buffer.
  skarmix::fuzz::Bytes input(data, size);
  std::vector<Read> reads;
  for (std::string_view rest = input.Rest(); !rest.empty();) {
    const auto head = static_cast<uint8_t>(rest[0]);
    const std::string_view bytes = rest.substr(1, head & 63);
    reads.push_back({bytes, (head & 64) != 0});
    rest.remove_prefix(1 + bytes.size());
  }

  std::vector<int> chunked;
  KeyDecoder whole;
  for (const Read& read : reads) {
    whole.Feed(read.bytes);
    Drain(whole, chunked);
    if (read.expire) Expire(whole, chunked);
  }
  Expire(whole, chunked);

  std::vector<int> single;
  KeyDecoder bytewise;
  for (const Read& read : reads) {
    for (char c : read.bytes) {
      bytewise.Feed(std::string_view(&c, 1));
      Drain(bytewise, single);
    }
    if (read.expire) Expire(bytewise, single);
  }
  Expire(bytewise, single);
  if (chunked != single) abort();

  // All at once and never read until the end: the buffer fills, but stays
  // within its bound and never splits an extended key.
  KeyDecoder flood;
  flood.Feed(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<int> flooded;
  Expire(flood, flooded);
  if (flooded.size() > 256) abort();
  return 0;
}
