# Shared by the build, sanitizer and fuzz scripts: source it from the repository root.

# configure DIR [CMAKE ARGS...]: configures a build folder, through ccache when it is installed.
configure() {
  local dir=$1
  shift
  local launcher=()
  command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" "${launcher[@]}" "$@" > /dev/null
}

# Sanitizer settings: any report stops the program; only platform-library leaks are suppressed.
sanitizer_env() {
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
