# Sourced by the build scripts: compiles through ccache when it is installed, keyed on paths
# relative to the tree, so that a clone in another folder reuses what an earlier build made.
# Sets compiler_cache to the CMake arguments that do it (none without ccache).
compiler_cache=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
