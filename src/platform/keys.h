// Turns the bytes a terminal (xterm, tmux) sends for keys into the PC key
// codes the program reads: plain keys as their byte, extended keys as 0
// followed by the scan code. Pure: the caller reads the terminal and times
// the wait that tells a lone Esc from the start of a sequence.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace skarmix {

// Bytes after an Esc that arrive within this time belong to its sequence.
inline constexpr int EscapeWaitMs = 25;

class KeyDecoder {
 public:
  // Decodes BYTES after what came before; a sequence cut short at the end
  // is held until more bytes come or the wait for them runs out.
  void Feed(std::string_view bytes);
  // Bytes are held: wait up to EscapeWaitMs for the rest, then Expire.
  bool Partial() const { return !held_.empty(); }
  // No more bytes came: the held ones are keys of their own (a lone Esc).
  void Expire();

  bool HasKey() const { return !keys_.empty(); }
  // The next code, or -1 when none is decoded.
  int NextKey();

 private:
  enum class Match { Complete, Partial };
  Match DecodeAt(std::string_view bytes, size_t& at, bool expired);
  void Decode(bool expired);
  void Push(int code);
  void PushExtended(int scan);

  std::string held_;
  std::deque<int> keys_;
};

}  // namespace skarmix
