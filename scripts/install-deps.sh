#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run, listed in one place.
# Idempotent: when everything is present it only checks, and it runs `apt-get update` at most once.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git python3 clang-19 libclang-rt-19-dev lld-19
  # libraries
  libboost-all-dev libtinyxml-dev libsqlite3-dev
  qtbase5-dev libqt5charts5-dev qtwebengine5-dev libqt5svg5-dev libqcustomplot-dev
  # the companion's own try of the X connection before Qt's
  libxcb1-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth python3-biopython util-linux
  # a window manager for the GUI programs driven under Xvfb where window activation matters, and
  # the clicks and keys that drive Readweaver as a person would in its process tests, and the
  # frame the window manager put round a window (xprop) that tells the tests a window is placed
  openbox xdotool x11-utils
  # the X server's own pixels of the screen (Xlib) that the process tests judge windows by, the
  # PNG files that tools/rwrootshot writes of them (zlib), and
  # another program's use of the X clipboard (xclip) for the copy and paste tests
  libx11-dev zlib1g-dev xclip
  # recognition tests of the sequence formats read Debian's EMBOSS test data
  emboss-test
  # certificates made by the search program's HTTPS test
  openssl
  # the tree page script of the search program, and node, which runs that script's checks
  libjs-raphael nodejs
  # opening files and folders with the desktop's chosen application
  xdg-utils
  # the real fonts drawn with, and the font files the font activation tests copy
  fonts-dejavu-core
  # the outside tools that the runners call
  bwa samtools bcftools gmap velvet maq fastqc clustalw muscle3 default-jre-headless ncbi-blast+ emboss primer3
  # the outside readers and writers of trace and assembly files that the format tests compare with,
  # and the assembler that the assembly tests and benchmark compare with
  staden-io-lib-utils emboss-test mira-assembler libxml2-utils
  # real ABI traces (310, 3100, 3730 and more) that the ABI import is compared on, and real
  # assemblers' ACE files (phrap, consed, CAP3) that the ACE import tests read, in Biopython's tests
  python-biopython-doc
  # whole-sequence comparison (dnadiff) that measures assembled contigs against the truth
  mummer
  # a real bacterial genome (with its ribosomal operon repeats) that the assembly benchmark cuts reads from
  kleborate-examples
  # the report viewer's exported PDF pages turned into pictures and text by its process tests
  poppler-utils
  # the spoken letters of the shipped sounds file, rendered at build time, and the player that
  # sounds them on screen
  espeak-ng alsa-utils
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
