// UncertaintySection.cpp - the uncertainty set-up section.
#include "files/UncertaintySection.h"

#include <cmath>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/UncertaintySetup.h"
#include "core/settings/SettingRanges.h"

namespace kyv {

// Slots that carry the automatic-step settings: the "FIXED", "MAX", "MIN",
// "REDUCE" and "INCREASE" values, the "VARY" count and the "RICHARDSON"
// switch.
inline constexpr std::size_t kFixedSlot = 26;
inline constexpr std::size_t kMaxSlot = 27;
inline constexpr std::size_t kMinSlot = 28;
inline constexpr std::size_t kReduceSlot = 29;
inline constexpr std::size_t kIncreaseSlot = 30;
// Slot 30 serves three settings without a clash, because each lies in a different array: Values,
// CalculatedVarNo and Bytes.
inline constexpr std::size_t kVarySlot = 30;
inline constexpr std::size_t kRichardsonSlot = 30;

// Tolerances below this are taken as unset.
inline constexpr Real kUnsetTolerance = 1e-20L;
inline constexpr Real kDefaultReduce = 0.001L;
inline constexpr Real kDefaultIncrease = 1e-5L;
// An increase tolerance above the reduce one becomes this part of it.
inline constexpr Real kIncreasePerReduce = 100.0L;

// Format versions at which the reading changes: below the first the stored array top is ignored,
// from the second on the step settings are taken over, and below the third the uncertainty
// variables are copied to the variables.
inline constexpr Real kFullTopVersion = 8.767L;
inline constexpr Real kStepSettingsVersion = 5.146L;
inline constexpr Real kOwnUncertaintyVarVersion = 9.7L;

// Bytes of one per-variable record of the compatible form.
inline constexpr std::size_t kUncertaintyRecordBytes = 20;

// The calculated-variable slot of the "VARY" count also holds the 30th
// calculated variable; a set-up that has one keeps it, and the count comes
// back from the directive at the next compile.
static bool VarySlotFree(const UncertaintySetupRec& u) {
  return u.NCalculated < static_cast<std::int32_t>(kVarySlot);
}

// Puts the current step settings into their slots of the set-up; LoadIntegrationSettings is the
// inverse and must use the same slots.
static void StoreIntegrationSettings(UncertaintySetupRec& u) {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  u.Values[kFixedSlot] = f.IntegralFixedStep;
  u.Values[kMaxSlot] = f.IntegralMaxStep;
  u.Values[kMinSlot] = f.IntegralMinStep;
  u.Values[kReduceSlot] = f.IntegralHalve;
  u.Values[kIncreaseSlot] = f.IntegralDouble;
  if (VarySlotFree(u)) u.CalculatedVarNo[kVarySlot] = f.IntegralCutEveryNSteps;
  u.Bytes[kRichardsonSlot] = f.RichardsonExtrap ? 1 : 0;
}

static void LoadIntegrationSettings(const UncertaintySetupRec& u,
                                    SettingNotes& notes) {
  SettingsArea& s = SettingsState();
  FormatInfoRec& f = s.FormatInfo;
  f.IntegralFixedStep = u.Values[kFixedSlot];
  f.IntegralMaxStep = u.Values[kMaxSlot];
  f.IntegralMinStep = u.Values[kMinSlot];
  f.IntegralHalve = u.Values[kReduceSlot];
  f.IntegralDouble = u.Values[kIncreaseSlot];
  // Unset tolerances are filled before the two are compared. Otherwise a reduce value of 0 would
  // make any stored increase value look too large and turn it into 0.
  if (std::fabs(f.IntegralHalve) < kUnsetTolerance) {
    f.IntegralHalve = kDefaultReduce;
  }
  if (std::fabs(f.IntegralDouble) < kUnsetTolerance) {
    f.IntegralDouble = kDefaultIncrease;
  }
  // With a reduce tolerance of 0.001, an increase tolerance of 0.01 becomes 0.001 / 100 = 0.00001.
  // The signs are ignored in the comparison, and the replacement is positive.
  if (std::fabs(f.IntegralDouble) > std::fabs(f.IntegralHalve)) {
    f.IntegralDouble = std::fabs(f.IntegralHalve) / kIncreasePerReduce;
  }
  if (VarySlotFree(u)) f.IntegralCutEveryNSteps = u.CalculatedVarNo[kVarySlot];
  f.RichardsonExtrap = u.Bytes[kRichardsonSlot] != 0;
  // Runs last, so that the check sees the values after defaults and corrections.
  CheckIntegrationSettings(f, s.DefaultFormatInfo, notes);
}

static bool HasUncertainty(const VariableRec& v) {
  return v.Uncertainty != kNoValue;
}

// The order and width of these fields are the file format. ReadArrays must mirror them and
// ArrayBytes must add up to the same size, so the three change together.
static void WriteArrays(ByteWriter& out, const UncertaintySetupRec& u,
                        std::size_t top) {
  for (const std::uint8_t b : u.Flags) out.PutU8(b);
  out.PutI32(u.NCalculated);
  out.PutI32(u.NMeasured);
  for (const std::int32_t n : u.ExtraCounts) out.PutI32(n);
  for (std::size_t i = 0; i <= top; ++i) out.PutI32(u.MeasuredVarNo[i]);
  // This array has its own fixed top, whichever `top` is chosen for the others.
  for (std::size_t i = 0; i <= kUncertaintyStoredValuesTop; ++i) {
    out.PutExtended(u.Values[i]);
  }
  for (std::size_t i = 0; i <= top; ++i) out.PutI16(u.UncertaintyVarNo[i]);
  for (std::size_t i = 0; i <= top; ++i) out.PutI16(u.CalculatedVarNo[i]);
  for (std::size_t i = 0; i <= top; ++i) out.PutU8(u.Bytes[i]);
}

// The compatible form's variable records end before the uncertainties,
// so they follow the set-up.
static void WriteVariableUncertainties(DocumentWriteContext& context) {
  const BlockRec& main = *DocumentState().MainBlock;
  std::int32_t count = 0;
  // Outside the compatible form the count stays 0, but it is still written because the reader
  // expects it.
  if (context.Compatible) {
    for (std::int32_t k = 1; k <= main.NVars; ++k) {
      if (HasUncertainty(*main.Variable[k - 1])) ++count;
    }
  }
  std::size_t before = context.Out.size();
  context.Out.PutI32(count);
  if (!CheckWrite(context, 4, context.Out.size() - before)) return;
  if (count == 0) return;
  before = context.Out.size();
  for (std::int32_t k = 1; k <= main.NVars; ++k) {
    const VariableRec& v = *main.Variable[k - 1];
    if (!HasUncertainty(v)) continue;
    // One record takes 4 + 10 + 2 + 2 + 1 + 1 = 20 bytes, which is kUncertaintyRecordBytes. The
    // variable number is counted from 1, while Variable is indexed from 0.
    context.Out.PutI32(k);
    context.Out.PutExtended(v.Uncertainty);
    context.Out.PutI16(v.UncertaintyPos);
    context.Out.PutI16(v.UCXTra);
    context.Out.PutBool(v.RelativeUC);
    context.Out.PutBool(v.showedWarning);
  }
  (void)CheckWrite(context,
                   static_cast<std::size_t>(count) * kUncertaintyRecordBytes,
                   context.Out.size() - before);
}

void WriteUncertaintySetup(DocumentWriteContext& context) {
  UncertaintySetupRec& u = DocumentState().UncertaintySetup;
  // The short arrays are used only if the measured variables fit in them; with more, even the
  // compatible form gets the full ones. The top is stored first so that the reader knows the array
  // length.
  const std::int32_t top = context.Compatible &&
                                   u.NMeasured <= kShortUncertaintyTop
                               ? kShortUncertaintyTop
                               : kFullUncertaintyTop;
  const std::size_t before = context.Out.size();
  context.Out.PutI32(top);
  if (!CheckWrite(context, 4, context.Out.size() - before)) return;
  // Has to precede WriteArrays, which writes these slots. It changes the document's own set-up,
  // not a copy.
  StoreIntegrationSettings(u);
  WriteArrays(context.Out, u, static_cast<std::size_t>(top));
  WriteVariableUncertainties(context);
  // The closing Integer, which ReadVariableUncertainties consumes after its last record.
  if (!context.Failed) context.Out.PutI32(0);
}

static void FailUncertaintyRead() {
  SetError(kErrUncertaintyRead);
  // Set after SetError, so the text is this message whatever SetError leaves there.
  ErrorState().ErrorText = GetMessageText(kErrUncertaintyRead);
}

// Bytes of the set-up behind its array top.
static std::size_t ArrayBytes(std::size_t top) {
  // In order: the flags, four Integers (two counts and the extra counts), the measured numbers,
  // the 10-byte values, two arrays of 16-bit numbers and the bytes. The last 4 are the record
  // count that follows the arrays.
  return 2 + 4 * 4 + (top + 1) * 4 + (kUncertaintyStoredValuesTop + 1) * 10 +
         (top + 1) * 2 * 2 + (top + 1) + 4;
}

static bool ReadArrays(ByteReader& in, UncertaintySetupRec& u,
                       std::size_t top) {
  for (std::uint8_t& b : u.Flags) b = in.GetU8();
  u.NCalculated = in.GetI32();
  u.NMeasured = in.GetI32();
  for (std::int32_t& n : u.ExtraCounts) n = in.GetI32();
  for (std::size_t i = 0; i <= top; ++i) u.MeasuredVarNo[i] = in.GetI32();
  for (std::size_t i = 0; i <= kUncertaintyStoredValuesTop; ++i) {
    u.Values[i] = in.GetExtended();
  }
  for (std::size_t i = 0; i <= top; ++i) u.UncertaintyVarNo[i] = in.GetI16();
  for (std::size_t i = 0; i <= top; ++i) u.CalculatedVarNo[i] = in.GetI16();
  for (std::size_t i = 0; i <= top; ++i) u.Bytes[i] = in.GetU8();
  // The stream is tested once, after all fields, so a failed read can leave the set-up partly
  // overwritten. The limits on the counts matter because NMeasured later serves as an array index.
  return in.ok() && u.NCalculated >= 0 &&
         u.NCalculated <= kUncertaintySetupTop && u.NMeasured >= 0 &&
         u.NMeasured <= kUncertaintySetupTop;
}

// Older documents kept a measured variable's uncertainty variable in the
// set-up only.
static void CopyUncertaintyVariables(const UncertaintySetupRec& u) {
  BlockRec& main = *DocumentState().MainBlock;
  // Entries count from 1; slot 0 is stored but not used here.
  for (std::int32_t i = 1; i <= u.NMeasured; ++i) {
    const std::int32_t uvar = u.UncertaintyVarNo[static_cast<std::size_t>(i)];
    const std::int32_t var = u.MeasuredVarNo[static_cast<std::size_t>(i)];
    // An entry without a valid uncertainty variable is passed over, leaving the variable's own
    // UncertaintyUVarNo as it was. A measured number that yields no variable is passed over too.
    if (uvar < 1 || uvar > main.NVars) continue;
    if (VariableRec* v = VariableAt(main, var)) v->UncertaintyUVarNo = uvar;
  }
}

static void ReadVariableUncertainties(ByteReader& in) {
  const std::int32_t count = in.GetI32();
  if (!in.ok()) return FailUncertaintyRead();
  // Checked before the loop, so that a damaged count cannot start a long run of reads past the
  // end. A count of 0 or less reads no records and goes on to the closing Integer.
  if (count >= 1 && static_cast<std::size_t>(count) * kUncertaintyRecordBytes >
                        in.remaining()) {
    return FailUncertaintyRead();
  }
  const BlockRec& main = *DocumentState().MainBlock;
  for (std::int32_t r = 0; r < count; ++r) {
    VariableRec* v = VariableAt(main, in.GetI32());
    // Records before the bad one have already been applied to their variables and stay so.
    if (!v) return FailUncertaintyRead();
    v->Uncertainty = in.GetExtended();
    v->UncertaintyPos = in.GetI16();
    (void)in.GetI16();  // the dialog's mark, cleared on reading
    v->UCXTra = 0;
    v->RelativeUC = in.GetBool();
    v->showedWarning = in.GetBool();
  }
  (void)in.GetI32();
}

void ReadUncertaintySetup(DocumentReadContext& context) {
  std::int32_t top = context.In.GetI32();
  // The stored number is still read, to keep the position, but then replaced by the short top.
  if (context.V < kFullTopVersion) top = kShortUncertaintyTop;
  // All of this is tested before the set-up is touched, so a bad top or too few bytes leave it
  // unchanged.
  if (!context.In.ok() || top < kShortUncertaintyTop ||
      top > kFullUncertaintyTop ||
      ArrayBytes(static_cast<std::size_t>(top)) > context.In.remaining()) {
    return FailUncertaintyRead();
  }
  UncertaintySetupRec& u = DocumentState().UncertaintySetup;
  if (!ReadArrays(context.In, u, static_cast<std::size_t>(top))) {
    return FailUncertaintyRead();
  }
  if (context.V < kOwnUncertaintyVarVersion) CopyUncertaintyVariables(u);
  // Older documents leave the current step settings alone. A document from 5.146 up to, but not
  // including, 9.7 goes through both this step and the copy above.
  if (context.V >= kStepSettingsVersion) {
    LoadIntegrationSettings(u, context.Notes);
  }
  ReadVariableUncertainties(context.In);
}

}  // namespace kyv
