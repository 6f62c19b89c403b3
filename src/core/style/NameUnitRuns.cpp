// NameUnitRuns.cpp - names and units as runs of a display list.
#include "core/style/NameUnitRuns.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Globals.h"
#include "core/text/NameDisplay.h"
#include "core/text/TextRoutines.h"
#include "core/text/UnitsText.h"
#include "platform/FixedText.h"

namespace kyv {

static constexpr RGBColour kBlack{0, 0, 0};

static constexpr char kSuperscriptMark = '\x0E';
static constexpr char kSymbolOn = kUnitsSymbolOn;
static constexpr char kSymbolOff = kUnitsSymbolOff;
static constexpr char kNameUnitRunsMiddleDot = '\xB7';
static constexpr std::string_view kAccentCodes = "_^~.:";
static constexpr std::string_view kBraceOpen = "{[";

// The name formatter's codes as the name painter reads them: accents as
// "_" and the accent's character, a superscript as "_" and mark 14.
static void RewriteNameCodes(std::string& name, bool subscripts) {
  std::string out;
  out.reserve(name.size() + 4);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char next = i + 1 < name.size() ? name[i + 1] : '\0';
    if (c == '\\' && next != '\0' &&
        kAccentCodes.find(next) != std::string::npos) {
      out += '_';
      out += next;
      ++i;
    } else if (c == '\\' && next == 'd' && subscripts) {
      out += "/d";
      ++i;
    } else if (c == '|') {
      out += '_';
      out += kSuperscriptMark;
    } else {
      out += c;
    }
  }
  name = std::move(out);
}

// A piece of a name formatted on its own: Greek names become letters.
static std::string FormattedPiece(std::string_view piece, bool& greek) {
  std::string text(piece);
  FormatVarNameStr(text, greek);
  if (text.size() >= 2 && text.ends_with(kDrawAfterDelta))
    text.resize(text.size() - kDrawAfterDelta.size());
  return text;
}

// A superscript piece that closes the rest after a "_" moves to its
// front (behind an accent code) so that it stands above the subscript.
static void MoveSuperscriptFront(std::string& rest) {
  const std::size_t sup = rest.rfind(kSuperscriptMark);
  if (sup == std::string::npos || sup == 0 || rest[sup - 1] != '_') return;
  if (rest.find('_', sup) != std::string::npos) return;
  const std::size_t rest_size = rest.size();
  const std::string piece = rest.substr(sup);
  const std::string head = rest.substr(0, sup - 1);
  if (head.empty() || kAccentCodes.find(head.front()) == std::string::npos) {
    rest = piece + "_" + head;
    return;
  }
  rest = head.substr(0, 1) + piece + head.substr(1);
  if (rest_size >= 3 && rest.back() == '_') rest.pop_back();
}

// The rest "@..." behind a leading DELTA, formatted as a name: returns the
// text up to its first "_" and leaves what follows in `rest`.
static std::string DeltaRestHead(std::string& rest, bool& greek,
                                 bool subscripts) {
  rest.erase(0, 1);
  if (!rest.empty() && rest.back() == '@') rest.pop_back();
  FormatVarNameStr(rest, greek);
  RewriteNameCodes(rest, subscripts);
  const std::size_t u = rest.find('_');
  std::string head = rest.substr(0, u);
  rest = u == std::string::npos ? std::string() : rest.substr(u + 1);
  return head;
}

namespace {

// Draws units character by character: "^" raises an exponent, "_" lowers
// a subscript, bytes 5 and 6 switch the Symbol font on and off, and the
// characters of " ]*/\\-)" and the middle dot end a script.
class UnitsPen {
 public:
  UnitsPen(const TextMetrics& metrics, std::vector<DisplayItem>& items,
           RGBColour colour, int up, int down)
      : metrics_(metrics),
        items_(items),
        colour_(colour),
        up_(up),
        down_(down) {}

  void SetColour(RGBColour colour) { colour_ = colour; }

  void Step(char c);

  int x = 0;  // pixel position of the next character
  int y = 0;

 private:
  int Slot() const {
    if (symbol_) return small_ ? kSlotSmallSymbol : kSlotSymbol;
    return small_ ? kSlotSmall : kSlotNormal;
  }
  void Draw(char c);
  void EndScript();
  void CloseParen(char c);
  void OpenSuperscript();
  void OpenSubscript();

  const TextMetrics& metrics_;
  std::vector<DisplayItem>& items_;
  RGBColour colour_;
  int up_;    // rise of an exponent [pixels]
  int down_;  // drop of a subscript [pixels]
  bool super_ = false;
  bool sub_ = false;
  bool symbol_ = false;
  bool small_ = false;
  int depth_ = 0;                // parentheses open
  bool paren_in_super_ = false;  // the innermost opened in an exponent
  int last_width_ = 0;
  char previous_ = '\0';
};

void UnitsPen::Draw(char c) {
  const std::string_view s(&c, 1);
  DisplayItem item;
  item.Box = {x, y, x, y};
  item.Text = std::string(s);
  item.Slot = Slot();
  item.Colour = colour_;
  items_.push_back(std::move(item));
  last_width_ = metrics_.TextWidth(s, Slot());
  x += last_width_;
}

void UnitsPen::EndScript() {
  y += sub_ ? -down_ : up_;
  super_ = false;
  sub_ = false;
  small_ = false;
}

// An exponent opened inside the parentheses ends before ")", one opened
// outside them takes ")" with it.
void UnitsPen::CloseParen(char c) {
  --depth_;
  if (!super_) {
    Draw(c);
  } else if (!paren_in_super_) {
    EndScript();
    Draw(c);
  } else {
    Draw(c);
    EndScript();
  }
}

// An exponent after a subscript stands above it.
void UnitsPen::OpenSuperscript() {
  y -= up_;
  if (sub_) {
    sub_ = false;
    y -= down_;
    x -= last_width_;
  }
  super_ = true;
  small_ = true;
}

void UnitsPen::OpenSubscript() {
  if (sub_) {
    Draw(',');
    return;
  }
  sub_ = true;
  small_ = true;
  y += down_;
}

void UnitsPen::Step(char c) {
  static constexpr std::string_view kEnders = " ]*/\\-)";
  const char before = previous_;
  previous_ = c;
  if (c == kSymbolOn || c == kSymbolOff) {
    symbol_ = c == kSymbolOn;
    return;
  }
  if (c == '(') {
    ++depth_;
    paren_in_super_ = super_;
    Draw(c);
    return;
  }
  if (c == ')' && depth_ > 0) return CloseParen(c);
  if (c == '^') return OpenSuperscript();
  if (c == '_') return OpenSubscript();
  const bool exponent_sign = c == '-' && before == '^';
  const bool inside_super_paren = depth_ > 0 && paren_in_super_ && super_;
  const bool ender =
      kEnders.find(c) != std::string_view::npos || c == kNameUnitRunsMiddleDot;
  if (exponent_sign || !ender || inside_super_paren || (!super_ && !sub_)) {
    Draw(c);
    return;
  }
  if (c == ')') Draw(c);
  EndScript();
  if (c != ')') Draw(c);
}

}  // namespace

void AppendTextItem(std::vector<DisplayItem>& items, int x, int y,
                    std::string_view text, int slot, RGBColour c) {
  if (text.empty()) return;
  DisplayItem item;
  item.Kind = DisplayItemKind::Text;
  item.Box = {x, y, x, y};
  item.Text = std::string(text);
  item.Slot = slot;
  item.Colour = c;
  items.push_back(std::move(item));
}

static void AddRunLine(std::vector<DisplayItem>& items, int x1, int y1, int x2,
                       int y2, int pen) {
  DisplayItem item;
  item.Kind = DisplayItemKind::Line;
  item.Box = {x1, y1, x2, y2};
  item.Colour = kBlack;
  item.PenWidth = std::max(1, pen);
  items.push_back(std::move(item));
}

static void AddNameAccent(std::vector<DisplayItem>& items,
                          const NameRunGeometry& g, char code, int x, int top,
                          int w, char base_first) {
  const int r1 = std::max(1, g.Pen);
  switch (code) {
    case '_': {
      // Capitals and tall letters reach the line's top; the bar sits above.
      const bool low = base_first >= 'a' && base_first <= 'z' &&
                       std::string_view("bdfhklt").find(base_first) ==
                           std::string_view::npos;
      const int y = top + (low ? g.LineHeight / 4 : r1);
      AddRunLine(items, x, y, x + w, y, r1);
      return;
    }
    case '^': {
      const int rise = 3 * r1;
      AddRunLine(items, x + w / 4, top + rise, x + w / 2, top, r1);
      AddRunLine(items, x + w / 2, top, x + (3 * w) / 4, top + rise, r1);
      return;
    }
    case '~':
      AppendTextItem(items, x, top - g.TildeRise, "~", kSlotNormal, kBlack);
      return;
    default:
      break;
  }
  const int r = g.DotRadius;
  const int middle = x + w / 2;
  auto dot = [&](int cx) {
    DisplayItem item;
    item.Kind = DisplayItemKind::Dot;
    item.Box = {cx, top, r, 0};
    item.Colour = kBlack;
    items.push_back(std::move(item));
  };
  if (code == '.') {
    dot(middle);
    return;
  }
  const int left = middle - (r + g.DotGap);
  dot(left);
  dot(left + 2 * g.DotGap + 2 * r);
}

static void AddNamePiece(std::vector<DisplayItem>& items,
                         const TextMetrics& metrics, std::string_view piece,
                         int x, int y, int& w, bool greek, RGBColour colour,
                         bool subscript) {
  const int slot = subscript ? (greek ? kSlotSmallSymbol : kSlotSmall)
                             : (greek ? kSlotSymbol : kSlotNormal);
  AppendTextItem(items, x + w, y, piece, slot, colour);
  w += metrics.TextWidth(piece, slot);
}

}  // namespace kyv

kyv::DisplayName kyv::SplitDisplayName(std::string name, bool subscripts) {
  if (!name.empty() && name.back() == ']') {
    name.pop_back();
    const std::size_t open = name.find('[');
    if (open != std::string::npos) name[open] = '_';
  }
  DisplayName out;
  FormatVarNameStr(name, out.Greek);
  RewriteNameCodes(name, subscripts);
  const std::size_t first = name.find('_');
  if (first == std::string::npos || !subscripts) {
    out.Base = std::move(name);
    return out;
  }
  PrimeSuffixesToQuotes(name, static_cast<int>(kShortTextCapacity));
  // A prime that took the name's first "_" keeps a "_" before it.
  if (name.find('\'') != std::string::npos &&
      (first >= name.size() || name[first] != '_'))
    name.insert(first, 1, '_');
  const std::size_t split = name.find('_');
  out.Base = name.substr(0, split);
  if (split != std::string::npos) out.Rest = name.substr(split + 1);
  out.Pieces = true;
  return out;
}

// The part of a name after its base, as `rest` (the text after the first
// "_"), drawn from pixel x + w on the line whose top is `top`.
void kyv::AppendNamePieces(std::vector<DisplayItem>& items,
                           const TextMetrics& metrics,
                           const NameRunGeometry& geometry, std::string rest,
                           int x, int top, int& w, char base_first,
                           RGBColour colour) {
  const int d = geometry.SubscriptDivisor;
  const int sub_y = top + geometry.LineHeight / d;
  const int sup_y = top - geometry.LineHeight / d - 1;
  if (!rest.empty() && rest.front() == '@') {
    // The letters after a leading DELTA stand on the base line.
    bool greek = false;
    const std::string head = DeltaRestHead(rest, greek, /*subscripts=*/true);
    AddNamePiece(items, metrics, head, x, top, w, greek, colour,
                 /*subscript=*/false);
  }
  MoveSuperscriptFront(rest);
  bool after_accent = false;
  if (!rest.empty() && kAccentCodes.find(rest.front()) != std::string::npos) {
    AddNameAccent(items, geometry, rest.front(), x, top, w, base_first);
    after_accent = true;
    rest.erase(0, 1);
  }
  int sup_width = 0;
  bool has_sup = false;
  auto draw_superscript = [&](std::string_view text) {
    const int slot = text == "-" ? kSlotNormal : kSlotSmall;
    AppendTextItem(items, x + w, sup_y, text, slot, colour);
    sup_width = metrics.TextWidth(text, slot);
    has_sup = true;
  };
  for (std::size_t u = rest.find('_'); u != std::string::npos;
       u = rest.find('_')) {
    const std::string piece = rest.substr(0, u);
    rest.erase(0, u + 1);
    if (!piece.empty() && piece.front() == kSuperscriptMark) {
      draw_superscript(std::string_view(piece).substr(1));
      continue;
    }
    bool greek = false;
    std::string text = FormattedPiece(piece, greek);
    if (!after_accent) text += ',';
    AddNamePiece(items, metrics, text, x, sub_y, w, greek, colour,
                 /*subscript=*/true);
    after_accent = false;
  }
  if (rest.empty()) return;
  if (rest.front() == kSuperscriptMark) {
    draw_superscript(std::string_view(rest).substr(1));
    return;
  }
  bool greek = false;
  const std::string text = FormattedPiece(rest, greek);
  const int before = w;
  AddNamePiece(items, metrics, text, x, after_accent ? top : sub_y, w, greek,
               colour, /*subscript=*/!after_accent);
  const int drawn = w - before;
  if (has_sup && drawn < sup_width) w += sup_width - drawn;
}

int kyv::AppendUnitsRuns(std::vector<DisplayItem>& items,
                         const TextMetrics& metrics, std::string_view text,
                         int x, int y, RGBColour colour, int up, int down,
                         std::optional<RGBColour> brace_colour) {
  UnitsPen pen(metrics, items, colour, up, down);
  pen.x = x;
  pen.y = y;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (brace_colour && text.substr(i).starts_with(kBraceOpen))
      pen.SetColour(*brace_colour);
    pen.Step(text[i]);
  }
  return pen.x;
}
