#!/usr/bin/env bash
# Installs what is missing, then builds the Debian package of Tessaly into build-package/
# (or $TESSALY_PACKAGE_DIR): a release build with Debian's hardening flags, packed by CPack.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALY_PACKAGE_DIR:-$root/build-package}"
"$root/scripts/setup.sh"
# Every hardening feature Debian offers (bind now included).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_BENCH=OFF \
  "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@" >/dev/null
cmake --build "$build" -j "${TESSALY_JOBS:-$(nproc)}" --target tessaly tessaly-batch tessaly_shared_data
(cd "$build" && cpack -G DEB)
ls "$build"/tessaly_*.deb
