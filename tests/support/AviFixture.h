// AviFixture.h - AVI files built by tests after the public layout of AVI
// RIFF files, for the readers of their frame size and for the player.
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

inline void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A playable AVI file: `frames` uncompressed 24-bit frames of `w` x `h`,
// each filled with the colour (r, g, b), at 10 frames a second, with the
// index a player seeks by.
inline Bytes PlayableAviFile(std::int32_t w, std::int32_t h, int frames,
                             std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto uw = static_cast<std::uint32_t>(w);
  const auto uh = static_cast<std::uint32_t>(h);
  const std::uint32_t stride = (uw * 3 + 3) / 4 * 4;
  const std::uint32_t image = stride * uh;
  const auto n = static_cast<std::uint32_t>(frames);
  Bytes avih;
  for (std::uint32_t v : {100000u, image * 10u, 0u, 0x10u /* has index */, n,
                          0u, 1u, image, uw, uh, 0u, 0u, 0u, 0u})
    Put32(avih, v);
  Bytes strh;
  PutCode(strh, "vids");
  PutCode(strh, "DIB ");
  for (std::uint32_t v : {0u, 0u, 0u}) Put32(strh, v);  // flags, priority
  for (std::uint32_t v : {1u, 10u, 0u, n, image, 0xFFFFFFFFu, 0u})
    Put32(strh, v);  // scale, rate, start, length, buffer, quality, sample
  for (std::uint16_t v : {std::uint16_t{0}, std::uint16_t{0},
                          static_cast<std::uint16_t>(w),
                          static_cast<std::uint16_t>(h)})
    Put16(strh, v);
  Bytes strf;
  Put32(strf, 40);
  Put32(strf, uw);
  Put32(strf, uh);
  Put16(strf, 1);   // planes
  Put16(strf, 24);  // bits per pixel
  Put32(strf, 0);   // no compression
  Put32(strf, image);
  for (int i = 0; i < 4; ++i) Put32(strf, 0);
  Bytes pixels(image, 0);
  for (std::uint32_t y = 0; y < uh; ++y)
    for (std::uint32_t x = 0; x < uw; ++x) {
      pixels[y * stride + x * 3] = b;  // stored blue, green, red
      pixels[y * stride + x * 3 + 1] = g;
      pixels[y * stride + x * 3 + 2] = r;
    }
  std::vector<Bytes> movi;
  Bytes idx1;
  std::uint32_t offset = 4;  // from the 'movi' code
  for (std::uint32_t i = 0; i < n; ++i) {
    movi.push_back(Chunk("00db", pixels));
    PutCode(idx1, "00db");
    Put32(idx1, 0x10);  // a key frame
    Put32(idx1, offset);
    Put32(idx1, image);
    offset += static_cast<std::uint32_t>(movi.back().size());
  }
  Bytes body;
  PutCode(body, "AVI ");
  for (const Bytes& c :
       {List("hdrl", {Chunk("avih", avih),
                      List("strl", {Chunk("strh", strh), Chunk("strf", strf)})}),
        List("movi", movi), Chunk("idx1", idx1)})
    body.insert(body.end(), c.begin(), c.end());
  return Chunk("RIFF", body);
}

}  // namespace kyv::test_avi
