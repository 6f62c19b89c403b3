// DistributableWeb.cpp - the web check and the web description.
#include "app/DistributableWeb.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <type_traits>

#include "app/DistributableSetup.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "files/RichText.h"
#include "core/style/FontNumbers.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

// Turns the Diagram window of a distributable program into a tab-separated text from which a web
// page can be made, after testing that the document suits one. RunWebStep drives it: it stores the
// dialog's shown entry, lets WebCheck stop the build at the first fault, then hands an input
// record to WriteWebDescription. That makes the picture folder, has DescribeForWeb build the text
// (GIF pictures are written on the way, rich texts are handed back), and saves the results. Lines
// are put together field by field in a small Line helper, and a failed step is reported in an
// error box.
static constexpr int kDefaultRichTextPoints = 10;

// Fixed style with 3 digits gives "F3"; NoShow or SigFigs with 3 digits gives just "3".
std::string WebFormatCode(const DecForm& form) {
  std::string code;
  switch (form.Style) {
    case DecStyle::FloatDecimal: code = "E"; break;
    case DecStyle::FixedDecimal: code = "F"; break;
    case DecStyle::Auto: code = "A"; break;
    case DecStyle::StrVar: code = "S"; break;
    case DecStyle::EngDecimal: code = "G"; break;
    case DecStyle::TimeForm: code = "T"; break;
    case DecStyle::NoShow:
    case DecStyle::SigFigs: break;
  }
  return code + std::to_string(form.Digits);
}

namespace {

void ShowWebError(int number, std::string_view arg = {}) {
  ShowMessageDlg(MessageWithArgs(number, arg), 0, /*sound=*/true);
}

// Blank entries and those starting with "-" do not count, so a "-" entry beside one real document
// still passes the one-document rule.
bool NamesDocument(const std::string& file) {
  const std::string_view name = TrimBlanksAndControls(file);
  return !name.empty() && !name.starts_with('-');
}

// An empty result means the kind is not refused; otherwise the words fill in message 923.
std::string_view ButtonKindWords(TButtonType type) {
  switch (type) {
    case TButtonType::LinkBButton: return "Link buttons";
    case TButtonType::PlotBButton: return "Plot buttons";
    case TButtonType::MovieBButton: return "Movie buttons";
    default: return {};
  }
}

// A number above 0 means that the limit is taken from another variable. WebCheck leaves the guess
// out for inputs and includes it for outputs.
bool BoundByVariable(const VariableRec& v, bool with_guess) {
  return v.LowerVarNo > 0 || v.UpperVarNo > 0 ||
         (with_guess && v.GuessVarNo > 0);
}

}  // namespace

// True means stop. Only the last part of the path is tested for blanks, so "My Files/pump.exe"
// passes and "my pump.exe" does not. Each test returns at once, so the user sees one message per
// attempt.
bool WebCheck(std::string_view program_file, const StandAloneRec& rec,
              const DiagramFormRec& form, const WebVariableLookup& vars) {
  const std::string bare = fs::path(std::string(program_file)).filename().string();
  if (bare.find(' ') != std::string::npos) {
    ShowWebError(kMsgWebNameBlank);
    return true;
  }
  int documents = 0;
  for (int i = 1; i <= kStandAloneEntries; ++i)
    if (NamesDocument(rec.FileName(i))) ++documents;
  if (documents > 1) {
    ShowWebError(kMsgWebOneDocument);
    return true;
  }
  if (!form.HotAreaList.empty()) {
    ShowWebError(kMsgWebNotImplemented, "Child Diagram windows");
    return true;
  }
  // Buttons are tested whatever their window, while DescribeForWeb writes only those with WindowNo
  // 0.
  for (const auto& b : form.ButtonList) {
    const std::string_view words = ButtonKindWords(b->ButtonType);
    if (!words.empty()) {
      ShowWebError(kMsgWebNotImplemented, words);
      return true;
    }
  }
  for (const auto& t : form.TextList) {
    if (t->Hidden) continue;
    // Calling an empty std::function throws, hence the test of `vars`; a null variable then skips
    // the tests that need one.
    const VariableRec* v = vars ? vars(t->VarNo) : nullptr;
    if (t->TextType == DiagTextType::inputvar) {
      if (t->Slider) {
        ShowWebError(kMsgWebNotImplemented, "Slider controls");
        return true;
      }
      // A drop-down is described by its items and carries no limits, so the bound and units tests
      // are left out for it.
      if (t->DropDown || v == nullptr) continue;
      if (BoundByVariable(*v, /*with_guess=*/false)) {
        ShowWebError(kMsgWebBoundByVariable, v->Name);
        return true;
      }
      // Units such as "U$" are refused, but a lone "$" is let through by the size test.
      if (v->Units.size() > 1 && v->Units.back() == '$') {
        ShowWebError(kMsgWebUnitsByVariable, v->Name);
        return true;
      }
    } else if (t->TextType == DiagTextType::outputvar && v != nullptr &&
               BoundByVariable(*v, /*with_guess=*/true)) {
      ShowWebError(kMsgWebBoundByVariable, v->Name);
      return true;
    }
  }
  return false;
}

namespace {

// One line of tab-separated fields.
class Line {
 public:
  // The first word gets no tab; each field added later brings its own in front. Line("IMG") <<
  // "IMG0.gif" << 0 << 0 thus holds four fields and three tabs. Nothing reaches the output until
  // End is called.
  explicit Line(std::string_view first) : text_(first) {}
  Line& operator<<(std::string_view field) {
    text_ += '\t';
    text_ += field;
    return *this;
  }
  // Needed for literals: without it a `const char*` would convert to bool rather than to
  // string_view, and the field would read "1".
  Line& operator<<(const char* field) { return *this << std::string_view(field); }
  Line& operator<<(const std::string& field) {
    return *this << std::string_view(field);
  }
  // bool is kept out so that flags go to their own overload and are written as "1" or "0".
  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  Line& operator<<(T n) {
    return *this << std::string_view(std::to_string(n));
  }
  Line& operator<<(bool b) { return *this << std::string_view(b ? "1" : "0"); }
  // Ends the line; `trailing_tab` for the lines whose last field is
  // followed by a tab.
  void End(std::string& out, bool trailing_tab) const {
    out += text_;
    if (trailing_tab) out += '\t';
    out += '\n';
  }

 private:
  std::string text_;
};

void AddLine(std::string& out, std::string_view text) {
  out += text;
  out += '\n';
}

// Left and width come from the caller because input fields leave out their name and units, while
// the other texts use the full rectangle. The order of these nine fields is part of the format and
// the same for all text lines.
void Tail(Line& line, const DiagramTextRec& t, std::int32_t left,
          std::int32_t width) {
  line << left << std::int64_t{t.theRect.Top} << width
       << std::int64_t{t.theRect.Bottom - t.theRect.Top} << std::int64_t{t.SizeNo}
       << std::int64_t{t.FontNo} << std::int64_t{t.StyleNo}
       << std::int64_t{t.TextColor} << std::int64_t{t.FillColor};
}

std::int32_t InputLeft(const DiagramTextRec& t) {
  return t.theRect.Left + (t.ShowVar ? t.VarNameWidth : 0);
}

// The width left for the value alone. With Left 100, Right 300, a shown name 40 wide and shown
// units 30 wide, InputLeft gives 140 and this gives 130.
std::int32_t InputWidth(const DiagramTextRec& t) {
  return t.theRect.Right - t.theRect.Left - (t.WithUnits ? t.UnitsWidth : 0) -
         (t.ShowVar ? t.VarNameWidth : 0);
}

// Without a variable the text's own VarName is used and a default-made record supplies units,
// limits and format, so the line keeps its full number of fields. Text types not listed in the
// switch write nothing.
void DescribeText(std::string& out, const DiagramTextRec& t,
                  const VariableRec* v) {
  static const VariableRec kNone;
  const VariableRec& var = v != nullptr ? *v : kNone;
  const std::string& name = v != nullptr ? var.Name : t.VarName;
  switch (t.TextType) {
    case DiagTextType::inputvar:
      // The item count in the DROPDOWN line tells how many of the following lines are items, so
      // the two must stay in step.
      if (t.DropDown) {
        Line line("DROPDOWN");
        line << name << var.Units << t.ShowVar << t.WithUnits
             << static_cast<std::int64_t>(t.DropDown->Items.size())
             << std::int64_t{t.DropDown->ItemIndex};
        Tail(line, t, InputLeft(t), t.DropDownWidth);
        line.End(out, false);
        for (const std::string& item : t.DropDown->Items) AddLine(out, item);
      } else {
        Line line("INPUT");
        line << name << var.Units << t.ShowVar << t.WithUnits << t.theText
             << FormatValue(var.DisplayF, var.Lower)
             << FormatValue(var.DisplayF, var.Upper)
             << WebFormatCode(var.DisplayF);
        Tail(line, t, InputLeft(t), InputWidth(t));
        line.End(out, false);
      }
      break;
    case DiagTextType::outputvar: {
      Line line("OUTPUT");
      line << name << var.Units << t.ShowVar << t.WithUnits << t.theText
           << WebFormatCode(var.DisplayF);
      Tail(line, t, t.theRect.Left, t.theRect.Right - t.theRect.Left);
      line.End(out, false);
      break;
    }
    case DiagTextType::justtext: {
      Line line("LABEL");
      line << t.theText;
      Tail(line, t, t.theRect.Left, t.theRect.Right - t.theRect.Left);
      line.End(out, false);
      break;
    }
    default:
      break;
  }
}

void ControlPlace(Line& line, const ControlBounds& b) {
  line << std::int64_t{b.Left} << std::int64_t{b.Top} << std::int64_t{b.Width}
       << std::int64_t{b.Height};
}

// Only the two lowest bits of the style are written: 7 becomes 3, and 4 becomes 0.
void ControlFont(Line& line, const DiagramControlRec& c,
                 const std::string& font_name) {
  line << std::int64_t{c.FontSize} << font_name
       << std::int64_t{c.FontStyle & 3} << std::int64_t{c.FontColor}
       << std::int64_t{c.Color};
}

// A PMeta object belongs to the drawing only with window number 0; above 0 it is a plot for
// ShownPlot. No object is both, so none is pictured twice.
bool DrawingKind(const DiagramObjectRec& o) {
  switch (o.ObjectType) {
    case PlotObjecttype::PLine:
    case PlotObjecttype::PBox:
    case PlotObjecttype::PCircle:
    case PlotObjecttype::PPolyLine:
    case PlotObjecttype::PPolyBox: return true;
    case PlotObjecttype::PMeta: return o.DiagPlotWindowNo == 0;
    default: return false;
  }
}

bool ShownPlot(const DiagramObjectRec& o) {
  return o.ObjectType == PlotObjecttype::PMeta && o.DiagPlotWindowNo > 0;
}

// The right-most and lowest edge of an object, its polyline's points
// included.
void ReachOf(const DiagramObjectRec& o, std::int32_t& right,
             std::int32_t& bottom) {
  // Both sides of the rectangle are compared, since it may be stored with its corners swapped.
  right = std::max({right, std::int32_t{o.theRect.Left}, std::int32_t{o.theRect.Right}});
  bottom = std::max({bottom, std::int32_t{o.theRect.Top}, std::int32_t{o.theRect.Bottom}});
  if (o.ObjectType != PlotObjecttype::PPolyLine &&
      o.ObjectType != PlotObjecttype::PPolyBox)
    return;
  // The count is held to the points really stored: NPts 5 with 3 points reads 3. A negative NPts
  // is raised to 0 before the cast, which would otherwise make it huge and take in every point.
  const std::size_t n = std::min<std::size_t>(
      o.Pts.size(), static_cast<std::size_t>(std::max(0, o.NPts)));
  for (std::size_t i = 0; i < n; ++i) {
    right = std::max(right, o.Pts[i].X);
    bottom = std::max(bottom, o.Pts[i].Y);
  }
}

// One picture made by a lent maker; one that is not written is named in
// message 616 and gets no line, so a page never names a missing file.
bool MadePicture(const fs::path& folder, const std::string& name,
                 const std::function<bool(const fs::path&)>& make) {
  // A failing maker may leave its own error number; the one pending before the call is put back,
  // so a lost picture does not pass for another error later on.
  const std::int32_t pending = ErrorNumber();
  if (make(folder / name)) return true;
  if (ErrorNumber() != pending) SetErrorNumber(pending);
  ShowWebError(kMsgWebFolderNotMade, Utf8ToCp1252((folder / name).string()));
  return false;
}

// The drawing as "IMG0.gif" and each plot as "PLOT" + its position +
// ".gif", with their IMG and PLOT lines, through the Diagram window's
// picture makers.
bool DescribeDiagramPictures(std::string& out, const WebDescriptionInput& in,
                             const DiagramFormRec& form) {
  // With no makers lent there is nothing to fail, so this counts as all written.
  if (in.Pictures == nullptr) return true;
  const auto& objects = form.ObjectList.Objects;
  std::vector<std::int32_t> drawing;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const DiagramObjectRec& o = *objects[k];
    // Only objects with WindowNo 0 are pictured. Object numbers handed to the makers count from 1,
    // hence k + 1, while file names use k itself.
    if (o.WindowNo != 0) continue;
    if (DrawingKind(o)) drawing.push_back(static_cast<std::int32_t>(k + 1));
    // Plots widen the extent too, although they are not in `drawing`. A line reaching 200 and a
    // plot reaching 500 give a drawing 500 wide, placed at 0, 0.
    if (DrawingKind(o) || ShownPlot(o)) ReachOf(o, right, bottom);
  }
  bool all = true;
  // No drawing objects or an empty extent means no IMG line, and that is not a failure: `all`
  // stays true.
  if (in.Pictures->DrawingPicture && !drawing.empty() && right > 0 &&
      bottom > 0) {
    const std::string name = "IMG0.gif";
    if (MadePicture(in.PictureFolder, name, [&](const fs::path& file) {
          return in.Pictures->DrawingPicture(drawing, {right, bottom}, file);
        }))
      (Line("IMG") << name << std::int64_t{0} << std::int64_t{0}).End(out, false);
    else
      all = false;
  }
  if (!in.Pictures->ObjectPicture) return all;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const DiagramObjectRec& o = *objects[k];
    if (o.WindowNo != 0 || !ShownPlot(o)) continue;
    // k is the position among all objects, so names may have gaps: plots at 2 and 5 become
    // PLOT2.gif and PLOT5.gif, with object numbers 3 and 6.
    const std::string name = "PLOT" + std::to_string(k) + ".gif";
    const auto object_no = static_cast<std::int32_t>(k + 1);
    if (!MadePicture(in.PictureFolder, name, [&](const fs::path& file) {
          return in.Pictures->ObjectPicture(object_no, file);
        })) {
      all = false;
      continue;
    }
    // Swapped corners are put right here: Left 300 and Right 100 give a left edge of 100 and a
    // width of 200.
    const SmallRect& r = o.theRect;
    Line line("PLOT");
    line << std::int64_t{o.DiagPlotWindowNo} << name
         << std::int64_t{std::min(r.Left, r.Right)}
         << std::int64_t{std::min(r.Top, r.Bottom)}
         << std::int64_t{std::abs(r.Right - r.Left)}
         << std::int64_t{std::abs(r.Bottom - r.Top)};
    line.End(out, true);
  }
  return all;
}

}  // namespace

// The order of the sections is fixed: heading lines, texts, pictures, rich texts, check boxes,
// radio groups, buttons. Pictures are written to disk during the call, whereas rich texts are only
// returned in Files for the caller to write.
WebDescription DescribeForWeb(const WebDescriptionInput& in,
                              const DiagramFormRec& form,
                              const WebVariableLookup& vars) {
  WebDescription d;
  std::string& out = d.Text;
  AddLine(out, "1.02");
  // The cut applies to the whole line: "Version=" takes 8 of the 23 characters, leaving 15 for the
  // version text.
  AddLine(out, ("Version=" + in.VersionText).substr(0, 23));
  AddLine(out, "ID=" + Utf8ToCp1252(in.ProgramFile.filename().string()));
  AddLine(out, "Reserved 1");
  AddLine(out, "Reserved 2");
  Line("HEADER").operator<<("3").End(out, false);
  for (const std::string& s : in.Splash) AddLine(out, s);
  (Line("SCREEN") << std::int64_t{in.ClientWidth} << std::int64_t{in.ClientHeight})
      .End(out, false);

  for (const auto& t : form.TextList) {
    if (t->Hidden) continue;
    DescribeText(out, *t, vars ? vars(t->VarNo) : nullptr);
  }

  d.PicturesWritten = DescribeDiagramPictures(out, in, form);
  const auto& objects = form.ObjectList.Objects;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const DiagramObjectRec& o = *objects[k];
    if (o.ObjectType != PlotObjecttype::PRTF || !in.RichText) continue;
    const RichTextInfo info = in.RichText(o);
    // Each rich text has a file of its own, named by its position as
    // plots are; one shared name let the last overwrite the others.
    const std::string file = "MEMO" + std::to_string(k) + ".txt";
    d.Files.push_back({file, info.Text});
    Line line("MEMO");
    // The size goes out one larger than given: the 10 set by RunWebStep is written as 11.
    line << file << std::int64_t{o.theRect.Left} << std::int64_t{o.theRect.Top}
         << std::int64_t{o.theRect.Right - o.theRect.Left}
         << std::int64_t{o.theRect.Bottom - o.theRect.Top} << info.FontName
         << std::int64_t{info.FontSize + 1} << info.Bold << info.Italic
         << std::int64_t{info.Colour};
    line.End(out, true);
  }

  for (const auto& c : form.CheckButtonList) {
    Line line("CHECKBOX");
    line << c->Caption;
    ControlPlace(line, c->Bounds);
    ControlFont(line, *c, in.ControlFontName);
    line.End(out, false);
    for (const std::string& s : c->DoWhenChecked) AddLine(out, s);
    // "--" is written even when one of the command lists is empty, so a reader can still tell the
    // checked commands from the unchecked ones; "<>" closes the block.
    AddLine(out, "--");
    for (const std::string& s : c->DowhenNotChecked) AddLine(out, s);
    AddLine(out, "<>");
  }

  for (const auto& r : form.RadioGroupList) {
    Line line("RADIO");
    ControlPlace(line, r->Bounds);
    line << static_cast<std::int64_t>(r->Items.size()) << std::int64_t{r->Columns};
    ControlFont(line, *r, in.ControlFontName);
    line.End(out, false);
    for (const RadioItem& item : r->Items) AddLine(out, item.Text);
    // One command list per item, in item order, with "--" only between them: three items give two
    // separators. An item without commands still keeps its place.
    for (std::size_t i = 0; i < r->Items.size(); ++i) {
      if (i > 0) AddLine(out, "--");
      for (const std::string& s : r->Items[i].DowhenChecked) AddLine(out, s);
    }
    AddLine(out, "<>");
  }

  bool calc_button = false;
  for (const auto& b : form.ButtonList) {
    if (b->WindowNo != 0) continue;
    std::string_view kind;
    // Kinds not listed reach `continue`, which moves on to the next button, so no line is begun
    // for them.
    switch (b->ButtonType) {
      case TButtonType::CalcBButton: kind = "CALCBUTTON"; calc_button = true; break;
      case TButtonType::SaveBButton: kind = "SAVEBUTTON"; break;
      case TButtonType::LoadBButton: kind = "LOADBUTTON"; break;
      case TButtonType::HelpBButton: kind = "HELPBUTTON"; break;
      default: continue;
    }
    Line line(kind);
    line << b->Caption;
    ControlPlace(line, b->Bounds);
    // Help buttons alone carry a further field, their file; without a resolver the stored name is
    // used.
    if (b->ButtonType == TButtonType::HelpBButton)
      line << (in.ResolveText ? in.ResolveText(b->LinkButtonFileName)
                              : b->LinkButtonFileName);
    line.End(out, true);
  }
  // A page needs a way to calculate, so one is added when no calculate button with WindowNo 0
  // exists. In a client area of 800 x 600 it stands at 700, 550.
  if (!calc_button)
    (Line("CALCBUTTON") << "Solve" << std::int64_t{in.ClientWidth - 100}
                        << std::int64_t{in.ClientHeight - 50} << std::int64_t{100}
                        << std::int64_t{25})
        .End(out, true);
  return d;
}

// The name is cut at the first ".EXE" in any case, along with whatever follows: "pump.exe" and
// "pump" both give "pump.DLY". The position found in the upper-case copy is used on the original,
// so UpperAscii must keep the length.
fs::path WebDescriptionFile(const fs::path& program) {
  fs::path file = program;
  std::string name = file.filename().string();
  const std::size_t exe = UpperAscii(name).find(".EXE");
  if (exe != std::string::npos) name.resize(exe);
  return file.replace_filename(name + ".DLY");
}

// The folder must exist before DescribeForWeb runs, since the pictures go into it during that
// call. The description is saved last, so a text file that fails leaves no new description naming
// it. A missing picture does not stop the rest; it only makes the result false.
bool WriteWebDescription(const WebDescriptionInput& in,
                         const DiagramFormRec& form,
                         const WebVariableLookup& vars) {
  // Made absolute first because a bare "pump.exe" has an empty parent path.
  const fs::path folder = fs::absolute(in.ProgramFile).parent_path();
  const fs::path images = folder / "IMGS";
  std::error_code ec;
  // The error_code forms report failure without throwing, and an existing folder is used as it is.
  if (!fs::is_directory(images, ec)) {
    fs::create_directory(images, ec);
    if (ec || !fs::is_directory(images, ec)) {
      ShowWebError(kMsgWebFolderNotMade, Utf8ToCp1252(images.string()));
      return false;
    }
  }
  // A copy, because the caller's input is const; any picture makers and folder it held are
  // replaced.
  WebDescriptionInput with_pictures = in;
  with_pictures.Pictures = &DiagramPictureHook();
  with_pictures.PictureFolder = images;
  const WebDescription d = DescribeForWeb(with_pictures, form, vars);
  for (const WebFile& f : d.Files) {
    if (!WriteFileAtomically(images / f.Name, f.Bytes)) {
      ShowWebError(kMsgWebFolderNotMade, Utf8ToCp1252((images / f.Name).string()));
      return false;
    }
  }
  const fs::path file = WebDescriptionFile(in.ProgramFile);
  if (!WriteFileAtomically(file, d.Text)) {
    ShowWebError(kMsgWebFolderNotMade, Utf8ToCp1252(file.string()));
    return false;
  }
  return d.PicturesWritten;
}

bool RunWebStep(DistributableSetup& setup, std::int32_t client_width,
                std::int32_t client_height) {
  // The fields on screen may not be in the record yet; storing them first lets WebCheck count the
  // entry being edited.
  setup.GetFileInfo(setup.EntryNo);
  // The main block is looked up at each call, and without one every variable counts as missing.
  const WebVariableLookup vars = [](std::int32_t n) -> const VariableRec* {
    return G().MainBlock ? VariableAt(*G().MainBlock, n) : nullptr;
  };
  const DiagramFormRec& form = DiagramFormState();
  if (WebCheck(Cp1252ToUtf8(setup.ExeName), setup.Rec, form, vars)) return false;
  WebDescriptionInput in;
  in.ProgramFile = Cp1252ToUtf8(setup.ExeName);
  in.VersionText = G().VersionText;
  in.Splash = setup.Splash;
  in.ClientWidth = client_width;
  in.ClientHeight = client_height;
  // Must come before the RichText lambda, which copies the name when it is created.
  FontNoToName(0, in.ControlFontName);
  // The text is what the page needs; the stored rich text's own fonts
  // are not read, so the diagram's first font stands for them.
  in.RichText = [font = in.ControlFontName](const DiagramObjectRec& o) {
    RichTextInfo info;
    std::vector<HighlightRun> runs;
    const std::string rtf(o.RichText.begin(), o.RichText.end());
    // Text that cannot be read becomes empty, but its MEMO line and file are still made.
    if (!ReadRichText(rtf, info.Text, runs)) info.Text.clear();
    info.FontName = font;
    info.FontSize = kDefaultRichTextPoints;
    return info;
  };
  (void)WriteWebDescription(in, form, vars);
  // True even when writing failed: only WebCheck stops the build.
  return true;
}

}  // namespace kyv
