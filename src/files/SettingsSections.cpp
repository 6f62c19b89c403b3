// SettingsSections.cpp - reading and writing the settings sections. The
// fixed records are read over an image of the record as it is, so that a
// shorter stored record leaves the rest as it was.
#include "files/SettingsSections.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/document/CustomColors.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/PreferencesFile.h"
#include "core/settings/RecordCodec.h"
#include "core/settings/SettingRanges.h"
#include "files/WindowPlacements.h"
#include "platform/Extended80.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace {

// Versions from which the sections changed their form.
constexpr Real kFullUnitInfoVersion = 6.418L;
constexpr Real kPrefixedStopCriteriaVersion = 9.37L;  // prefix when above
constexpr Real kConditionExpVersion = 7.474L;
constexpr Real kPrefixedRecordsVersion = 9.37L;  // prefix from this one on
constexpr Real kStylesVersion = 4.3231L;
constexpr Real kHugeBoundsVersion = 4.72L;
constexpr Real kMutationPositionVersion = 7.091L;
constexpr Real kStopOnErrorVersion = 6.742L;
constexpr Real kGeneticSizesVersion = 6.78L;

// The first five bytes are the one-byte unit fields; the ten after them are read only to move past
// them and are zeroed before decoding.
constexpr std::size_t kOldUnitInfoBytes = 15;
constexpr std::size_t kOldUnitFields = 5;  // Units .. Trig
constexpr std::int32_t kRepairedIterations = 1000;
// A bound at or beyond this size in an old document counts as unbounded and is replaced by the
// huge bound below.
constexpr Real kOldHugeBound = 9e98L;
// 1E3999 as documents store it, one unit in the last place above the
// nearest long double; the bytes are the value.
constexpr ExtendedBytes kHugeBoundBytes = {0x4F, 0x70, 0x44, 0x98, 0xE9,
                                           0x68, 0xC8, 0xA7, 0xE3, 0x73};
// Units of the default-units lists that follow the unit system.
constexpr std::string_view kSIDefaultUnits = "SI_DefaultUnits.unt";
constexpr std::string_view kEngDefaultUnits = "Eng_DefaultUnits.unt";
// A custom colour entry is a string[255] at most, with its length byte.
constexpr std::int32_t kLongestColorEntry = 256;
constexpr std::size_t kColorLineCapacity = 255;
constexpr std::string_view kSettingsSectionsWhite = "FFFFFF";

// Encodes the record as it is now, so that bytes the file does not supply decode back to their
// present values.
template <class Rec, class Write>
std::vector<std::uint8_t> ImageOf(const Rec& rec, Write write) {
  ByteWriter w;
  write(w, rec);
  return w.Take();
}

// Lays the stored bytes of a record over `image`: behind a size prefix when
// `prefixed`, else its first `stored` bytes. False when the file ends
// first (the record stays as it was) or the prefix is bad (error 801).
bool TakeRecordBytes(ByteReader& in, bool prefixed, std::size_t stored,
                     std::vector<std::uint8_t>& image) {
  if (prefixed) return ReadSizePrefixedRecord(in, image, stored);
  // A section that is too short uses up the rest of the input and returns false without setting an
  // error, so the callers keep their current settings.
  if (in.remaining() < stored) {
    in.Skip(in.remaining());
    return false;
  }
  // The image must hold at least `stored` bytes; those past that count keep what the caller
  // encoded.
  for (std::size_t i = 0; i < stored; ++i) image[i] = in.GetU8();
  return in.ok();
}

// The bytes of a record that cannot be decoded are damage, not truncation.
template <class Rec, class Read>
bool Decode(const std::vector<std::uint8_t>& image, Rec& rec, Read read) {
  ByteReader r(image);
  // Decoding goes into a copy, so a failure halfway leaves `rec` untouched.
  Rec decoded = rec;
  if (!read(r, decoded)) {
    SetError(kErrUnexpectedFileRead);
    return false;
  }
  rec = decoded;
  return true;
}

// Appends a block, with the size before it outside a compatible save.
template <class Put>
void WriteBlock(DocumentWriteContext& context, bool prefixed, std::size_t size,
                Put put) {
  // The size written before the block excludes its own four bytes, while the check counts them: a
  // prefixed block of 100 bytes must grow the output by 104.
  const std::size_t before = context.Out.size();
  if (prefixed) context.Out.PutI32(static_cast<std::int32_t>(size));
  put(context.Out);
  (void)CheckWrite(context, (prefixed ? 4 : 0) + size,
                   context.Out.size() - before);
}

// Loads the default-units list that matches `u`, but only while the defaults follow the unit
// system and have not been changed. Without a program folder or a list file the present defaults
// stay.
void ReloadDefaultUnits(const UnitInfoRec& u) {
  SettingsArea& s = SettingsState();
  if (!s.DefaultUnitsFollowSystem || s.DefaultUnitsChanged) return;
  if (s.ProgramFolder.empty()) return;
  const std::string_view name =
      u.Units == SI ? kSIDefaultUnits : kEngDefaultUnits;
  if (const auto found = ResolveExisting(name, s.ProgramFolder)) {
    (void)ReadDefaultUnitsFile(*found);
  }
}

}  // namespace

// The stored bytes are laid over the current record, decoded, range-checked and then copied to the
// settings and the main block. Each early return comes before the first assignment, so a failed
// read changes neither.
void ReadUnitInfoSection(DocumentReadContext& context) {
  SettingsArea& s = SettingsState();
  UnitInfoRec u = s.UnitInfo;
  std::vector<std::uint8_t> image = ImageOf(u, WriteUnitInfoRec);
  const bool old = context.V < kFullUnitInfoVersion;
  if (!TakeRecordBytes(context.In, false,
                       old ? kOldUnitInfoBytes : kUnitInfoRecBytes, image)) {
    return;
  }
  if (old) {
    // The old record ends in a value that later versions recompute.
    std::fill(image.begin() + kOldUnitFields, image.end(), 0);
  }
  if (!Decode(image, u, ReadUnitInfoRec)) return;
  if (old) {
    // The old layout has no energy unit or extra units, so they get fixed values here and do not
    // carry over from the previous document.
    u.EUnits = kJoule;
    u.ExtraU.fill(0);
  }
  CheckUnitInfo(u, s.DefaultUnitInfo, context.Notes);
  // The degree factor is derived from Trig after the range check, so whatever the file or the
  // zeroed old bytes gave is overridden.
  u.RDConv = u.Trig == Radians ? 1.0L : kDocumentDegreeFactor;
  ReloadDefaultUnits(u);
  s.UnitInfo = u;
  if (BlockRec* main = DocumentState().MainBlock) main->UnitInfo = u;
}

void WriteUnitInfoSection(DocumentWriteContext& context) {
  SettingsArea& s = SettingsState();
  // The main block's units take precedence over the settings when a main block exists, and the
  // settings are brought into line with them.
  if (const BlockRec* main = DocumentState().MainBlock) {
    s.UnitInfo = main->UnitInfo;
  }
  // The factor stored is the one a read derives from Trig, whatever the
  // record in memory holds, so that a read and a second save give the same
  // bytes.
  UnitInfoRec u = s.UnitInfo;
  u.RDConv = u.Trig == Radians ? 1.0L : kDocumentDegreeFactor;
  WriteBlock(context, false, kUnitInfoRecBytes,
             [&](ByteWriter& w) { WriteUnitInfoRec(w, u); });
}

void ReadStopCriteriaSection(DocumentReadContext& context) {
  SettingsArea& s = SettingsState();
  std::vector<std::uint8_t> image =
      ImageOf(s.StopCriteria, WriteStopCriteriaRec);
  // The comparison is strict, unlike the one for the variable defaults and the Min/Max block: a
  // document of exactly 9.37 is read here without a size prefix.
  if (!TakeRecordBytes(context.In, context.V > kPrefixedStopCriteriaVersion,
                       kStopCriteriaRecBytes, image)) {
    return;
  }
  // `stop` refers to the live settings, so once decoding succeeds the corrections below act on
  // them directly.
  StopCriteriaRec& stop = s.StopCriteria;
  if (!Decode(image, stop, ReadStopCriteriaRec)) return;
  // The exponent is kept in the format settings, and this record only carries it in the file. A
  // zero or negative value, or an older document, leaves the current exponent alone.
  if (context.V > kConditionExpVersion && stop.logMaxConditionNumber > 0) {
    s.FormatInfo.ConditionNumberMaxExp =
        CheckConditionExp(stop.logMaxConditionNumber,
                          s.FormatInfo.ConditionNumberMaxExp, context.Notes);
  }
  // Negative counts are replaced before the general range check; zero is left for that check to
  // handle.
  if (stop.Iterations < 0) stop.Iterations = kRepairedIterations;
  CheckStopCriteria(stop, s.DefaultStopCriteria, context.Notes);
}

void WriteStopCriteriaSection(DocumentWriteContext& context) {
  SettingsArea& s = SettingsState();
  // Refreshes the record's copy of the exponent from the format settings, which hold the value in
  // force, before it is encoded.
  s.StopCriteria.logMaxConditionNumber = s.FormatInfo.ConditionNumberMaxExp;
  WriteBlock(context, !context.Compatible, kStopCriteriaRecBytes,
             [&](ByteWriter& w) { WriteStopCriteriaRec(w, s.StopCriteria); });
}

void ReadDefaultVarArray(DocumentReadContext& context) {
  auto& defaults = SettingsState().DefaultVarInfo;
  // All entries are encoded back to back into one image, so the section is a single block and a
  // shorter stored one leaves the later entries as they are.
  ByteWriter w;
  for (const DefaultVarInfoRec& d : defaults) WriteDefaultVarInfoRec(w, d);
  std::vector<std::uint8_t> image = w.Take();
  const bool prefixed = context.V >= kPrefixedRecordsVersion;
  if (!TakeRecordBytes(context.In, prefixed, image.size(), image)) return;
  // Entries are decoded, corrected and checked in this copy, and the defaults are replaced only at
  // the end, so a bad entry cannot leave them half updated.
  auto read = defaults;
  const Real huge = UnpackExtended(kHugeBoundBytes);
  ByteReader r(image);
  for (DefaultVarInfoRec& d : read) {
    if (!ReadDefaultVarInfoRec(r, d)) {
      SetError(kErrUnexpectedFileRead);
      return;
    }
  }
  for (DefaultVarInfoRec& d : read) {
    // Prefixed documents need none of the corrections below, and the test is the same for each
    // entry, so the loop ends at once.
    if (prefixed) break;
    if (context.V < kStylesVersion) d.DisplayF.Style = DecStyle::Auto;
    if (context.V >= kHugeBoundsVersion) continue;
    // For example, an upper bound of 1e99 in a version 4.5 document becomes the stored huge value,
    // while 1e50 stays as it is.
    if (d.Upper >= kOldHugeBound) d.Upper = huge;
    if (d.Lower <= -kOldHugeBound) d.Lower = -huge;
  }
  CheckDefaultVarInfo(read, context.Notes);
  defaults = read;
}

void WriteDefaultVarArray(DocumentWriteContext& context) {
  const auto& defaults = SettingsState().DefaultVarInfo;
  WriteBlock(context, !context.Compatible,
             defaults.size() * kDefaultVarInfoRecBytes, [&](ByteWriter& w) {
               for (const DefaultVarInfoRec& d : defaults) {
                 WriteDefaultVarInfoRec(w, d);
               }
             });
}

// Packs both sizes into one number: the last two digits are the power of two for individuals, the
// hundreds the doublings of 8 for generations. 32 individuals give b = 5 and 128 generations give
// a = 4, so the code is 405.
std::int32_t GeneticSizeCodeOf(const MinMaxSettingsRec& settings) {
  std::int32_t b = 4;
  // The value is widened before taking the absolute value, so the lowest 32-bit number cannot
  // overflow. Halving drops remainders: 33 gives 5, but 34 gives 6.
  for (std::int64_t w =
           std::abs(static_cast<std::int64_t>(settings.Individuals()));
       w > 16; w /= 2) {
    b = std::min(b + 1, 7);
  }
  const std::int64_t generations =
      std::abs(static_cast<std::int64_t>(settings.Generations()));
  // Picks the first size that is not below the generations, so 100 is stored as 128; anything
  // above 2048 is stored as 2048.
  std::int32_t a = 1;
  while (a < 8 && (8LL << a) < generations) ++a;
  return b + 100 * a;
}

// Reverses the packing: 405 gives 32 individuals and 128 generations. Digits out of range are
// clamped, so a code of 0 gives 16 of each.
void ApplyGeneticSizeCode(std::int32_t code, MinMaxSettingsRec& settings) {
  const std::int32_t a = std::clamp(code / 100, 1, 8);
  const std::int32_t b = std::clamp(code - 100 * (code / 100), 4, 7);
  settings.SetIndividuals(1 << b);
  settings.SetGenerations(8 << a);
}

// The older layout: its ten independents, and the rules of the versions
// that lacked a field.
static void CompleteShortSettingsBlock(Real v, MinMaxSettingsRec& m) {
  for (int n = 1; n <= kMinMaxShortIndependents; ++n) {
    m.SetIndependent(n, m.ShortIndependent(n));
  }
  const std::int32_t position = m.MutationPosition();
  if (v < kMutationPositionVersion || position == 0 || position > 8) {
    m.SetMutationPosition(3);
  }
  if (v < kStopOnErrorVersion) m.SetStopOnError(true);
  // Such documents have no usable size code, so both sizes are fixed and the function returns
  // before decoding one.
  if (v < kGeneticSizesVersion) {
    m.SetIndividuals(32);
    m.SetGenerations(128);
    return;
  }
  ApplyGeneticSizeCode(m.GeneticSizeCode(), m);
}

void ReadSettingsBlock(DocumentReadContext& context) {
  MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
  std::vector<std::uint8_t> image(m.Bytes.begin(), m.Bytes.end());
  const bool prefixed = context.V >= kPrefixedRecordsVersion;
  // Without a prefix only the leading short part is replaced; the full-layout fields behind it
  // keep their values until the older rules fill them in.
  if (!TakeRecordBytes(context.In, prefixed, kMinMaxShortBytes, image)) {
    return;
  }
  std::copy(image.begin(), image.end(), m.Bytes.begin());
  if (!prefixed) CompleteShortSettingsBlock(context.V, m);
}

void WriteSettingsBlock(DocumentWriteContext& context) {
  const MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
  if (!context.Compatible) {
    WriteBlock(context, true, kMinMaxSettingsBytes, [&](ByteWriter& w) {
      for (const std::uint8_t b : m.Bytes) w.PutU8(b);
    });
    return;
  }
  // The old fields are filled in on a copy, so a compatible save leaves the document's own
  // settings unchanged.
  MinMaxSettingsRec short_form = m;
  for (int n = 1; n <= kMinMaxShortIndependents; ++n) {
    short_form.SetShortIndependent(n, m.Independent(n));
  }
  short_form.SetGeneticSizeCode(GeneticSizeCodeOf(m));
  WriteBlock(context, false, kMinMaxShortBytes, [&](ByteWriter& w) {
    for (std::size_t i = 0; i < kMinMaxShortBytes; ++i) {
      w.PutU8(short_form.Bytes[i]);
    }
  });
}

void ReadCustomColors(DocumentReadContext& context) {
  ByteReader& in = context.In;
  const std::int32_t n = in.GetI32();
  if (!in.ok() || n == 0) return;
  // Each entry takes at least four bytes for its length, so 40 remaining bytes allow at most 10
  // entries. This rejects an absurd count before the present colours are cleared.
  if (n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  std::vector<std::string>& colors = WindowLinks().CustomColors;
  colors.clear();
  int whites = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t m = in.GetI32();
    if (!in.ok() || m < 1 || m > kLongestColorEntry ||
        static_cast<std::size_t>(m) > in.remaining()) {
      SetError(kErrUnexpectedFileRead);
      return;
    }
    // `m` counts the length byte plus the text, so the text can be at most m - 1 bytes: with m = 7
    // a length byte of 200 is cut to 6.
    const std::size_t length =
        std::min<std::size_t>(in.GetU8(), static_cast<std::size_t>(m - 1));
    std::string line;
    for (std::size_t k = 0; k < length; ++k) {
      line += static_cast<char>(in.GetU8());
    }
    // Skips padding behind the text so the next entry starts in the right place: m = 10 with a
    // text of 6 leaves 3 bytes.
    in.Skip(static_cast<std::size_t>(m - 1) - length);
    if (line.find(kSettingsSectionsWhite) != std::string::npos) ++whites;
    colors.push_back(std::move(line));
  }
  // One white entry is accepted; two or more replace the whole list with the default colours.
  if (whites > 1) SetDefaultCustomColors();
}

void WriteCustomColors(DocumentWriteContext& context) {
  const std::vector<std::string>& colors = WindowLinks().CustomColors;
  // Four bytes for the count, then five per line for its length and length byte, plus the text: a
  // single "FFFFFF" makes 15. This must agree with the bytes written below, or the write check
  // fails.
  std::size_t size = 4;
  for (const std::string& line : colors) {
    size += 5 + std::min(line.size(), kColorLineCapacity);
  }
  WriteBlock(context, false, size, [&](ByteWriter& w) {
    w.PutI32(static_cast<std::int32_t>(colors.size()));
    for (const std::string& line : colors) {
      const std::string cut = CutText(line, kColorLineCapacity);
      w.PutI32(static_cast<std::int32_t>(cut.size() + 1));
      w.PutU8(static_cast<std::uint8_t>(cut.size()));
      for (const char c : cut) w.PutU8(static_cast<std::uint8_t>(c));
    }
  });
}

void RegisterSettingsSections(DocumentSectionTable& table) {
  table.Register(kUnitInfoSection,
                 {{}, ReadUnitInfoSection, WriteUnitInfoSection});
  table.Register(kStopCriteriaSection,
                 {{}, ReadStopCriteriaSection, WriteStopCriteriaSection});
  table.Register(kDefaultVarArraySection,
                 {{}, ReadDefaultVarArray, WriteDefaultVarArray});
  table.Register(kMinMaxSection, {{}, ReadSettingsBlock, WriteSettingsBlock});
  table.Register(kWindowPlacementSection,
                 {{}, ReadWindowPlacements, WriteWindowPlacements});
  table.Register(kCustomColoursSection,
                 {{}, ReadCustomColors, WriteCustomColors});
}

}  // namespace kyv
