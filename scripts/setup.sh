#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev tmux
  libcli11-dev nlohmann-json3-dev libsqlite3-dev
  # The README's replay of a challenge's lost round, run by a test.
  jq
  # The distribution tests: shards spread by GNU parallel and by a one-node
  # Slurm cluster that the test starts (a few MB, a few seconds to install).
  parallel munge slurmctld slurmd slurm-client
  # The install tests: the man pages rendered, the completion run, the
  # Debian package made by CPack (dpkg-shlibdeps, file) and read.
  man-db groff-base bash-completion dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), then run this again." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
