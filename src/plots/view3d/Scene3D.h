// Scene3D.h - the 3-D plot view's own small software renderer: a camera
// aimed at a target (orthogonal or perspective, the focal length as zoom,
// orbiting about the target), a height-field surface sampled through a
// callback, three line grids, three point sets with their joining lines,
// the surface's axes and grid lines, and flat texts placed in the scene.
// Rasterised with a z-buffer into an RGBA buffer; texts are only projected
// here, the window draws them over the picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kyv {

struct Vec3 {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

struct Colour3D {
  float R = 0.0F;
  float G = 0.0F;
  float B = 0.0F;
};

// Orthogonal projection: pixels per scene unit at focal length 1 on a
// picture whose shorter side is kReferencePictureSide.
inline constexpr double kOrthoPixelsPerFocal = 15.0;
// Perspective projection: pixels per unit of (offset / depth) per focal,
// on the same picture.
inline constexpr double kPerspectivePixelsPerFocal = 12.5;
// [px] The scale follows the picture's shorter side, so that a picture
// shows the same part of the scene at any size: at the new plot's focal
// length 15 the isometric view's cube, 3 units high, takes 0.9 of it.
inline constexpr double kReferencePictureSide = 750.0;
// Points nearer the camera than this are not drawn.
inline constexpr double kNearPlane = 0.01;

struct Camera3D {
  Vec3 Position{3.0, 4.0, 8.0};
  Vec3 Target{0.0, 0.0, 1.0};
  Vec3 Up{0.0, 1.0, 0.0};
  bool Perspective = false;
  double FocalLength = 10.0;
  double DepthOfView = 100.0;
  // The axes carry their letters X, Y, Z.
  bool ShowLegend = true;

  // Moves the camera about its target: `turn` degrees about the up axis,
  // then `pitch` degrees about its right axis (refused where it would pass
  // over the pole).
  void MoveAroundTarget(double pitch, double turn);
};

// A sampling range along one axis of an object's own coordinates.
struct Sampling3D {
  float Min = -1.0F;
  float Max = 1.0F;
  float Step = 0.1F;
  float Origin = 0.0F;  // where a grid stands on the axis it does not sample
};

// What the height callback gives for one sample; nothing leaves the
// sample out (no surface there).
struct HeightSample {
  float Z = 0.0F;
  Colour3D Colour{0.4F, 0.4F, 0.4F};
};
using HeightCallback = std::function<std::optional<HeightSample>(float x,
                                                                  float y)>;

// The surface. Its own x, y, z go to the scene's (x Sx, z Sz, 1 - y Sy):
// placed at (0, 0, 1), facing (0, 1, 0) with up (0, 0, -1).
struct HeightField3D {
  Vec3 Position{0.0, 0.0, 1.0};
  Vec3 Scale{1.0, 1.0, 1.0};
  Sampling3D XSampling{-1.0F, 1.0F, 0.05F, 0.0F};
  Sampling3D YSampling{-1.0F, 1.0F, 0.05F, 0.0F};
  bool ShowAxes = true;
  bool XGridLines = true;
  bool YGridLines = true;
  HeightCallback GetHeight;
};

// Which two of the surface's own axes a grid samples.
enum class GridParts3D : std::uint8_t { YZ, XZ, XY };

struct LineGrid3D {
  GridParts3D Parts = GridParts3D::YZ;
  Colour3D LineColour;
  Sampling3D X, Y, Z;
  bool Visible = true;
};

struct PointSet3D {
  std::vector<Vec3> Positions;  // in the surface's own coordinates
  std::vector<Colour3D> Colours;
  float PointSize = 1.0F;  // [px]
  bool Round = false;      // round points, else square
  // The joining line through its nodes.
  std::vector<Vec3> LineNodes;
  float LineWidth = 1.0F;  // [px]
  Colour3D LineColour;
};

enum class TextAlign3D : std::uint8_t { Left, Centre, Right };
enum class TextLayout3D : std::uint8_t { Top, Centre, Bottom };

// A text standing in the scene (scene coordinates).
struct FlatText3D {
  std::string Text;
  Vec3 Position;
  float Scale = 0.01F;  // scene units per pixel of the font's height
  TextAlign3D Align = TextAlign3D::Left;
  TextLayout3D Layout = TextLayout3D::Top;
  bool Rolled = false;  // turned by 90 degrees
};

// A text where the picture shows it.
struct ProjectedText3D {
  std::string Text;
  double X = 0.0;  // [px] the anchor
  double Y = 0.0;
  double Height = 0.0;  // [px] of the font
  TextAlign3D Align = TextAlign3D::Left;
  TextLayout3D Layout = TextLayout3D::Top;
  bool Rolled = false;
};

// Where a point lands on the picture.
struct Projection3D {
  double X = 0.0;  // [px], pixel (floor X, floor Y)
  double Y = 0.0;
  double Depth = 0.0;  // along the view, from the camera
  bool Visible = false;  // within the near and far planes
};

struct RenderBuffer3D {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;  // rows top down, 4 bytes a pixel
  std::vector<float> Depth;

  std::array<std::uint8_t, 4> Pixel(int x, int y) const;
};

// A colour as a byte, clamped into 0..1 first.
std::uint8_t ColourByte(float c);

class Scene3D {
 public:
  Camera3D Camera;
  HeightField3D Field;
  std::array<LineGrid3D, 3> Grids;  // YZ red, XZ green, XY blue
  std::array<PointSet3D, 3> Points;
  std::vector<FlatText3D> Texts;
  Colour3D Background{1.0F, 1.0F, 1.0F};

  Scene3D();

  // The surface's own coordinates in the scene.
  Vec3 FieldToScene(const Vec3& p) const;
  // Where a scene point lands on a picture of `width` x `height`.
  Projection3D Project(const Vec3& scene, int width, int height) const;

  // The scene drawn into `buffer` (resized to `width` x `height`).
  void Render(RenderBuffer3D& buffer, int width, int height) const;

  // The flat texts and the axes' letters where the picture shows them.
  std::vector<ProjectedText3D> ProjectedTexts(int width, int height) const;
};

}  // namespace kyv
