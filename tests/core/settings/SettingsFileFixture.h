// SettingsFileFixture.h - a shared area whose program, settings and working
// folders are fresh temporary folders, and helpers that build settings
// files byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "platform/Extended80.h"

namespace kyv {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 300 (0x012C) gives 2C 01. The unsigned cast turns a negative number into its
// two's complement, so -1 gives FF FF; bits above the sixteenth are dropped.
inline Bytes Le16(int v) {
  const auto u = static_cast<std::uint16_t>(v);
  return {static_cast<std::uint8_t>(u & 0xFF),
          static_cast<std::uint8_t>(u >> 8)};
}

inline Bytes Le32(std::int32_t v) {
  // Shifting an unsigned value brings in zeros, and each cast below keeps the lowest eight bits.
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}

inline Bytes Ext(Real v) {
  const ExtendedBytes b = PackExtended(v);
  return Bytes(b.begin(), b.end());
}

// A counted string: length byte, the characters, zeros up to `capacity`.
inline Bytes Counted(const std::string& s, std::size_t capacity) {
  // "kPa" with capacity 30 gives 03, the three letters and 27 zeros, 31 bytes in all. `s` must fit
  // in `capacity`, or resize would cut characters that the length byte still counts.
  Bytes b(s.begin(), s.end());
  b.insert(b.begin(), static_cast<std::uint8_t>(s.size()));
  b.resize(capacity + 1, 0);
  return b;
}

// Plain characters with neither a length byte nor a closing zero, unlike Counted.
inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void Append(Bytes& to, const Bytes& more) {
  // `more` must not be the same vector as `to`, since insert may not read from the container it
  // changes.
  to.insert(to.end(), more.begin(), more.end());
}

// `bytes` with `with` written over it from `offset`.
inline void Put(Bytes& bytes, std::size_t offset, const Bytes& with) {
  // Put never lengthens `bytes`. A failed ASSERT returns from this function only, leaving `bytes`
  // as it was while the caller goes on.
  ASSERT_LE(offset + with.size(), bytes.size());
  std::copy(with.begin(), with.end(), bytes.begin() + offset);
}

inline Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t n) {
  // A range past the end gives an empty result, so a file that is too short fails the comparison
  // instead of being read beyond its end.
  if (offset + n > bytes.size()) return {};
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + n);
}

inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  // Binary mode keeps newline bytes as they are, and an existing file is replaced. The stream
  // closes on return, so the file can be read straight away.
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // These iterators take raw bytes without skipping white space. A file that cannot be opened
  // gives an empty result.
  return Bytes(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
}

// One stored default variable record: guess, bounds, style, digits, units.
inline Bytes VarInfoBytes(Real guess, Real lower, Real upper, int style,
                          int digits, const std::string& units) {
  Bytes b = Ext(guess);
  Append(b, Ext(lower));
  Append(b, Ext(upper));
  b.push_back(static_cast<std::uint8_t>(style));
  Append(b, Le16(digits));
  Append(b, Counted(units, 30));
  return b;
}

inline Bytes StopCriteriaBytes(Real resid, Real change, int iterations,
                               int log_cond, std::int32_t seconds) {
  Bytes b = Ext(resid);
  Append(b, Ext(change));
  Append(b, Le16(iterations));
  Append(b, Le16(log_cond));
  Append(b, Le32(seconds));
  return b;
}

class SettingsFileTest : public CoreTest {
 protected:
  void SetUp() override {
    // The base goes first, and the shared area is pointed at the folders only once they are known
    // to exist. After a failed ASSERT here GoogleTest skips the test body.
    CoreTest::SetUp();
    ASSERT_FALSE(program_dir_.path().empty());
    ASSERT_FALSE(config_dir_.path().empty());
    ASSERT_FALSE(work_dir_.path().empty());
    PointFolders();
  }

  // Makes the shared area use the test's folders (after ResetGlobals too).
  void PointFolders() {
    Globals& g = G();
    g.ProgramFolder = program_dir_.path();
    // The working folder starts out as the program folder; work_dir() is a separate folder that a
    // test has to choose itself.
    g.WorkingFolder = program_dir_.path();
    g.ConfigFolder = config_dir_.path() / "kyv";
    g.ProgramFile = program_dir_.path() / "kyv";
    WriteBytes(g.ProgramFile, Text("a program without appended data"));
  }

  std::filesystem::path program_dir() const { return program_dir_.path(); }
  // Read from the shared area, so it is the "kyv" folder inside the temporary one, and it is right
  // only while PointFolders is in effect.
  std::filesystem::path config_dir() const { return G().ConfigFolder; }
  std::filesystem::path work_dir() const { return work_dir_.path(); }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : services().boxes) texts.push_back(box.text);
    return texts;
  }

 private:
  TempDir program_dir_;
  TempDir config_dir_;
  TempDir work_dir_;
};

}  // namespace kyv
