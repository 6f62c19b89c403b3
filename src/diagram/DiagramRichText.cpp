// DiagramRichText.cpp - markers of rich-text objects replaced by their
// variables, worked on the source's RTF and then on the read model.
#include "diagram/DiagramRichText.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "reports/ReportRtf.h"

namespace kyv {
namespace {

// Each switch is folded to one byte so the marker scan can step over it between "#" and the kind
// digit. RestoreSwitches later turns every such byte into a switch, so inserted text must not
// carry these bytes raw; AppendRtfText writes them as hex.
constexpr char kFontSwitch1 = '\x03';  // "\f1 " while markers are read
constexpr char kFontSwitch2 = '\x04';  // "\f2 "
constexpr std::string_view kSwitch1 = "\\f1 ";
constexpr std::string_view kSwitch2 = "\\f2 ";
// Characters that end a marker's name: the name delimiters and "\".
constexpr std::string_view kNameEnders = " =+-*/^(){},:;\r\n\"\xC0\\";
constexpr char kSymbolFace[] = "Symbol";

// One pass over s, copying the stretch before each hit. `from` must not be empty: the search
// position would then stop advancing and the loop would not end.
std::string ReplaceAll(std::string s, std::string_view from, char to) {
  std::string out;
  out.reserve(s.size());
  std::size_t at = 0;
  for (std::size_t hit = s.find(from); hit != std::string::npos;
       hit = s.find(from, at)) {
    out.append(s, at, hit - at);
    out += to;
    at = hit + from.size();
  }
  out.append(s, at, std::string::npos);
  return out;
}

std::string RestoreSwitches(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 16);
  for (const char c : s) {
    if (c == kFontSwitch1) out += kSwitch1;
    else if (c == kFontSwitch2) out += kSwitch2;
    else out += c;
  }
  return out;
}

// Replacement text goes into RTF: its specials escaped, the marks and
// 8-bit characters as hex so the reader keeps them.
void AppendRtfText(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x80) {
      // Room for backslash, quote, two hex digits and the closing zero: 0xB5 becomes \'b5.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\'%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
}

// A document flattened to characters: one cell per character of a run,
// per other item and per paragraph mark.
struct Cell {
  char C = 0;
  std::int32_t Format = -1;  // into Formats; -1 for the others
  std::int32_t Item = -1;    // a non-run item of its paragraph
};

// Cells and Text run in step, Text[i] being Cells[i].C, so an offset found in Text is also a cell
// index. Formats only grows, which keeps the indices held by cells valid.
struct Flat {
  std::vector<ReportCharFormat> Formats;
  std::vector<Cell> Cells;
  std::string Text;
};

// Distinct from -1, a character of a run, and from item indices, which start at 0.
constexpr std::int32_t kParagraphMark = -2;

Flat Flatten(const ReportDocument& doc) {
  Flat f;
  for (std::size_t p = 0; p < doc.Paragraphs.size(); ++p) {
    // Marks stand between paragraphs, so three paragraphs give two marks; Rebuild moves to the
    // next old paragraph at each one.
    if (p > 0) f.Cells.push_back({'\r', -1, kParagraphMark});
    const std::vector<ReportItem>& items = doc.Paragraphs[p].Items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const auto* run = std::get_if<ReportRun>(&items[i]);
      if (!run) {
        f.Cells.push_back({'\0', -1, static_cast<std::int32_t>(i)});
        continue;
      }
      f.Formats.push_back(run->Format);
      const auto fmt = static_cast<std::int32_t>(f.Formats.size() - 1);
      for (const char c : run->Text) f.Cells.push_back({c, fmt, -1});
    }
  }
  f.Text.reserve(f.Cells.size());
  for (const Cell& c : f.Cells) f.Text += c.C;
  return f;
}

// `old` must be the document `f` was flattened from and hold at least one paragraph: paragraph
// settings and non-run items are copied back from it by index.
ReportDocument Rebuild(const ReportDocument& old, const Flat& f) {
  ReportDocument doc;
  doc.Paragraphs.clear();
  std::size_t p = 0;
  const auto start_paragraph = [&] {
    ReportParagraph para = old.Paragraphs[p];
    para.Items.clear();
    doc.Paragraphs.push_back(std::move(para));
  };
  start_paragraph();
  std::int32_t last_format = -1;
  for (const Cell& c : f.Cells) {
    if (c.Item == kParagraphMark) {
      ++p;
      start_paragraph();
      last_format = -1;
      continue;
    }
    std::vector<ReportItem>& items = doc.Paragraphs.back().Items;
    if (c.Item >= 0) {
      items.push_back(old.Paragraphs[p].Items[static_cast<std::size_t>(c.Item)]);
      // The last item is no longer a run, so the next character must start a new one; the std::get
      // below relies on this.
      last_format = -1;
      continue;
    }
    const ReportCharFormat& fmt = f.Formats[static_cast<std::size_t>(c.Format)];
    // Formats are compared by value, not by index, because Reformat gives every cell an entry of
    // its own. Neighbours changed alike thus join again in one run.
    if (last_format >= 0 && !items.empty() &&
        f.Formats[static_cast<std::size_t>(last_format)] == fmt) {
      std::get<ReportRun>(items.back()).Text += c.C;
    } else {
      items.push_back(ReportRun{std::string(1, c.C), fmt});
    }
    last_format = c.Format;
  }
  return doc;
}

void EraseCell(Flat& f, std::size_t at) {
  f.Cells.erase(f.Cells.begin() + static_cast<std::ptrdiff_t>(at));
  f.Text.erase(at, 1);
}

// A new format for one cell, changed by `change`.
template <typename Change>
void Reformat(Flat& f, std::size_t at, Change change) {
  Cell& c = f.Cells[at];
  if (c.Format < 0) return;
  // Worked on as a copy: the entry may be shared by the whole run, and push_back may move the
  // vector's storage.
  ReportCharFormat fmt = f.Formats[static_cast<std::size_t>(c.Format)];
  change(fmt);
  f.Formats.push_back(std::move(fmt));
  c.Format = static_cast<std::int32_t>(f.Formats.size() - 1);
}

}  // namespace
}  // namespace kyv

std::string kyv::MarkerText(std::int32_t kind, std::int32_t var_no,
                            std::vector<SubSupRun>& scripts) {
  std::vector<SubSupRun> runs;
  std::string text = BuildVarRefText(kind, var_no, runs);
  if (kind == 4 && text.starts_with(' ')) {
    // The Report's units form follows a value; here it stands alone.
    text.erase(0, 1);
    // The runs' offsets follow the dropped blank: a run from 3 to 5 now goes from 2 to 4.
    for (SubSupRun& r : runs) {
      --r.Start;
      --r.End;
    }
  }
  if (kind == 5) text = ParseSubSup(text, runs);
  scripts.insert(scripts.end(), runs.begin(), runs.end());
  return text;
}

kyv::MarkerReplacement kyv::ReplaceMarkers(std::string_view source) {
  MarkerReplacement r;
  const std::string s =
      ReplaceAll(ReplaceAll(std::string(source), kSwitch1, kFontSwitch1),
                 kSwitch2, kFontSwitch2);
  const BlockRec* main = G().MainBlock;
  std::string out;
  out.reserve(s.size() + 64);
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c != '#') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 == s.size()) break;
    ++i;
    while (i < s.size() && (s[i] == kFontSwitch1 || s[i] == kFontSwitch2)) ++i;
    if (i == s.size()) break;
    const char kind = s[i];
    if (kind < '1' || kind > '6') {
      ++i;  // neither "#" nor this character is shown
      continue;
    }
    r.HasMarker = true;
    const std::size_t digit = i++;
    std::size_t end = i;
    while (end < s.size() && end - i < static_cast<std::size_t>(kMaxMarkerName) &&
           kNameEnders.find(s[end]) == std::string_view::npos)
      ++end;
    std::string name = s.substr(i, end - i);
    name.erase(0, name.find_first_not_of(' '));
    // Without a main block the number stays 0, so markers are found but none is replaced.
    std::int32_t var_no = main && !name.empty() ? GetVarNo(*main, name) : 0;
    bool full_stop = false;
    // A full stop may belong to the name or end a sentence. "Vmax." is looked up whole first, then
    // as "Vmax", and in that case the stop is put back after the replacement.
    if (var_no < 1 && main && name.size() > 1 && name.back() == '.') {
      var_no = GetVarNo(*main, std::string_view(name).substr(0, name.size() - 1));
      full_stop = var_no >= 1;
    }
    if (var_no < 1) {
      out.append(s, digit, end - digit);
    } else {
      r.Replaced = true;
      AppendRtfText(out, MarkerText(kind - '0', var_no, r.Scripts));
      if (full_stop) out += '.';
    }
    // The character that ended the name is not consumed; the loop handles it next, so a backslash
    // still begins its RTF control word.
    i = end;
  }
  r.Rtf = RestoreSwitches(out);
  return r;
}

std::string kyv::DisplayText(const ReportDocument& doc) {
  return Flatten(doc).Text;
}

// Scripts are located by their text, whose first character is taken as the mark. For a mark
// followed by "max", the mark's cell goes and the three cells now at p to p + 2 are toggled.
// Erasing the mark also lets a later script with the same text find the next occurrence.
void kyv::ApplyDisplayMarks(ReportDocument& doc,
                            const std::vector<SubSupRun>& scripts) {
  Flat f = Flatten(doc);
  bool changed = false;
  for (const SubSupRun& run : scripts) {
    if (run.Text.empty()) continue;
    const std::size_t p = f.Text.find(run.Text);
    if (p == std::string::npos) continue;
    EraseCell(f, p);
    const std::size_t n = run.Text.size() - 1;
    for (std::size_t k = p; k < p + n && k < f.Cells.size(); ++k)
      Reformat(f, k, [&](ReportCharFormat& fmt) { ToggleScript(fmt, run.Kind); });
    changed = true;
  }
  // A script mark whose text was not found again counts as a Symbol mark.
  for (;;) {
    std::size_t p = f.Text.find(kRunMarker);
    if (p == std::string::npos) p = f.Text.find(kSymbolMarker);
    if (p == std::string::npos) break;
    EraseCell(f, p);
    // A mark at the very end has nothing after it to format and is just removed. Each turn erases
    // one mark, so the loop ends.
    if (p < f.Cells.size())
      Reformat(f, p, [](ReportCharFormat& fmt) {
        fmt.Face = kSymbolFace;
        fmt.Charset = kSymbolCharset;
      });
    changed = true;
  }
  if (changed) doc = Rebuild(doc, f);
}

// The view borrows the vector's storage and is valid only while `bytes` is left unchanged.
static std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// On a failed read the source is left empty, and Edit and ProcessLines do nothing until a later
// Load succeeds.
bool kyv::DiagramRichText::Load(const std::vector<std::uint8_t>& bytes) {
  ReportDocument doc;
  readable_ = ReadReportRtf(AsText(bytes), doc);
  loaded_ = true;
  source_ = readable_ ? std::move(doc) : ReportDocument{};
  display_ = ReportDocument{};
  built_ = false;
  modified_ = true;
  has_variable_ = false;
  return readable_;
}

// Source and stored bytes change together, since ProcessLines works from the bytes. The display
// keeps its old content until that next runs.
void kyv::DiagramRichText::Edit(const ReportDocument& doc,
                                std::vector<std::uint8_t>& bytes) {
  if (!readable_) return;
  source_ = doc;
  const std::string rtf = WriteReportRtf(doc);
  bytes.assign(rtf.begin(), rtf.end());
  modified_ = true;
}

// Returns true whenever a build was tried, even if no display came of it; built_ tells the two
// apart.
bool kyv::DiagramRichText::ProcessLines(const std::vector<std::uint8_t>& bytes,
                                        bool calcs_done) {
  if (!readable_ || bytes.empty()) return false;
  // A finished display is kept until the text changes or calcs_done differs from the value it was
  // built with.
  if (!modified_ && calcs_done_ == calcs_done) return false;
  ++builds_;
  has_variable_ = false;
  MarkerReplacement r = ReplaceMarkers(AsText(bytes));
  has_variable_ = r.HasMarker;
  if (!r.Replaced) {
    // Nothing known: the source stays what is shown, and is tried again.
    built_ = false;
    return true;
  }
  ReportDocument doc;
  if (!ReadReportRtf(r.Rtf, doc)) {
    built_ = false;
    return true;
  }
  ApplyDisplayMarks(doc, r.Scripts);
  display_ = std::move(doc);
  built_ = true;
  // Recorded only after a complete build; the early returns above leave modified_ set if it was,
  // so the next call tries again.
  calcs_done_ = calcs_done;
  modified_ = false;
  return true;
}
