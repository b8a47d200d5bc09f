# Sourced by the CI scripts: when ccache is installed, compiler_cache_arguments holds the
# CMake arguments that compile through it, with its cache outside the clone (ccache's own
# folder) and the paths it hashes made relative to the clone, so that a second fresh clone
# on the same machine finds the first one's objects. Without ccache the array is empty.
compiler_cache_arguments=()
if command -v ccache >/dev/null; then
  compiler_cache_arguments=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi
