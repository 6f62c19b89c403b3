// Scene3D.cpp - the 3-D plot view's renderer.
#include "plots/view3d/Scene3D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kyv {
namespace {

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vec3 Mul(const Vec3& a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
double Dot(const Vec3& a, const Vec3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
Vec3 Unit(const Vec3& a) {
  const double n = Length(a);
  return n > 0.0 ? Mul(a, 1.0 / n) : Vec3{};
}

// `v` turned by `degrees` about the unit axis `k` (Rodrigues).
Vec3 Rotate(const Vec3& v, const Vec3& k, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  return Add(Add(Mul(v, c), Mul(Cross(k, v), s)), Mul(k, Dot(k, v) * (1.0 - c)));
}

// The camera's frame and projection for one picture.
struct View {
  Vec3 Eye, Right, Upward, Forward;
  bool Perspective = false;
  double Scale = 1.0;  // see kOrthoPixelsPerFocal
  double Cx = 0.0, Cy = 0.0;
  double Far = 100.0;
};

View MakeView(const Camera3D& cam, int width, int height) {
  View v;
  v.Eye = cam.Position;
  v.Forward = Unit(Sub(cam.Target, cam.Position));
  Vec3 right = Cross(v.Forward, cam.Up);
  if (Length(right) < 1e-9) {
    // Looking along the up axis: the scene's -z is up on the picture.
    right = Cross(v.Forward, Vec3{0.0, 0.0, v.Forward.Y < 0.0 ? -1.0 : 1.0});
  }
  v.Right = Unit(right);
  v.Upward = Cross(v.Right, v.Forward);
  v.Perspective = cam.Perspective;
  const double side = std::max(std::min(width, height), 1) / kReferencePictureSide;
  v.Scale = cam.FocalLength * side *
            (cam.Perspective ? kPerspectivePixelsPerFocal : kOrthoPixelsPerFocal);
  v.Cx = width / 2.0;
  v.Cy = height / 2.0;
  v.Far = cam.DepthOfView;
  return v;
}

Projection3D ProjectWith(const View& v, const Vec3& p) {
  const Vec3 d = Sub(p, v.Eye);
  Projection3D r;
  r.Depth = Dot(d, v.Forward);
  const double xc = Dot(d, v.Right);
  const double yc = Dot(d, v.Upward);
  r.Visible = r.Depth > kNearPlane && r.Depth < v.Far;
  const double s = v.Perspective ? v.Scale / std::max(r.Depth, kNearPlane) : v.Scale;
  r.X = v.Cx + xc * s;
  r.Y = v.Cy - yc * s;
  if (!std::isfinite(r.X) || !std::isfinite(r.Y) ||
      std::abs(r.X) > 1e7 || std::abs(r.Y) > 1e7)
    r.Visible = false;
  return r;
}

// A projected vertex with its colour; Ok when it exists and is in view.
struct Vertex {
  float X = 0.0F, Y = 0.0F, Depth = 0.0F;
  Colour3D C;
  bool Ok = false;
};

class Rasteriser {
 public:
  explicit Rasteriser(RenderBuffer3D& b) : b_(b) {}

  void Plot(int x, int y, float depth, const Colour3D& c) {
    if (x < 0 || y < 0 || x >= b_.Width || y >= b_.Height) return;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(b_.Width) +
                          static_cast<std::size_t>(x);
    if (!(depth < b_.Depth[i])) return;
    b_.Depth[i] = depth;
    std::uint8_t* px = &b_.Rgba[i * 4];
    px[0] = ColourByte(c.R);
    px[1] = ColourByte(c.G);
    px[2] = ColourByte(c.B);
    px[3] = 255;
  }

  // The pixel centres (x + 0.5, y + 0.5) within a box, false when none.
  bool Centres(double minx, double maxx, double miny, double maxy, int& x0, int& x1,
               int& y0, int& y1) const {
    x0 = std::max(0, static_cast<int>(std::ceil(minx - 0.5)));
    x1 = std::min(b_.Width - 1, static_cast<int>(std::floor(maxx - 0.5)));
    y0 = std::max(0, static_cast<int>(std::ceil(miny - 0.5)));
    y1 = std::min(b_.Height - 1, static_cast<int>(std::floor(maxy - 0.5)));
    return x0 <= x1 && y0 <= y1;
  }

  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!Centres(std::min({a.X, b.X, c.X}), std::max({a.X, b.X, c.X}),
                 std::min({a.Y, b.Y, c.Y}), std::max({a.Y, b.Y, c.Y}), x0, x1, y0, y1))
      return;
    const float area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
    if (std::abs(area) < 1e-9F) return;
    const float inv = 1.0F / area;
    // The weights of b and c are linear in x and y: stepped.
    const float w1x = -(a.Y - c.Y) * inv, w1y = (a.X - c.X) * inv;
    const float w2x = -(b.Y - a.Y) * inv, w2y = (b.X - a.X) * inv;
    const float px0 = static_cast<float>(x0) + 0.5F, py0 = static_cast<float>(y0) + 0.5F;
    float w1row = ((a.X - c.X) * (py0 - c.Y) - (a.Y - c.Y) * (px0 - c.X)) * inv;
    float w2row = ((b.X - a.X) * (py0 - a.Y) - (b.Y - a.Y) * (px0 - a.X)) * inv;
    const float d1 = b.Depth - a.Depth, d2 = c.Depth - a.Depth;
    const float r1 = b.C.R - a.C.R, r2 = c.C.R - a.C.R;
    const float g1 = b.C.G - a.C.G, g2 = c.C.G - a.C.G;
    const float b1 = b.C.B - a.C.B, b2 = c.C.B - a.C.B;
    constexpr float kEdge = -1e-5F;
    for (int y = y0; y <= y1; ++y, w1row += w1y, w2row += w2y) {
      float w1 = w1row, w2 = w2row;
      for (int x = x0; x <= x1; ++x, w1 += w1x, w2 += w2x) {
        if (w1 < kEdge || w2 < kEdge || 1.0F - w1 - w2 < kEdge) continue;
        // From the first corner, so that equal corners give their value.
        Plot(x, y, a.Depth + w1 * d1 + w2 * d2,
             {a.C.R + w1 * r1 + w2 * r2, a.C.G + w1 * g1 + w2 * g2, a.C.B + w1 * b1 + w2 * b2});
      }
    }
  }

  // A straight line between the pixels of its ends, `width` pixels wide.
  void Line(const Projection3D& a, const Projection3D& b, float width,
            const Colour3D& c) {
    if (!a.Visible || !b.Visible) return;
    const double ax = std::floor(a.X), ay = std::floor(a.Y);
    const double bx = std::floor(b.X), by = std::floor(b.Y);
    const double steps = std::max(std::abs(bx - ax), std::abs(by - ay));
    if (steps > 1e5) return;
    const int n = static_cast<int>(steps);
    const int w = std::max(1, static_cast<int>(std::lround(width)));
    for (int i = 0; i <= n; ++i) {
      const double t = n == 0 ? 0.0 : static_cast<double>(i) / n;
      const int x = static_cast<int>(std::lround(ax + (bx - ax) * t));
      const int y = static_cast<int>(std::lround(ay + (by - ay) * t));
      const auto depth = static_cast<float>(a.Depth + (b.Depth - a.Depth) * t);
      for (int dy = -(w - 1) / 2; dy <= w / 2; ++dy)
        for (int dx = -(w - 1) / 2; dx <= w / 2; ++dx) Plot(x + dx, y + dy, depth, c);
    }
  }

  // A point `size` pixels across, round or square, about its pixel.
  void Point(const Projection3D& p, float size, bool round, const Colour3D& c) {
    if (!p.Visible) return;
    const int s = std::max(1, static_cast<int>(std::lround(size)));
    const int cx = static_cast<int>(std::floor(p.X));
    const int cy = static_cast<int>(std::floor(p.Y));
    const double r = s / 2.0;
    for (int dy = -(s - 1) / 2; dy <= s / 2; ++dy)
      for (int dx = -(s - 1) / 2; dx <= s / 2; ++dx) {
        if (round && s > 2 && dx * dx + dy * dy > r * r) continue;
        Plot(cx + dx, cy + dy, static_cast<float>(p.Depth), c);
      }
  }

 private:
  static double Edge(const Projection3D& a, const Projection3D& b, double x, double y) {
    return (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
  }
  RenderBuffer3D& b_;
};

// The samples of a range: from Min by Step, the last at most Max.
std::vector<float> Samples(const Sampling3D& s) {
  std::vector<float> out;
  if (!std::isfinite(s.Min) || !std::isfinite(s.Max) || !(s.Max >= s.Min)) return out;
  const double span = static_cast<double>(s.Max) - s.Min;
  // A step that would make millions of samples is widened.
  const double step = std::max(static_cast<double>(s.Step), span / 4000.0);
  if (!(step > 0.0)) {
    out.push_back(s.Min);
    return out;
  }
  const auto n = static_cast<int>(std::floor(span / step + 1e-4)) + 1;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(s.Min + i * step));
  return out;
}

constexpr Colour3D kBlack{0.0F, 0.0F, 0.0F};
constexpr float kGridLineLift = 0.0105F;
constexpr double kAxisLength = 1.5;
constexpr double kLetterPixels = 13.0;
// Width of a character of the bold scene font, in pixels of its height.
constexpr double kTextWidthPerPixel = 0.6;

}  // namespace

std::uint8_t ColourByte(float c) {
  if (!(c > 0.0F)) return 0;
  if (c >= 1.0F) return 255;
  return static_cast<std::uint8_t>(std::lround(c * 255.0F));
}

std::array<std::uint8_t, 4> RenderBuffer3D::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return {0, 0, 0, 0};
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                         static_cast<std::size_t>(x)) * 4;
  return {Rgba[i], Rgba[i + 1], Rgba[i + 2], Rgba[i + 3]};
}

void Camera3D::MoveAroundTarget(double pitch, double turn) {
  const Vec3 up = Unit(Up);
  Vec3 v = Sub(Position, Target);
  v = Rotate(v, up, turn);
  const Vec3 right = Unit(Cross(v, up));
  if (Length(right) > 0.0) {
    const Vec3 pitched = Rotate(v, right, pitch);
    // Never onto or over the pole, where the view would turn upside down:
    // the camera stays on the same side of the up axis.
    const Vec3 flat_before = Sub(v, Mul(up, Dot(v, up)));
    const Vec3 flat_after = Sub(pitched, Mul(up, Dot(pitched, up)));
    if (std::abs(Dot(Unit(pitched), up)) < 0.9999 && Dot(flat_before, flat_after) > 0.0)
      v = pitched;
  }
  // Kept on a fine grid so that turns adding up to a full circle bring
  // the camera back exactly, rounding errors and all.
  constexpr double kGrid = 68719476736.0;  // 2^36
  const auto snap = [](double x) { return std::round(x * kGrid) / kGrid; };
  const Vec3 p = Add(Target, v);
  Position = {snap(p.X), snap(p.Y), snap(p.Z)};
}

Scene3D::Scene3D() {
  Grids[0].Parts = GridParts3D::YZ;
  Grids[0].LineColour = {1.0F, 0.0F, 0.0F};
  Grids[1].Parts = GridParts3D::XZ;
  Grids[1].LineColour = {0.0F, 1.0F, 0.0F};
  Grids[2].Parts = GridParts3D::XY;
  Grids[2].LineColour = {0.0F, 0.0F, 1.0F};
}

Vec3 Scene3D::FieldToScene(const Vec3& p) const {
  return {Field.Position.X + p.X * Field.Scale.X, Field.Position.Y + p.Z * Field.Scale.Z,
          Field.Position.Z - p.Y * Field.Scale.Y};
}

Projection3D Scene3D::Project(const Vec3& scene, int width, int height) const {
  return ProjectWith(MakeView(Camera, width, height), scene);
}

void Scene3D::Render(RenderBuffer3D& buffer, int width, int height) const {
  width = std::max(width, 0);
  height = std::max(height, 0);
  buffer.Width = width;
  buffer.Height = height;
  const auto n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  buffer.Rgba.assign(n * 4, 255);
  for (std::size_t i = 0; i < n; ++i) {
    buffer.Rgba[i * 4] = ColourByte(Background.R);
    buffer.Rgba[i * 4 + 1] = ColourByte(Background.G);
    buffer.Rgba[i * 4 + 2] = ColourByte(Background.B);
  }
  buffer.Depth.assign(n, std::numeric_limits<float>::infinity());
  if (n == 0) return;
  const View view = MakeView(Camera, width, height);
  Rasteriser r(buffer);
  const auto at = [&](double x, double y, double z) {
    return ProjectWith(view, FieldToScene({x, y, z}));
  };

  if (Field.GetHeight) {
    const std::vector<float> xs = Samples(Field.XSampling);
    const std::vector<float> ys = Samples(Field.YSampling);
    const std::size_t ny = ys.size();
    std::vector<Vertex> grid(xs.size() * ny);
    for (std::size_t i = 0; i < xs.size(); ++i)
      for (std::size_t j = 0; j < ny; ++j) {
        const std::optional<HeightSample> s = Field.GetHeight(xs[i], ys[j]);
        if (!s) continue;
        const Projection3D p = at(xs[i], ys[j], s->Z);
        if (!p.Visible) continue;
        Vertex& v = grid[i * ny + j];
        v.X = static_cast<float>(p.X);
        v.Y = static_cast<float>(p.Y);
        v.Depth = static_cast<float>(p.Depth);
        v.C = s->Colour;
        v.Ok = true;
      }
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
      for (std::size_t j = 0; j + 1 < ny; ++j) {
        const Vertex& a = grid[i * ny + j];
        const Vertex& b = grid[(i + 1) * ny + j];
        const Vertex& c = grid[(i + 1) * ny + j + 1];
        const Vertex& d = grid[i * ny + j + 1];
        if (!a.Ok || !b.Ok || !c.Ok || !d.Ok) continue;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (!r.Centres(std::min({a.X, b.X, c.X, d.X}), std::max({a.X, b.X, c.X, d.X}),
                       std::min({a.Y, b.Y, c.Y, d.Y}), std::max({a.Y, b.Y, c.Y, d.Y}), x0,
                       x1, y0, y1))
          continue;  // smaller than a pixel, between their centres
        r.Triangle(a, b, c);
        r.Triangle(a, c, d);
      }
    // The lines over the surface, each through 101 samples.
    const auto trace = [&](bool along_y) {
      for (int m = -9; m <= 9; ++m) {
        const double fixed = m / 10.0;
        Projection3D last;
        bool joined = false;
        for (int k = 1; k <= 101; ++k) {
          const double run = -1.0 + 2.0 * k / 101.0;
          const double x = along_y ? fixed : run;
          const double y = along_y ? run : fixed;
          const auto s = Field.GetHeight(static_cast<float>(x), static_cast<float>(y));
          if (!s) {
            joined = false;
            continue;
          }
          const Projection3D p = at(x, y, s->Z + kGridLineLift);
          if (joined) r.Line(last, p, 1.0F, kBlack);
          last = p;
          joined = true;
        }
      }
    };
    if (Field.XGridLines) trace(true);
    if (Field.YGridLines) trace(false);
  }

  if (Field.ShowAxes) {
    const Colour3D colours[3] = {{1.0F, 0.0F, 0.0F}, {0.0F, 0.6F, 0.0F}, {0.0F, 0.0F, 1.0F}};
    for (int a = 0; a < 3; ++a) {
      double lo[3] = {0.0, 0.0, 0.0};
      double hi[3] = {0.0, 0.0, 0.0};
      lo[a] = -kAxisLength;
      hi[a] = kAxisLength;
      r.Line(at(lo[0], lo[1], lo[2]), at(hi[0], hi[1], hi[2]), 1.0F, colours[a]);
    }
  }

  for (const LineGrid3D& g : Grids) {
    if (!g.Visible) continue;
    const auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
      r.Line(at(x0, y0, z0), at(x1, y1, z1), 1.0F, g.LineColour);
    };
    switch (g.Parts) {
      case GridParts3D::YZ:
        for (float y : Samples(g.Y)) line(g.X.Origin, y, g.Z.Min, g.X.Origin, y, g.Z.Max);
        for (float z : Samples(g.Z)) line(g.X.Origin, g.Y.Min, z, g.X.Origin, g.Y.Max, z);
        break;
      case GridParts3D::XZ:
        for (float x : Samples(g.X)) line(x, g.Y.Origin, g.Z.Min, x, g.Y.Origin, g.Z.Max);
        for (float z : Samples(g.Z)) line(g.X.Min, g.Y.Origin, z, g.X.Max, g.Y.Origin, z);
        break;
      case GridParts3D::XY:
        for (float x : Samples(g.X)) line(x, g.Y.Min, g.Z.Origin, x, g.Y.Max, g.Z.Origin);
        for (float y : Samples(g.Y)) line(g.X.Min, y, g.Z.Origin, g.X.Max, y, g.Z.Origin);
        break;
    }
  }

  for (const PointSet3D& set : Points) {
    for (std::size_t k = 1; k < set.LineNodes.size(); ++k) {
      const Vec3& a = set.LineNodes[k - 1];
      const Vec3& b = set.LineNodes[k];
      r.Line(at(a.X, a.Y, a.Z), at(b.X, b.Y, b.Z), set.LineWidth, set.LineColour);
    }
    for (std::size_t k = 0; k < set.Positions.size(); ++k) {
      const Vec3& p = set.Positions[k];
      const Colour3D c = k < set.Colours.size() ? set.Colours[k] : kBlack;
      r.Point(at(p.X, p.Y, p.Z), set.PointSize, set.Round, c);
    }
  }
}

std::vector<ProjectedText3D> Scene3D::ProjectedTexts(int width, int height) const {
  const View view = MakeView(Camera, width, height);
  std::vector<ProjectedText3D> out;
  const auto put = [&](const std::string& text, const Vec3& scene, double px,
                       TextAlign3D align, TextLayout3D layout, bool rolled) {
    if (text.empty()) return;
    const Projection3D p = ProjectWith(view, scene);
    if (!p.Visible) return;
    ProjectedText3D t;
    t.Text = text;
    t.X = p.X;
    t.Y = p.Y;
    t.Height = px;
    t.Align = align;
    t.Layout = layout;
    t.Rolled = rolled;
    out.push_back(std::move(t));
  };
  // Views along an axis bring labels of different corners onto one place
  // ("1800" over "1200"): a label that would cover one kept is left out.
  std::vector<std::array<double, 4>> boxes;
  const auto covers_kept = [&](const std::string& text, const Projection3D& p,
                               double px, const FlatText3D& t) {
    const double w = kTextWidthPerPixel * px * static_cast<double>(text.size());
    double left = p.X, top = p.Y;
    double along = w, across = px;
    if (t.Align == TextAlign3D::Centre) left -= w / 2;
    if (t.Align == TextAlign3D::Right) left -= w;
    if (t.Layout == TextLayout3D::Centre) top -= px / 2;
    if (t.Layout == TextLayout3D::Bottom) top -= px;
    if (t.Rolled) {  // turned upward about its anchor
      std::swap(along, across);
      const double dx = left - p.X, dy = top - p.Y;
      left = p.X + dy;
      top = p.Y - dx - across;
    }
    const std::array<double, 4> box{left, top, left + along, top + across};
    for (const auto& b : boxes)
      if (box[0] < b[2] && b[0] < box[2] && box[1] < b[3] && b[1] < box[3])
        return true;
    boxes.push_back(box);
    return false;
  };
  for (const FlatText3D& t : Texts) {
    const Projection3D p = ProjectWith(view, t.Position);
    const double per_unit = view.Perspective ? view.Scale / std::max(p.Depth, kNearPlane)
                                             : view.Scale;
    // The font is 13 pixels of `Scale` scene units each, kept legible.
    const double px = std::clamp(kLetterPixels * t.Scale * per_unit * 4.0, 8.0, 18.0);
    if (t.Text.empty() || !p.Visible || covers_kept(t.Text, p, px, t)) continue;
    put(t.Text, t.Position, px, t.Align, t.Layout, t.Rolled);
  }
  if (Field.ShowAxes && Camera.ShowLegend) {
    put("X", FieldToScene({kAxisLength, 0.0, 0.0}), kLetterPixels, TextAlign3D::Centre,
        TextLayout3D::Centre, false);
    put("Y", FieldToScene({0.0, kAxisLength, 0.0}), kLetterPixels, TextAlign3D::Centre,
        TextLayout3D::Centre, false);
    put("Z", FieldToScene({0.0, 0.0, kAxisLength}), kLetterPixels, TextAlign3D::Centre,
        TextLayout3D::Centre, false);
  }
  return out;
}

}  // namespace kyv
