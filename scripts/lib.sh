# Shared by the scripts: where things live and how Wine is run.
# Source it; it sets ROOT, BUILD, OUT and the Wine environment.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
OUT=${OUT:-$ROOT/out}
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: their download cannot succeed here.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
export WINEARCH=win64
# An English locale (Wine maps C.UTF-8 to en-US, ANSI code page 1252), so
# 0xAE draws as the registered sign.
export LC_ALL=C.UTF-8
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# Ends this prefix's Wine server and its service processes.
wine_stop() { "$WINESERVER" -k >/dev/null 2>&1 || true; "$WINESERVER" -w >/dev/null 2>&1 || true; }

# Screen size for Xvfb runs.
SCREEN=${SCREEN:-1024x768x24}

# Builds the shipped exes alone (no tests) from source tree $1 into $2/ARCH.
build_release() {
  local src=$1 out=$2 arch
  for arch in x86_64 i686; do
    cmake -S "$src" -B "$out/$arch" -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-$arch.cmake" -DSETUP_BUILD_TESTS=OFF >/dev/null
    cmake --build "$out/$arch" -j "$(nproc)" >"$out/$arch.log" 2>&1 || { cat "$out/$arch.log" >&2; return 1; }
  done
}
