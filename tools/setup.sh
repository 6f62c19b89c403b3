# setup.sh - shared by run.sh and test.sh: installs the Debian packages that
# are missing (nothing when all are there) and offers kyv_configure.
# Sourced, not run.

# qt6-base-dev brings Qt Widgets and Test and, through libqt6gui6, the
# offscreen platform the window tests run on; qt6-multimedia-dev plays the
# sound files of the desktop program; qt6-svg-dev writes the SVG pictures
# put on the clipboard; libzip-dev packs zipped documents;
# libsuitesparse-dev orders the pivots of large blocks (BTF, COLAMD);
# libclang-rt-dev holds clang's sanitizer run-times and libFuzzer, which
# clang only recommends; gfortran builds the Fortran routine of the
# external-routine tests. fonts-liberation2 holds the faces that stand in for the Windows
# fonts of documents and printouts; fonts-dejavu-core the signs of typeset
# equations they lack; poppler-utils reads back the PDF files the print
# tests write. texlive-latex-base (pdflatex and the packages of the LaTeX
# report's preamble) and texlive-fonts-recommended (its Times faces) let the
# report tests compile what the report writes. libxlsxwriter-dev and
# libexpat1-dev write and read the .XLSX files of tables.
KYV_PACKAGES=(cmake ninja-build g++ clang libclang-rt-dev libgtest-dev
  libgmock-dev libbenchmark-dev locales qt6-base-dev qt6-multimedia-dev
  qt6-svg-dev libzip-dev libsuitesparse-dev gfortran fonts-liberation2
  fonts-dejavu-core poppler-utils libxlsxwriter-dev libexpat1-dev
  texlive-latex-base texlive-fonts-recommended)
# librsvg2-bin (rsvg-convert) draws the SVG files the plot export writes, so
# the plot tests can compare them with the program's own drawing.
KYV_PACKAGES+=(librsvg2-bin)
# Plot pictures: TIFF through Qt's image plugins, GIF through giflib.
KYV_PACKAGES+=(qt6-image-formats-plugins libgif-dev)
# unrtf reads the Report's RTF as an outside check of its writer.
KYV_PACKAGES+=(unrtf)
# The Diagram window's movie buttons play through Qt Multimedia, which on
# this system decodes through GStreamer: AVI and MPEG need these plugins.
KYV_PACKAGES+=(gstreamer1.0-plugins-good gstreamer1.0-libav)
# lld links the sanitizer build of test.sh.
KYV_PACKAGES+=(lld)
# python3 runs tools/unity-alone.py, which the batched release build of
# test.sh asks which files compile alone.
KYV_PACKAGES+=(python3)

kyv_missing_packages() {
  local pkg
  for pkg in "${KYV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null |
      grep -q 'install ok installed' || echo "$pkg"
  done
}

kyv_install_missing() {
  local missing
  missing=$(kyv_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
}

# kyv_configure DIR [cmake options...]: configures DIR once; later runs
# only build incrementally.
kyv_configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KYV_ROOT" -B "$dir" -G Ninja "$@"
  fi
}
