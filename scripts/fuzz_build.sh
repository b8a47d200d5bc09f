# Sourced by the CI scripts: `build_fuzzers` configures build-fuzz/ with clang and builds the
# libFuzzer targets (through ccache when it is installed).
source scripts/compiler_cache.sh
build_fuzzers() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELPRUN_FUZZ=ON \
    ${compiler_cache_arguments[@]+"${compiler_cache_arguments[@]}"}
  cmake --build build-fuzz -j "$(nproc)" --target fuzzers
}
