#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v ninja >/dev/null 2>&1 || need+=(ninja-build)
command -v g++ >/dev/null 2>&1 || need+=(g++)
# The clang configuration is built with warnings as errors in CI.
command -v clang++ >/dev/null 2>&1 || need+=(clang)
# libFuzzer, for the fuzz targets (tests/fuzz): it comes with clang's runtime libraries.
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null || need+=(libclang-rt-dev)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# Locale sources: a test builds a decimal-comma locale from them.
[ -f /usr/share/i18n/locales/de_DE ] || need+=(locales)
# rsvg-convert turns the main job's pictures into PNG.
command -v rsvg-convert >/dev/null 2>&1 || need+=(librsvg2-bin)
# ezdxf, the open DXF library the interoperability tests read and write drawings with; the tests
# run Debian's own interpreter, which is where the package lands.
/usr/bin/python3 -c "import ezdxf" >/dev/null 2>&1 || need+=(python3-ezdxf)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
