// RecordCodec.cpp - field-by-field codec of the packed shared records.
#include "core/settings/RecordCodec.h"

#include <cassert>

#include "platform/FixedText.h"

namespace kyv {

namespace {

// Writes or reads one record through the same field list, so the two
// directions cannot drift apart.
class FieldWriter {
 public:
  // Keeps only a reference, so the ByteWriter has to outlive this object; WriteRecord creates one
  // for the length of a single record.
  explicit FieldWriter(ByteWriter& w) : w_(w) {}
  void U8(const std::uint8_t& v) { w_.PutU8(v); }
  void Bool(const bool& v) { w_.PutBool(v); }
  // The record holds these numbers in 32 bits but the file gives them two bytes, so only values
  // from -32768 to 32767 can survive a write and a read.
  void I16(const std::int32_t& v) { w_.PutI16(v); }
  void I32(const std::int32_t& v) { w_.PutI32(v); }
  void Ext(const Real& v) { w_.PutExtended(v); }
  void Name(const std::string& v) { w_.PutCounted(v, kNameCapacity); }
  // An address means nothing in another run, so four zero bytes keep the link's place in the
  // layout. FieldReader::Pointer consumes the same four bytes and drops them.
  void Pointer() { w_.PutU32(0); }
  void Form(const DecForm& f) { WriteDecForm(w_, f); }
  void Rect(const TRect& r) {
    // The comma operator evaluates strictly left to right, so the corners are stored in exactly
    // this order. The field lists below rely on the same guarantee wherever they put several calls
    // on one line.
    I32(r.Left), I32(r.Top), I32(r.Right), I32(r.Bottom);
  }
  void Enum(const RealImagType& e) { w_.PutU8(static_cast<std::uint8_t>(e)); }

 private:
  ByteWriter& w_;
};

// Offers the same method names as FieldWriter, taking the fields by mutable reference, so one
// field list compiles against either class. A bad value does not stop the reading; it is
// remembered in ok_ and asked for once at the end.
class FieldReader {
 public:
  explicit FieldReader(ByteReader& r) : r_(r) {}
  void U8(std::uint8_t& v) { v = r_.GetU8(); }
  void Bool(bool& v) { v = r_.GetBool(); }
  void I16(std::int32_t& v) { v = r_.GetI16(); }
  void I32(std::int32_t& v) { v = r_.GetI32(); }
  void Ext(Real& v) { v = r_.GetExtended(); }
  void Name(std::string& v) { v = r_.GetCounted(kNameCapacity); }
  void Pointer() { r_.GetU32(); }
  // ReadDecForm stands on the left of && so that it runs even after an earlier failure. With the
  // operands swapped, the form's bytes would stay unread and the following fields would be taken
  // from the wrong place.
  void Form(DecForm& f) { ok_ = ReadDecForm(r_, f) && ok_; }
  void Rect(TRect& r) { I32(r.Left), I32(r.Top), I32(r.Right), I32(r.Bottom); }
  void Enum(RealImagType& e) {
    const std::uint8_t b = r_.GetU8();
    // realOnly is taken as the highest ordinal. A larger byte fails the record, yet it is still
    // stored in `e` by the cast below, so a record that failed must not be used.
    if (b > static_cast<std::uint8_t>(RealImagType::realOnly)) ok_ = false;
    e = static_cast<RealImagType>(b);
  }
  // Joins the two ways to fail: a value refused by Form or Enum, and trouble in the ByteReader
  // itself, such as bytes running out.
  bool ok() const { return ok_ && r_.ok(); }

 private:
  ByteReader& r_;
  bool ok_ = true;
};

// Rec is deduced as const when writing and as mutable when reading, which lets one list serve
// both. The sizes add up to the declared total: 10 + 10 for the reals, 2 + 2 for the 16-bit
// numbers and 4 for Time make 28.
template <class IO, class Rec>
void StopCriteriaFields(IO& io, Rec& s) {
  io.Ext(s.ResidTol);
  io.Ext(s.VarChangeTol);
  io.I16(s.Iterations);
  io.I16(s.logMaxConditionNumber);
  io.I32(s.Time);
}

// Six choice bytes and one 10-byte real make 16, so ExtraU has to supply the other 16 of the 32
// stored bytes. Changing the length of that array changes the file layout.
template <class IO, class Rec>
void UnitInfoFields(IO& io, Rec& u) {
  io.U8(u.Units);
  io.U8(u.Specific);
  io.U8(u.TUnits);
  io.U8(u.PUnits);
  io.U8(u.Trig);
  io.U8(u.EUnits);
  io.Ext(u.RDConv);
  for (auto& b : u.ExtraU) io.U8(b);
}

// The order of the calls is the file layout. Reserved and extra fields are stored like the others,
// because leaving one out would shift everything behind it.
template <class IO, class Rec>
void FormatInfoFields(IO& io, Rec& f) {
  io.U8(f.HiliteTable), io.U8(f.HiliteComments), io.U8(f.BoldFunctions);
  io.Bool(f.SameCase), io.U8(f.PrintExactly), io.Bool(f.AllowEqual);
  io.U8(f.BoldKeywords), io.Bool(f.HideSolution);
  io.I16(f.PFontNo), io.I16(f.PFontSizeNo), io.I16(f.LineSpaceInd);
  io.Bool(f.UseArrayWindow), io.Bool(f.ShowLocal), io.Bool(f.ShowSum);
  io.Bool(f.ShowSubscripts), io.Bool(f.RichardsonExtrap);
  io.Bool(f.ShowWarnings), io.Bool(f.WordWrap), io.Bool(f.ShowLineBreaks);
  io.Bool(f.PrintIndentEquations), io.Bool(f.DoAutoSetUnits);
  io.Bool(f.DoThousandsSeparator);
  io.I16(f.SFontNo), io.I16(f.SFontSizeNo);
  io.U8(f.TabWidthUnit), io.U8(f.PlotWidthUnit);
  io.I16(f.NFileList), io.I16(f.PlotWidth), io.I16(f.PlotHeight);
  io.I16(f.PlotLeft), io.I16(f.PlotTop);
  // The braced list needs pointers of one type, so the four arrays must have the same element type
  // and length. They are stored one whole array after another, not interleaved.
  for (auto* group :
       {&f.AxisColorNo, &f.AxisStyleNo, &f.AxisFontNo, &f.AxisSizeNo})
    for (auto& b : *group) io.U8(b);
  io.I16(f.BorderColorNo), io.Bool(f.BorderPenThick);
  io.I16(f.GridLineNo), io.I16(f.GridLineColorNo);
  io.I16(f.MajorTickSize), io.I16(f.MinorTickSize);
  io.Ext(f.IntegralMinStep), io.Ext(f.IntegralMaxStep);
  io.Ext(f.IntegralHalve), io.Ext(f.IntegralDouble);
  for (auto* group :
       {&f.CommentColorNo, &f.CommentStyleNo, &f.PrintCommentStyleNo,
        &f.HiliteTableColorNo, &f.HiliteTableStyleNo})
    for (auto& b : *group) io.U8(b);
  io.Bool(f.PrintColor), io.Bool(f.HideSpeedbar), io.Bool(f.doComplex);
  io.Bool(f.Usingj), io.U8(f.Reserved148), io.Bool(f.CopyPlotInColor);
  io.U8(f.doBitmapPlotCopy), io.Bool(f.doPlotCopyPrompt);
  io.Bool(f.AutoCheckUnits), io.Bool(f.DontEnhanceConvergence);
  for (auto& b : f.PrintHiliteTable) io.U8(b);
  io.I16(f.PlotCopyRes), io.I16(f.IntegralCutEveryNSteps);
  io.I16(f.AutoSaveMinutes), io.I16(f.ExtraIF);
  io.I16(f.ConditionNumberMaxExp), io.I16(f.KeyVarColorNo);
  io.I16(f.KeyVarStyleNo), io.I16(f.Reserved172);
  io.Ext(f.IntegralFixedStep);
  for (auto& t : f.TabWidth) io.I32(t);
  for (auto& s : f.Sounds) io.I16(s);
  for (auto& e : f.ExtraE) io.Ext(e);
}

// Three reals take 30 bytes and the display form 3, which leaves 31 of the 64 for Units. That is
// the fixed space of every Name field, however short its text is.
template <class IO, class Rec>
void DefaultVarInfoFields(IO& io, Rec& d) {
  io.Ext(d.Guess);
  io.Ext(d.Lower);
  io.Ext(d.Upper);
  io.Form(d.DisplayF);
  io.Name(d.Units);
}

// The numbers, flags and reals whose names begin with VariableRec are loops over arrays, so their
// lengths count towards kVariableRecBytes just as the named fields do.
template <class IO, class Rec>
void VariableFields(IO& io, Rec& v) {
  io.Name(v.Name);
  io.Ext(v.Value), io.Ext(v.Guess), io.Ext(v.Lower), io.Ext(v.Upper);
  io.Bool(v.DidJCCalc), io.I16(v.InUse), io.Form(v.DisplayF);
  io.Name(v.Units);
  io.I16(v.GuessVarNo), io.I16(v.LowerVarNo), io.I16(v.UpperVarNo);
  io.I16(v.KeyVarNo), io.I16(v.ArrayNo), io.I16(v.ColNo), io.I16(v.Show);
  io.Name(v.UCName);
  io.I16(v.DebugUse), io.I16(v.DebugBlock);
  io.Bool(v.isStringVar), io.Bool(v.AutoSetUnits), io.I16(v.CommonVarNo);
  io.Rect(v.SolnRect);
  io.Ext(v.Uncertainty), io.Bool(v.RelativeUC), io.Bool(v.showedWarning);
  io.I16(v.UncertaintyPos), io.I16(v.UCXTra), io.Enum(v.EType);
  io.I16(v.PVarNo), io.Ext(v.HoldValue), io.I16(v.IntegralColWidth);
  io.I16(v.Extra), io.Bool(v.inStatus), io.I16(v.IFBlock);
  io.I16(v.IFXTRA), io.I16(v.IFVarNo);
  io.Name(v.AltUnits);
  io.I32(v.ModBlockNo), io.I32(v.ModCallNo), io.I32(v.ModVarNo);
  io.I32(v.UncertaintyUVarNo);
  for (auto& i : v.VariableRecInteger) io.I32(i);
  for (auto& b : v.ShowAltUnits) io.Bool(b);
  io.Bool(v.MMChecked), io.Bool(v.isKeyVarComment);
  for (auto& b : v.VariableRecBoolean) io.Bool(b);
  for (auto& e : v.VariableRecExtended) io.Ext(e);
}

template <class IO, class Rec>
void ParFields(IO& io, Rec& p) {
  io.Name(p.Name), io.Name(p.UCName);
  io.Ext(p.Value), io.Ext(p.ExtraV1), io.Ext(p.ExtraV2);
  io.Name(p.Units), io.Form(p.DisplayF), io.I16(p.Show);
  io.I32(p.ParVarNo), io.I32(p.InUse), io.I32(p.inFuncNo);
  io.I16(p.ArrayNo), io.I16(p.ColNo);
  io.Bool(p.IsStringVar), io.Bool(p.AutoSetUnits), io.Bool(p.SetUnits);
  io.Bool(p.Selected), io.Bool(p.ExtraB1), io.Bool(p.ExtraB2);
  io.Rect(p.SolnRect);
  // Holds the place of the chain link. No member is passed, so reading leaves the link in `p` as
  // it was before the call.
  io.Pointer();
  io.Name(p.AltUnits);
  io.Bool(p.isInteger), io.I32(p.ValueInt);
  for (auto& i : p.ParRecExtraInt) io.I32(i);
  for (auto& b : p.ParRecExtraBool) io.Bool(b);
  for (auto& e : p.ParRecExtraExt) io.Ext(e);
}

// Runs a field list against a FieldWriter and compares the bytes it added with the declared size.
// A field added, removed or widened without its constant being changed trips the assert in a debug
// build.
template <class Rec, class Fields>
void WriteRecord(ByteWriter& w, const Rec& rec, std::size_t bytes,
                 Fields fields) {
  // The writer may already hold earlier records, so the size is measured from here rather than
  // from zero.
  const std::size_t start = w.size();
  FieldWriter io(w);
  fields(io, rec);
  assert(w.size() - start == bytes && "stored record size changed");
  (void)start, (void)bytes;
}

// Fills `rec` in place while reading. After false it may hold a mixture of old and new fields, so
// callers that must keep their data should read into a temporary record.
template <class Rec, class Fields>
bool ReadRecord(ByteReader& r, Rec& rec, Fields fields) {
  FieldReader io(r);
  fields(io, rec);
  return io.ok();
}

}  // namespace

void WriteDecForm(ByteWriter& w, const DecForm& f) {
  w.PutU8(static_cast<std::uint8_t>(f.Style));
  w.PutI16(f.Digits);
}

// Consumes all three bytes before judging the style, so the reader stands at the next field even
// when the form is refused. In that case Digits has already been replaced while Style keeps its
// earlier value.
bool ReadDecForm(ByteReader& r, DecForm& f) {
  const std::uint8_t style = r.GetU8();
  f.Digits = r.GetI16();
  if (style >= kDecStyleCount) return false;
  f.Style = static_cast<DecStyle>(style);
  return r.ok();
}

// Generates the public Write and Read functions for one record type. The lambdas are needed
// because a function template such as ParFields cannot be passed as an argument by name; each
// lambda fixes the IO class and the constness of the record.
#define KYV_RECORD_CODEC(Type, Fields, Bytes)                           \
  void Write##Type(ByteWriter& w, const Type& rec) {                    \
    WriteRecord(w, rec, Bytes,                                          \
                [](FieldWriter& io, const Type& x) { Fields(io, x); }); \
  }                                                                     \
  bool Read##Type(ByteReader& r, Type& rec) {                           \
    return ReadRecord(r, rec,                                           \
                      [](FieldReader& io, Type& x) { Fields(io, x); }); \
  }

// Type must match the names declared in the header, as it is pasted into WriteStopCriteriaRec and
// ReadStopCriteriaRec. The byte count is used for the write check only.
KYV_RECORD_CODEC(StopCriteriaRec, StopCriteriaFields, kStopCriteriaRecBytes)
KYV_RECORD_CODEC(UnitInfoRec, UnitInfoFields, kUnitInfoRecBytes)
KYV_RECORD_CODEC(FormatInfoRec, FormatInfoFields, kFormatInfoRecBytes)
KYV_RECORD_CODEC(DefaultVarInfoRec, DefaultVarInfoFields,
                 kDefaultVarInfoRecBytes)
KYV_RECORD_CODEC(VariableRec, VariableFields, kVariableRecBytes)
KYV_RECORD_CODEC(ParRec, ParFields, kParRecBytes)

#undef KYV_RECORD_CODEC

}  // namespace kyv
