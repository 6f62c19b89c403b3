// SvgGroups.h - the groups of an SVG file the plot export writes, each
// with the fill its head sets.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// Calls each(fill, body) for every group of `svg`: the fill its head sets
// ("none" without one) and the text from its head to its end.
template <class Each>
void ForEachSvgGroup(const std::string& svg, Each each) {
  std::size_t at = 0;
  while ((at = svg.find("<g ", at)) != std::string::npos) {
    const std::size_t head_end = svg.find('>', at);
    const std::size_t end = svg.find("</g>", head_end);
    if (head_end == std::string::npos || end == std::string::npos) break;
    const std::string head = svg.substr(at, head_end - at);
    const std::size_t f = head.find("fill=\"");
    const std::string fill =
        f == std::string::npos
            ? "none"
            : head.substr(f + 6, head.find('"', f + 6) - f - 6);
    each(fill, std::string_view(svg).substr(head_end, end - head_end));
    at = end;
  }
}

}  // namespace kyv
