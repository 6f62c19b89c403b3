// Main.cpp - kyv-cli, the headless program: solves an equation file or
// document and prints the results.
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "Usage: kyv-cli [options] FILE\n"
    "\n"
    "Solves the equations of FILE (an equation text file or a document) and\n"
    "prints the value of every variable.\n"
    "\n"
    "Options:\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "kyv-cli " << KYV_VERSION_TEXT << '\n';
      return 0;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      std::cerr << "kyv-cli: unknown option " << arg << "\n\n" << kUsage;
      return 2;
    }
  }
  std::cerr << "kyv-cli: solving equation files is not available yet.\n";
  return 3;
}
