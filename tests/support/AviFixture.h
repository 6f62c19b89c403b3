// AviFixture.h - AVI files built by tests after the public layout of AVI
// RIFF files, for the readers of their frame size.
#pragma once

#include <cstdint>
#include <vector>

namespace kyv::test_avi {

using Bytes = std::vector<std::uint8_t>;

// RIFF writing: a chunk is its four-character code, its size as 32 bits
// little-endian and its data, padded to an even length.
inline void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutCode(Bytes& b, const char* code) { b.insert(b.end(), code, code + 4); }
inline Bytes Chunk(const char* code, const Bytes& data) {
  Bytes b;
  PutCode(b, code);
  Put32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  if (data.size() % 2) b.push_back(0);
  return b;
}
inline Bytes List(const char* type, const std::vector<Bytes>& chunks) {
  Bytes data;
  PutCode(data, type);
  for (const Bytes& c : chunks) data.insert(data.end(), c.begin(), c.end());
  return Chunk("LIST", data);
}

// An AVI file of one video stream of `w` x `h` frames: the main header
// 'avih' (56 bytes), the stream header 'strh' (56 bytes, type 'vids') and
// the stream format 'strf', a 40-byte bitmap header whose second and third
// fields are the width and the height; an audio stream before it when
// `audio_first`.
inline Bytes AviFile(std::int32_t w, std::int32_t h, bool audio_first = false) {
  Bytes strh;
  PutCode(strh, "vids");
  strh.resize(56, 0);
  Bytes strf;
  Put32(strf, 40);
  Put32(strf, static_cast<std::uint32_t>(w));
  Put32(strf, static_cast<std::uint32_t>(h));
  strf.resize(40, 0);
  Bytes auds;
  PutCode(auds, "auds");
  auds.resize(56, 0);
  Bytes wave(16, 0);
  std::vector<Bytes> hdrl{Chunk("avih", Bytes(56, 0))};
  if (audio_first) hdrl.push_back(List("strl", {Chunk("strh", auds), Chunk("strf", wave)}));
  hdrl.push_back(List("strl", {Chunk("strh", strh), Chunk("strf", strf)}));
  Bytes body;
  PutCode(body, "AVI ");
  for (const Bytes& c : {List("hdrl", hdrl), List("movi", {})})
    body.insert(body.end(), c.begin(), c.end());
  return Chunk("RIFF", body);
}

}  // namespace kyv::test_avi
