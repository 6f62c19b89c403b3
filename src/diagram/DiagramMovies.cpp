// DiagramMovies.cpp - the AVI frame size, the movie dialog's rules and the
// player's place.
#include "diagram/DiagramMovies.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <vector>

#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// The headers of an AVI file stand at its start; more is never read.
constexpr std::size_t kAVIHeaderBytes = std::size_t(1) << 20;
constexpr std::size_t kChunkHeader = 8;  // four-character code, size

// Assembles four bytes least significant first, whatever the host's byte order: 60 01 00 00 (hex)
// gives 352. There is no bounds check, so the caller must know that at + 4 lies within `b`.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) |
         static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Compares exactly four bytes, case included; both `b` from `at` and `code` must hold that many.
bool Code(std::span<const std::uint8_t> b, std::size_t at, std::string_view code) {
  for (std::size_t i = 0; i < 4; ++i)
    if (b[at + i] != static_cast<std::uint8_t>(code[i])) return false;
  return true;
}

// One chunk inside a list: where its data begins and how long it is.
struct Chunk {
  std::size_t at = 0;  // the chunk's four-character code
  // Just behind the eight header bytes; for a list this is its four-character type, and its
  // children start 4 further on.
  std::size_t data = 0;
  // The size as stored, without the header and without the pad byte after an odd size.
  std::size_t size = 0;
};

// The chunks of `b[begin, end)` in order; a chunk reaching beyond the end
// stops the walk.
template <class F>
void EachChunk(std::span<const std::uint8_t> b, std::size_t begin,
               std::size_t end, F&& f) {
  std::size_t at = begin;
  // A whole header must fit before it is read. This also keeps the subtraction in the size check
  // below from wrapping under zero.
  while (at + kChunkHeader <= end) {
    const std::size_t size = U32(b, at + 4);
    if (size > end - at - kChunkHeader) return;
    // A callback that returns true has found what it wanted and ends the walk.
    if (f(Chunk{at, at + kChunkHeader, size})) return;
    // RIFF pads chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes. Without
    // the pad, the next code would be read one byte early.
    at += kChunkHeader + size + (size & 1);
  }
}

bool IsList(std::span<const std::uint8_t> b, const Chunk& c, std::string_view type) {
  // The size is tested before the type is read, since a list shorter than 4 bytes has no type to
  // compare.
  return Code(b, c.at, "LIST") && c.size >= 4 && Code(b, c.data, type);
}

// A stream list's video frame size.
std::optional<FrameSize> StreamFrame(std::span<const std::uint8_t> b,
                                     const Chunk& strl) {
  // Set by the stream header, which has to come before the format chunk because the walk ends
  // there.
  bool video = false;
  std::optional<FrameSize> size;
  EachChunk(b, strl.data + 4, strl.data + strl.size, [&](const Chunk& c) {
    if (Code(b, c.at, "strh") && c.size >= 4) video = Code(b, c.data, "vids");
    // Twelve bytes reach just past the height: the bitmap header's own size at 0, the width at 4,
    // the height at 8.
    if (Code(b, c.at, "strf") && c.size >= 12) {
      // Both are read as signed. The test below leaves out INT32_MIN because negating it would
      // overflow; a height of -240 becomes 240.
      const auto w = static_cast<std::int32_t>(U32(b, c.data + 4));
      const auto h = static_cast<std::int32_t>(U32(b, c.data + 8));
      // A negative height marks a picture stored top down.
      if (w > 0 && h != 0 && h != INT32_MIN) size = FrameSize{w, h < 0 ? -h : h};
      // The first format chunk long enough decides, even when its size was refused.
      return true;
    }
    return false;
  });
  // A sound stream has a format chunk too, and its bytes may look like a size, so the result
  // counts only for a video stream.
  if (!video) return std::nullopt;
  return size;
}

// The decimal separator counts as a digit, so text such as ".5" is taken for a number, and then
// refused as not whole, instead of being looked up as a variable name.
bool StartsWithDigit(std::string_view t) {
  return !t.empty() &&
         ((t.front() >= '0' && t.front() <= '9') || t.front() == G().DecimalSeparator);
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  const std::string_view t = TrimSpaces(text);
  std::int32_t n = 0;
  // The conversion must use up the trimmed text: "12a" fails, and so does a number beyond 32 bits.
  // A leading minus is accepted here, a plus is not.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc{} || end != t.data() + t.size())
    return std::nullopt;
  return n;
}

// The characters that end a variable name.
bool EndsName(char c) {
  constexpr std::string_view kEnders = " =+-*/^(){},:;\r\"";
  // The cast matters where char is signed: there the byte 192 would compare as a negative number
  // and never match.
  return kEnders.find(c) != std::string_view::npos ||
         static_cast<unsigned char>(c) == 192;
}

std::string VariableName(std::int32_t var_no) {
  const VariableRec* v = var_no > 0 ? VariableAt(*G().MainBlock, var_no) : nullptr;
  return v != nullptr ? v->Name : std::string();
}

// ReadPlaceEdit: a whole number, or a main-block variable found or added
// (a new one takes the previous place, kept within 0 .. `upper`). False
// for any other text.
bool ReadPlaceEdit(std::string_view typed, std::int32_t upper,
                   std::int32_t& var_no, std::int32_t& place) {
  const std::string_view t = TrimSpaces(typed);
  if (t.empty()) return false;
  // The minus sign is among these characters, so "-5" is refused here and a typed place is never
  // negative.
  for (const char c : t)
    if (EndsName(c)) return false;
  if (StartsWithDigit(t)) {
    const auto n = WholeNumber(t);
    if (!n) return false;
    // A plain number drops an earlier variable binding.
    var_no = 0;
    place = *n;
    return true;
  }
  BlockRec& main = *G().MainBlock;
  // The count before the lookup tells afterwards whether the variable is new.
  const std::int32_t before = main.NVars;
  // An error left from earlier work would otherwise be taken for a failure of this lookup.
  ClearError();
  std::int32_t n = GetVarNo(main, t);
  if (n <= 0 && !HasError()) {
    AddVariable(main, t);
    if (!HasError()) n = main.NVars;
  }
  // A failed lookup or addition is no error for the user: it is cleared, and the caller learns of
  // it by the false returned.
  if (HasError()) {
    ClearError();
    n = 0;
  }
  if (n >= 1) {
    var_no = n;
    // Only a new variable gets a value; one that existed keeps its own. With `upper` 1390, a
    // previous place of 2000 starts it at 1390. `place` itself stays as it was.
    if (main.NVars > before)
      VariableAt(main, n)->Value = std::clamp(place, 0, upper);
    return true;
  }
  var_no = 0;
  const auto whole = WholeNumber(t);
  if (!whole) return false;
  place = *whole;
  return true;
}

bool IsWav(std::string_view name) {
  // Only the first four characters are compared, so a longer extension that begins with .WAV
  // counts too.
  return UpperAscii(GetFileExtension(name)).substr(0, 4) == ".WAV";
}

}  // namespace

std::optional<FrameSize> ReadAVIFrameSize(std::span<const std::uint8_t> b) {
  if (b.size() < 12 || !Code(b, 0, "RIFF") || !Code(b, 8, "AVI ")) return std::nullopt;
  // The stored size counts from byte 8. Taking the smaller of the two ends keeps the walk inside
  // the bytes held, whether the file was cut short or states too large a size.
  const std::size_t end = std::min<std::size_t>(b.size(), std::size_t{8} + U32(b, 4));
  std::optional<FrameSize> size;
  // Only the first header list is searched. Within it, streams are tried in order until one gives
  // a size, so a sound stream standing first is passed over.
  EachChunk(b, 12, end, [&](const Chunk& hdrl) {
    if (!IsList(b, hdrl, "hdrl")) return false;
    EachChunk(b, hdrl.data + 4, hdrl.data + hdrl.size, [&](const Chunk& strl) {
      if (!IsList(b, strl, "strl")) return false;
      size = StreamFrame(b, strl);
      return size.has_value();
    });
    return true;
  });
  return size;
}

std::optional<FrameSize> ReadAVIFrameSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(kAVIHeaderBytes);
  in.read(reinterpret_cast<char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer ends the read early; the count read, not the stream state,
  // tells how many bytes are real.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return ReadAVIFrameSize(std::span<const std::uint8_t>(bytes));
}

void AVIDlgActivate(AVIDlgModel& m) {
  const std::int32_t vars = G().MainBlock->NVars;
  // A number outside the main block's present variables is dropped before any name is looked up by
  // it.
  for (std::size_t i = 1; i <= 4; ++i)
    if (m.VarNo[i] < 1 || m.VarNo[i] > vars) m.VarNo[i] = 0;
  m.LeftE = m.VarNo[1] > 0 ? VariableName(m.VarNo[1]) : std::to_string(m.Left);
  m.TopE = m.VarNo[2] > 0 ? VariableName(m.VarNo[2]) : std::to_string(m.Top);
  m.VarNo[3] = 0;
  m.VarNo[4] = 0;
  m.WidthE = m.Width > 0 ? std::to_string(m.Width) : "0";
  m.HeightE = m.Height > 0 ? std::to_string(m.Height) : "0";
}

void AVIFileChanged(AVIDlgModel& m, std::string_view typed) {
  m.AVIFileName = std::string(typed);
  std::filesystem::path found;
  // The name is kept even when no file is found, but the sizes and the lock stay as they were.
  if (!FileFound(typed, found)) return;
  // An .AVI file whose frame size cannot be read keeps the size edits it had.
  if (UpperAscii(GetFileExtension(typed)) != ".AVI") {
    m.WidthE = std::to_string(kDefaultMovieWidth);
    m.HeightE = std::to_string(kDefaultMovieHeight);
  }
  m.NativeW = kDefaultMovieWidth;
  m.NativeH = kDefaultMovieHeight;
  m.LockAspectEnabled = false;
  // The contents decide, not the extension; a measured size replaces the defaults set above.
  if (const auto size = ReadAVIFrameSize(found)) {
    m.NativeW = size->Width;
    m.NativeH = size->Height;
    m.LockAspectEnabled = true;
    m.WidthE = std::to_string(size->Width);
    m.HeightE = std::to_string(size->Height);
  }
}

bool AVIWidthExit(AVIDlgModel& m) {
  if (!m.LockAspect) return true;
  const auto w = WholeNumber(m.WidthE);
  if (!w) return false;
  if (m.NativeW <= 0) m.NativeW = kDefaultMovieWidth;
  // Computed in double, so the product cannot overflow: with 352 x 240 native, a width of 176
  // gives a height of 120.
  m.HeightE = std::to_string(static_cast<std::int64_t>(
      std::llround(static_cast<double>(m.NativeH) * *w / m.NativeW)));
  return true;
}

bool AVIHeightExit(AVIDlgModel& m) {
  if (!m.LockAspect) return true;
  const auto h = WholeNumber(m.HeightE);
  // A native height of 0 would divide by zero, so the edit is refused.
  if (!h || m.NativeH <= 0) return false;
  m.WidthE = std::to_string(static_cast<std::int64_t>(
      std::llround(static_cast<double>(m.NativeW) * *h / m.NativeH)));
  return true;
}

AVIDlgField AVIDlgOk(AVIDlgModel& m) {
  if (!FileFound(m.AVIFileName)) return AVIDlgField::FileName;
  // The edits are read in order and stored at once, so a refusal further down leaves the earlier
  // ones already taken over. The limit bounds only the first value of a new variable, not a typed
  // number.
  if (!ReadPlaceEdit(m.LeftE, m.ScreenWidth - 10, m.VarNo[1], m.Left))
    return AVIDlgField::Left;
  if (!ReadPlaceEdit(m.TopE, m.ScreenHeight - 10, m.VarNo[2], m.Top))
    return AVIDlgField::Top;
  if (!ReadPlaceEdit(m.WidthE, m.ScreenWidth, m.VarNo[3], m.Width))
    return AVIDlgField::Width;
  if (m.Width < 1) m.Width = kDefaultMoviePlace;
  if (!ReadPlaceEdit(m.HeightE, m.ScreenHeight, m.VarNo[4], m.Height))
    return AVIDlgField::Height;
  if (m.Height < 1) m.Height = kDefaultMoviePlace;
  // A sound file has no picture, hence no native size.
  if (IsWav(m.AVIFileName)) {
    m.NativeW = 0;
    m.NativeH = 0;
  } else if (m.NativeW <= 0 || m.NativeH <= 0) {
    m.NativeW = kDefaultMovieWidth;
    m.NativeH = kDefaultMovieHeight;
  }
  return AVIDlgField::None;
}

PlayerPlace PositionMediaPlayerButtons(const TPlotButton& button,
                                       std::int32_t player_width) {
  std::int32_t x = button.Bounds.Left;
  // The variable's value, once it has one, takes precedence over the button's stored left.
  if (button.VarNo[1] > 0 && MainVarHasValue(button.VarNo[1]))
    x = static_cast<std::int32_t>(
        std::lround(static_cast<double>(VariableAt(*G().MainBlock, button.VarNo[1])->Value)));
  PlayerPlace p;
  // A button at 100, 200 wide, with a player of 120 gives 140. A player wider than its button
  // makes the offset negative: at 10, 50 wide, the sum is -25 and becomes 0.
  p.Left = std::max(0, x + (button.Bounds.Width - player_width) / 2);
  p.Top = button.Bounds.Top + button.Bounds.Height + 2;
  return p;
}

}  // namespace kyv
