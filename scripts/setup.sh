# What ./run, ./test and CI share: the packages they need, and how a preset is built.
# shellcheck shell=bash disable=SC2034

bake_packages=(ca-certificates cmake ninja-build nodejs npm librsvg2-bin imagemagick pngquant sox)
# The box that tells of a damaged install writes with the X server's own fonts.
desktop_packages=(g++ pkgconf libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsndfile1-dev libwebkit2gtk-4.1-dev xdg-utils xfonts-base)
test_packages=(libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils xtrace procps)
# The bundle's sounds are MP3, made by LAME.
web_packages=(emscripten lame)
# WebKitGTK decodes MP3 through GStreamer's parser and decoder from its good plugins.
web_test_packages=(chromium webkit2gtk-driver python3-gi gir1.2-webkit2-4.1 gstreamer1.0-plugins-good
  firefox-esr xvfb pulseaudio openssl)
lint_packages=(git clang-format clang-tidy shellcheck flake8)

is_installed() {
  case $1 in
    # Node.js often comes from elsewhere, and then Debian's npm would clash with it.
    nodejs) command -v node >/dev/null ;;
    npm) command -v npm >/dev/null ;;
    *) [[ $(dpkg-query -W -f '${db:Status-Status}' "$1" 2>/dev/null) == installed ]] ;;
  esac
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

need() {
  if ! command -v apt-get >/dev/null; then
    echo "This is not Debian. Brivano needs what Debian 12 calls: $*" >&2
    return
  fi
  local package missing=()
  for package in "$@"; do
    is_installed "$package" || missing+=("$package")
  done
  # The first bake downloads packages too, and so needs fresh lists as well.
  if ((${#missing[@]})) || [[ ! -d .cache/baked ]]; then
    as_root apt-get update
  fi
  if ((${#missing[@]})); then
    as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get install --yes --no-install-recommends "${missing[@]}"
  fi
}

# build <preset> <its folder> [the wrapper that configures it]
build() {
  [[ -f $2/build.ninja ]] || "${@:3}" cmake --preset "$1"
  cmake --build --preset "$1"
}

build_desktop() {
  build release build
}

build_web() {
  export NODE_PATH=/usr/share/nodejs # where Debian's emscripten finds its modules
  build web build/wasm emcmake
}
