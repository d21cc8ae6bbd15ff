# Shared by the scripts: where things live and how Wine is run.
# Source it; it sets ROOT, BUILD, OUT and the Wine environment.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
OUT=${OUT:-$ROOT/out}
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
# The Debian roots of scripts/wine-root: the one in which the 32-bit
# programs run, and the one with the other Debian release's Wine.
I686_ROOT=${I686_ROOT:-$BUILD/i686-root}
OTHER_ROOT=${OTHER_ROOT:-$BUILD/other-root}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: their download cannot succeed here.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
export WINEARCH=win64
# The command prefix that starts Wine with Linux's address space
# randomisation off, for it and everything it starts. Debian's Wine has no
# preloader to hold the addresses Windows needs before Linux places anything
# in a new process, and its loader is linked at 0x7d000000, just below the
# page Wine must map at 0x7ffe0000 for every process. With randomisation
# that page is now and then taken (the loader's heap starts at a random
# offset after it), and the process fails to start ("failed to map the
# shared user data: c0000018"; about once in one or two hundred complete
# installations).
NO_ASLR=(setarch "$(uname -m)" --addr-no-randomize)
# An English locale (Wine maps C.UTF-8 to en-US, ANSI code page 1252), so
# 0xAE draws as the registered sign. WINE_LOCALE names another for a run that
# needs one (tests/bundle/run-cp932, in a prefix of its own).
export LC_ALL=${WINE_LOCALE:-C.UTF-8}
# Wine's 64-bit loader, or empty while Wine is not installed: a failing
# look-up must not end a script under `set -e` before it could install Wine.
find_wine() {
  WINE=/usr/lib/wine/wine64
  [ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine || true)
  WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
}
find_wine

# The release ("8.0", "10.0") of the Wine installed on this machine, or in
# the Debian root $1, from its package database: running Wine in a root
# would need the root's /proc, which only a run of scripts/wine-root mounts,
# and chroot lives in /usr/sbin, which a user's PATH may lack.
wine_release() {
  dpkg-query ${1:+--admindir="$1/var/lib/dpkg"} -W -f='${Version}\n' wine64 2>/dev/null |
    sed -nE 's/^([0-9]+\.[0-9]+).*/\1/p'
}

# Runs scripts/bootstrap, then looks for Wine again: the caller sourced this
# file before bootstrap may have installed it.
bootstrap() { "$ROOT/scripts/bootstrap" && find_wine; }

# Ends this prefix's Wine server and its service processes.
wine_stop() { "$WINESERVER" -k >/dev/null 2>&1 || true; "$WINESERVER" -w >/dev/null 2>&1 || true; }

# The prefix's DPI, LogPixels under HKCU\Control Panel\Desktop, which Wine
# reads when a process starts. wine_dpi prints it (nothing when unset);
# set_wine_dpi N writes it, and with an empty N deletes it.
wine_dpi_key='HKCU\Control Panel\Desktop'
wine_dpi() {
  "$WINE" reg query "$wine_dpi_key" /v LogPixels 2>/dev/null | tr -d '\r' |
    awk '$1 == "LogPixels" { print $3 }' || true
}
set_wine_dpi() {
  if [ -n "$1" ]; then
    "$WINE" reg add "$wine_dpi_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || true
  else
    "$WINE" reg delete "$wine_dpi_key" /v LogPixels /f >/dev/null 2>&1 || true
  fi
}

# The Unix locale whose display language is the language tag $1 ("de",
# "de-AT", "zh-TW"), for Wine, which takes a session's display language
# from LC_ALL: the tag's region, else the region its language is mostly
# written in. Fails for what is not a tag.
locale_of_tag() {
  [[ $1 =~ ^([A-Za-z]{2,3})(-[A-Za-z]{4})?(-([A-Za-z]{2}))?$ ]] || return 1
  local lang=${BASH_REMATCH[1],,} region=${BASH_REMATCH[4]^^}
  if [ -z "$region" ]; then
    case $lang in
      en) region=US ;; ja) region=JP ;; zh) region=CN ;; ko) region=KR ;;
      ar) region=SA ;; he) region=IL ;; fa) region=IR ;; el) region=GR ;;
      cs) region=CZ ;; sv) region=SE ;; da) region=DK ;; nb|nn) region=NO ;;
      uk) region=UA ;; sl) region=SI ;; et) region=EE ;; ur) region=PK ;;
      vi) region=VN ;; ca) region=ES ;; sr) region=RS ;; hi) region=IN ;;
      *) region=${lang^^} ;;
    esac
  fi
  echo "${lang}_$region.UTF-8"
}

# Makes the rest of the calling script's Wine speak the language tag $1:
# its locale (locale_of_tag) in a Wine prefix of its own, made under that
# locale, since Wine started under another ANSI code page writes that code
# page's font links over the prefix's (docs/developing.md, "What Wine does
# not do").
use_language() {
  local locale
  locale=$(locale_of_tag "$1") || { echo "'$1' is not a language tag (de, de-AT, zh-TW)" >&2; return 2; }
  # Wine needs no generated locale, but every shell and tool of the run
  # would warn about a missing one: generate it under build/locale from the
  # sources of `locales`, as tests/bundle/run-cp932 does.
  export LOCPATH=$BUILD/locale
  if [ ! -e "$LOCPATH/$locale/LC_CTYPE" ]; then
    mkdir -p "$LOCPATH"
    localedef -i "${locale%.UTF-8}" -f UTF-8 "$LOCPATH/$locale" >/dev/null 2>&1 || true
  fi
  { export LC_ALL=$locale; } 2>/dev/null
  export WINE_LOCALE=$locale WINEPREFIX=$BUILD/wineprefix-$locale
  make_wine_prefix
}

# The Windows faces the setup draws with, made once under $BUILD/faces by
# scripts/make-faces from Debian's fonts (again when that script changes).
# The 32-bit root, which has no fontTools, finds them made by the machine
# (the checkout is mounted in it) and copies them into its own prefix.
make_faces() {
  local faces=$BUILD/faces want
  want=$(sha256sum "$ROOT/scripts/make-faces" | cut -c1-16)
  [ "$(cat "$faces/.made" 2>/dev/null)" != "$want" ] || return 0
  rm -rf "$faces"
  "$ROOT/scripts/make-faces" "$faces" >/dev/null 2>&1 ||
    { echo "making the faces under $faces failed" >&2; return 1; }
  echo "$want" >"$faces/.made"
}

# Makes the Wine prefix $WINEPREFIX once with what the tests and previews
# need; a prefix made by an older recipe (another number in its marker) is
# made again, so an existing checkout picks it up. The 32-bit root makes its
# own prefix with this too, from the faces the machine made (make_faces).
make_wine_prefix() {
  make_faces || return 1
  local prefix_version marker=$WINEPREFIX/.setup-prefix-ready
  prefix_version="6 $(cat "$BUILD/faces/.made")"
  [ "$(cat "$marker" 2>/dev/null)" != "$prefix_version" ] || return 0
  echo "making the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1 || true
  # With Managed=N Wine draws caption bars itself under Xvfb, where no
  # window manager runs.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # Wine has no Arial, Times New Roman or Tahoma of Windows' own. The faces
  # of that name under $BUILD/faces are Liberation Sans and Serif (which
  # share their metrics) and Wine's Tahoma, each with the Arabic and Hebrew
  # that Windows' faces carry (see scripts/make-faces).
  # Nor have they Chinese, Japanese or Korean; Windows links its faces to
  # fonts that have them (font linking). Here WenQuanYi Micro Hei
  # (fonts-wqy-microhei) is linked to the faces the pages, the banner,
  # captions and message boxes use, so that a setup.ini in those scripts
  # shows its glyphs, not boxes; DejaVu Sans comes second for the rest. A
  # linked font is asked only for characters the face lacks: text the face
  # has draws as before.
  # Wine 8 looks a face's links up by the full name of the face it chose
  # (as Windows' own list has "Segoe UI Bold" beside "Segoe UI"): a bold
  # Tahoma is "Tahoma Bold" (the caption font of SPI_GETNONCLIENTMETRICS,
  # Tahoma 8 bold), a bold italic Times New Roman (the banner) is "Times New
  # Roman Bold Italic". So every style of each face gets its own value; the
  # Liberation faces keep theirs for the faces Wine maps to them (Microsoft
  # Sans Serif, Segoe UI).
  local faces=(Tahoma 'Tahoma Bold') face style
  for face in Arial 'Times New Roman' 'Liberation Sans' 'Liberation Serif'; do
    for style in '' ' Bold' ' Italic' ' Bold Italic'; do faces+=("$face$style"); done
  done
  for face in "${faces[@]}"; do
    "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei\0DejaVuSans.ttf,DejaVu Sans' \
      /f >/dev/null 2>&1
  done
  wine_stop
  # Caption buttons are drawn with Marlett and message boxes use Tahoma, as
  # on Windows. fonts-wine ships Wine's own faces in /usr/share/wine/fonts,
  # which Wine 8 does not scan; without them the close button is the letter
  # "r" and a message box can cut its text's last character.
  cp /usr/share/wine/fonts/marlett.ttf "$BUILD"/faces/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  echo "$prefix_version" >"$marker"
}

# The most bytes setup.exe may have on either target, unsigned (a signature
# adds its certificates): tests/release/run holds the release to it.
SETUP_EXE_LIMIT=81920

# Screen size for Xvfb runs.
SCREEN=${SCREEN:-1024x768x24}

# Installs those of the Debian packages named after $1 that are missing,
# without their recommendations, as root or through sudo; $1 names the
# caller in the message.
install_packages() {
  local who=$1 p missing=(); shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "$who: installing ${missing[*]}"
  local sudo_cmd=""; [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures build folder $2 from source tree $1 for target $3: x86_64 and
# i686 with the MinGW-w64 toolchain files as shipped (MinSizeRel), host for
# the host tests (Debug, sanitizers). Further arguments go to cmake.
configure_tree() {
  local src=$1 bin=$2 target=$3; shift 3
  case $target in
    x86_64|i686) cmake -S "$src" -B "$bin" -DCMAKE_BUILD_TYPE=MinSizeRel \
                   -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-$target.cmake" "$@" >/dev/null ;;
    host)        cmake -S "$src" -B "$bin" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null ;;
    *) echo "configure_tree: unknown target $target" >&2; return 2 ;;
  esac
}

# Builds folder $1 (further arguments go to cmake --build), its output in
# $1.log, shown only when the build fails.
build_tree() {
  local bin=$1; shift
  cmake --build "$bin" -j "$(nproc)" "$@" >"$bin.log" 2>&1 || { cat "$bin.log" >&2; return 1; }
}

# Builds the shipped exes alone (no tests) from source tree $1 into $2/ARCH.
build_release() {
  local src=$1 out=$2 arch
  for arch in x86_64 i686; do
    configure_tree "$src" "$out/$arch" "$arch" -DSETUP_BUILD_TESTS=OFF && build_tree "$out/$arch" || return 1
  done
}

# Fills folder $1 with links to the commands that a new Debian machine has
# once the packages named after it are installed without their
# recommendations: those packages, what they depend on, and the Essential and
# required packages every Debian has. A PATH of that folder alone hides every
# other tool on this machine, as a new machine would.
tools_of_packages() {
  local dir=$1 d; shift
  rm -rf "$dir"; mkdir -p "$dir"
  {
    dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }'
    [ $# -eq 0 ] || apt-cache depends --recurse --installed --no-recommends --no-suggests \
      --no-conflicts --no-breaks --no-replaces --no-enhances "$@" | grep -v '^[ <]'
  } | sort -u | xargs dpkg-query -L 2>/dev/null |
    sed -E 's#^/(bin|sbin|lib)/#/usr/\1/#' >"$dir/.files"
  # A command's link (for instance one that update-alternatives made) counts
  # when the file it finally names belongs to one of those packages.
  local names=()
  for d in /usr/bin /usr/sbin /bin /sbin; do
    [ -L "$d" ] || [ ! -d "$d" ] || names+=("$d"/*)
  done
  realpath -m -- "${names[@]}" | sed -E 's#^/(bin|sbin|lib)/#/usr/\1/#' |
    paste <(printf '%s\n' "${names[@]}") - |
    awk -F'\t' 'NR == FNR { owned[$0] = 1; next } ($2 in owned) { print $1 }' "$dir/.files" - |
    while read -r f; do [ -e "$dir/${f##*/}" ] || ln -s "$f" "$dir/${f##*/}"; done
  rm -f "$dir/.files"
}
