// CurveFitEquation.cpp - the fitted equation's text and its layout in the
// equation box.
#include "analysis/CurveFitEquation.h"

#include <cmath>
#include <string>
#include <utility>

#include "analysis/CurveFit.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

// The equation's signs in Windows-1252, as the typeset equations draw them.
static constexpr char kFitEnDash = '\x96';
// The multiplication sign of the screen form; the clipboard form uses an asterisk instead.
static constexpr char kFitMiddleDot = '\xB7';

// The number of the coefficient fitted as index k.
static int CoefficientNo(const CurveFit& fit, std::int32_t kind, int k) {
  // Named forms fit coefficient k at index k. A user equation may skip numbers: with ROrderA[1] =
  // 2, index 1 is shown as a2.
  return kind == kFitUserEquation ? fit.ROrderA[static_cast<std::size_t>(k)]
                                  : k;
}

static std::string CoefText(const CurveFit& fit, std::int32_t kind, int k,
                            const EqnRequest& r) {
  if (!r.WithValues)
    return "a\\d" + std::to_string(CoefficientNo(fit, kind, k)) + "\\";
  return AutoStyleText(fit.A[static_cast<std::size_t>(k)],
                         r.ToClip ? kClipEqnDigits : kScreenEqnDigits);
}

// " + c" or, for a negative value, " - |c|".
static std::string SignedTerm(const std::string& coef) {
  // The sign moves into the joining text, so -2.5 becomes " - 2.5" rather than " + -2.5". A
  // coefficient name has no sign and is joined with a plus.
  if (!coef.empty() && coef.front() == '-') return " - " + coef.substr(1);
  return " + " + coef;
}

// Every whole-token `token` of `text` replaced by `by`.
static std::string ReplaceWholeTokens(std::string text, std::string_view token,
                                      std::string_view by) {
  std::size_t at = 0;
  // A match inside a longer word is stepped over, so the X in EXP(X) that belongs to EXP stays.
  // The search resumes after the inserted text, so a name that itself contains the token is not
  // replaced again.
  while ((at = text.find(token, at)) != std::string::npos) {
    if (!IsWholeToken(text, at, token.size())) {
      at += token.size();
      continue;
    }
    text.replace(at, token.size(), by);
    at += by.size();
  }
  return text;
}

static std::string ReplaceAll(std::string text, std::string_view what,
                              std::string_view by) {
  std::size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), by);
    // Stepping past the inserted text keeps the loop finite even when the replacement contains the
    // searched text.
    at += by.size();
  }
  return text;
}

static std::string UserEquationText(const CurveFit& fit,
                                    const CurveFitSettingsRec& s,
                                    const EqnRequest& r,
                                    const std::string& x_name,
                                    const std::string& y_name) {
  // Capitals make the search independent of how the equation was typed, and the names inserted
  // afterwards keep their own case. With names T and P and coefficient texts 2 and -3, y=a0+a1*x
  // becomes Y=A0+A1*X, then P=A0+A1*T, then P=2+-3*T, which TidySigns turns into P=2-3*T.
  std::string text = UpperAscii(s.UserEqnText);
  text = ReplaceWholeTokens(std::move(text), "Y", y_name);
  text = ReplaceWholeTokens(std::move(text), "X", x_name);
  for (int k = 0; k < fit.NPars; ++k) {
    std::string name = "A";
    name += std::to_string(fit.ROrderA[k]);
    text = ReplaceAll(std::move(text), name, CoefText(fit, s.FitKind, k, r));
  }
  return text;
}

// Each replacement shortens the text by one character, so the loops end. The rules run once in
// this order: "---" becomes "+-" by the first and "-" by the last. Signs separated by a blank are
// left alone.
std::string TidySigns(std::string text) {
  static constexpr std::pair<std::string_view, std::string_view> kRules[] = {
      {"--", "+"}, {"-+", "-"}, {"+-", "-"}};
  for (const auto& [from, to] : kRules) {
    std::size_t at;
    while ((at = text.find(from)) != std::string::npos)
      text.replace(at, from.size(), to);
  }
  return text;
}

std::string MakeEqn(const CurveFit& fit, const CurveFitSettingsRec& s,
                    const EqnRequest& r) {
  // An unset X name means that no axis names are known yet, so there is no equation to show.
  if (r.XName == kUnsetXName) return {};
  const std::int32_t kind = s.FitKind;
  const std::string x = DeleteSpaces(r.XName);
  const std::string y = DeleteSpaces(r.YName);
  const std::string dot =
      r.ToClip ? std::string("*") : std::string(1, kFitMiddleDot);
  if (kind == kFitUserEquation)
    return TidySigns(UserEquationText(fit, s, r, x, y));
  std::string text = y + "=" + CoefText(fit, kind, 0, r);
  switch (kind) {
    case kFitExponential:
      text += dot + "exp(" + CoefText(fit, kind, 1, r) + dot + x + ")";
      break;
    case kFitPower:
      // The clipboard form puts the exponent in brackets so that a negative one still reads
      // correctly, as in T^(-0.5). The screen form raises it instead, and a coefficient name
      // inside is then a lowered number within raised text.
      if (r.ToClip)
        text += "*" + x + "^(" + CoefText(fit, kind, 1, r) + ")";
      else
        text += dot + x + "\\u" + CoefText(fit, kind, 1, r) + "\\";
      break;
    case kFitLogarithmic:
      text += SignedTerm(CoefText(fit, kind, 1, r)) +
              (r.ToClip ? " * ln(" : dot + "ln(") + x + ")";
      break;
    default:
      // Order 0 skips the loop and leaves only the constant. For order 2 with coefficient texts 1,
      // -2 and 3 the clipboard form is Y=1 - 2*X + 3*X^2; the first power is written without an
      // exponent.
      for (int i = 1; i <= s.PolyOrder; ++i) {
        text += SignedTerm(CoefText(fit, kind, i, r)) + dot + x;
        if (i == 1) continue;
        const std::string power = std::to_string(i);
        text += r.ToClip ? "^" + power : "\\u" + power + "\\";
      }
      break;
  }
  return TidySigns(std::move(text));
}

// A point is 1/72 inch, so 12 points at 96 pixels per inch are 16 pixels. Dividing by 72.0 keeps
// the fraction for rounding.
static int PointsToPixels(int points, int pixels_per_inch) {
  return static_cast<int>(std::lround(points * pixels_per_inch / 72.0));
}

namespace {

// The equation box's pen: where the next character goes and in what size.
class EqnPen {
 public:
  // line_height_ is measured with m_ and normal_, so those members must stay declared before it.
  // The metrics are held by reference and must outlive the pen.
  EqnPen(int box_width, int ppi, const PlotTextMetrics& m)
      : box_width_(box_width), m_(m),
        normal_(PointsToPixels(kEqnPoints, ppi)),
        script_(PointsToPixels(kEqnScriptPoints, ppi)),
        inner_(PointsToPixels(kEqnInnerScriptPoints, ppi)),
        line_height_(m.TextHeight("8", kEqnFontNo, normal_, 0)) {}

  void Super() {
    super_ = true;
    sub_ = false;
  }
  // The raised state is kept, so a subscript inside an exponent gets the smallest size.
  void Sub() { sub_ = true; }
  void End() {
    if (sub_)
      sub_ = false;
    else
      super_ = false;
  }
  void Put(char c, std::vector<EqnGlyph>& out) {
    // The test comes before the character is placed and looks only at the room left: in a box 200
    // wide, x = 190 still fits and x = 191 starts a new line.
    if (box_width_ - x_ < kWrapRoom) {
      x_ = kWrapLeft;
      top_ += line_height_ + 2;
    }
    const int size = Size();
    out.push_back({c, x_, top_ + Offset(), size});
    x_ += m_.TextWidth(std::string_view(&c, 1), kEqnFontNo, size, 0);
  }

 private:
  static constexpr int kWrapRoom = 10;  // [px] left before a new line
  static constexpr int kWrapLeft = 15;  // [px]
  static constexpr int kRise = 2;       // [px] of a superscript

  int Size() const {
    if (sub_) return super_ ? inner_ : script_;
    return super_ ? script_ : normal_;
  }
  // Subscripts drop by a share of the height of "8" in their own size.
  int Offset() const {
    int offset = super_ ? -kRise : 0;
    if (sub_) {
      const int h8 = m_.TextHeight("8", kEqnFontNo, Size(), 0);
      // The drop is smaller within raised text so that the number stays near its letter. With an
      // "8" of 8 pixels it is 2, which just cancels the rise of 2.
      offset += super_ ? h8 / 4 : h8 / 2;
    }
    return offset;
  }

  const int box_width_;
  const PlotTextMetrics& m_;
  const int normal_, script_, inner_, line_height_;
  int x_ = 0;
  int top_ = 2;
  bool super_ = false;
  bool sub_ = false;
};

}  // namespace

std::vector<EqnGlyph> LayoutEqnText(std::string_view text, int box_width,
                                    int pixels_per_inch,
                                    const PlotTextMetrics& metrics) {
  std::vector<EqnGlyph> glyphs;
  EqnPen pen(box_width, pixels_per_inch, metrics);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      // The hyphen is exchanged only for drawing; the equation text keeps it, since SignedTerm and
      // TidySigns look for it.
      pen.Put(c == '-' ? kFitEnDash : c, glyphs);
      continue;
    }
    const char code = i + 1 < text.size() ? text[i + 1] : '\0';
    if (code == 'u') {
      pen.Super();
      ++i;
    } else if (code == 'd') {
      pen.Sub();
      ++i;
    } else {
      // Any backslash not followed by u or d closes a state, also the last one in the text. The
      // index is not advanced, so the next character is read normally; a closing backslash
      // directly before u or d would instead be taken as an opening code.
      pen.End();
    }
  }
  return glyphs;
}

}  // namespace kyv
