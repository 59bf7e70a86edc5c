#!/bin/sh
# Applies, in the current folder, the patches a Debian source package lists in its patches/series,
# in order. Usage: apply_debian_patches.sh <patches folder>
set -eu
patches=$1
sed -e 's/#.*//' "$patches/series" | while read -r name _; do
  [ -n "$name" ] && patch -p1 -s -N -i "$patches/$name"
done
