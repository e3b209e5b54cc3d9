# Shared by the install tests: what an install holds, and failing with a
# message.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files an install holds, relative to its prefix, sorted: the programs,
# the README and licence, the man pages, the completion, and every warrior
# of the source folder SRC.
expected_files() {
  local src=$1
  {
    printf '%s\n' bin/skarmix bin/skarmix-hill \
      share/doc/skarmix/README.md share/doc/skarmix/copyright \
      share/man/man1/skarmix.1.gz share/man/man1/skarmix-hill.1.gz \
      share/bash-completion/completions/skarmix share/bash-completion/completions/skarmix-hill
    (cd "$src" && find warriors -name '*.red') | sed 's|^|share/skarmix/|'
  } | LC_ALL=C sort
}

# The files under DIR, relative to it, sorted.
files_under() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}
