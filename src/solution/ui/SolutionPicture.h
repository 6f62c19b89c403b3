// SolutionPicture.h - the Solution window's clipboard picture as PNG and
// SVG, and the clipboard data that carries it with the copy text.
#pragma once

#include <QByteArray>

#include <memory>
#include <string_view>

#include "core/ui/DisplayPainter.h"
#include "solution/SolutionLayout.h"

class QMimeData;

namespace kyv {

// Height of the clipboard picture [pixels]: the lines of the last layout,
// `last_line` being the line counter after it, of `line_height` each, plus
// 4, but at most the window's `client_height`.
int SolutionPictureHeight(int last_line, int line_height, int client_height);

// The clipboard picture on a white ground, `width` x `height` pixels; an
// empty array when either is not positive or the image cannot be made.
QByteArray SolutionPicturePng(const SolutionDisplay& display,
                              const QtTextMetrics& metrics, int width,
                              int height);
// The same as an SVG document described as "Solution window".
QByteArray SolutionPictureSvg(const SolutionDisplay& display,
                              const QtTextMetrics& metrics, int width,
                              int height);

// Clipboard data of a copy: the 1252 copy text as text/plain, and the
// picture as image/png and image/svg+xml where given (not empty).
std::unique_ptr<QMimeData> SolutionMimeData(std::string_view text,
                                            const QByteArray& png,
                                            const QByteArray& svg);
// The text alone (a copy with Ctrl held).
std::unique_ptr<QMimeData> SolutionTextMimeData(std::string_view text);

}  // namespace kyv
