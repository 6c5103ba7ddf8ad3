#!/usr/bin/env bash
# Runs the README's two commands the way a new user meets them: in a minimal Debian root
# made with debootstrap from this machine's own package source, holding nothing but a clean
# clone of the committed repository. Not part of CI; needs root and the network to Debian.
#
#   scripts/fresh-check.sh [--keep]    # --keep leaves the root in place for a look inside
#
# Ends with the test command's own "N passed, N failed" line and its exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
keep=0
[ "${1:-}" = "--keep" ] && keep=1

[ "$(id -u)" -eq 0 ] || { echo "fresh-check needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
command -v debootstrap >/dev/null || {
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
}

# The package source and release this machine uses, from its deb822 or one-line lists.
sources() { cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true; }
mirror=$(sources | sed -nE 's#^URIs: *(\S*/debian)/?$#\1#p; s#^deb +(\S*/debian)/? .*#\1#p' | head -n1)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
[ -n "$mirror" ] && [ -n "$suite" ] || { echo "cannot tell this machine's package source" >&2; exit 1; }

work=$(mktemp -d /var/tmp/oculane-fresh.XXXXXX)
root=$work/root
mounted=()
cleanup() {
  # Wine and X started by the commands would keep the mounts busy.
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "$keep" -eq 1 ]; then echo "The root stays in $root"; else rm -rf "$work"; fi
}
trap cleanup EXIT

echo "== debootstrap $suite from $mirror into $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
  tail -20 "$work/debootstrap.log" >&2; exit 1; }

# The same package lists as this machine (its security and update suites too), and its
# name resolution; nothing else from the host.
mkdir -p "$root/etc/apt/sources.list.d"
for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
  [ -f "$f" ] && cp "$f" "$root$f"
done
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "== clean clone of $(git -C "$repo" rev-parse --short HEAD)"
git clone -q --no-local "$repo" "$root/root/oculane"

mount_in() { # type-or-bind source target [options]
  mkdir -p "$root$3"
  if [ "$1" = bind ]; then mount --bind "$2" "$root$3"; else mount -t "$1" "$2" "$root$3" ${4:+-o "$4"}; fi
  mounted+=("$root$3")
  # Private: nothing mounted beneath it may show up on the host's own /dev.
  mount --make-private "$root$3"
}
mount_in proc proc /proc
mount_in bind /dev /dev
mount_in devpts devpts /dev/pts newinstance,ptmxmode=0666
mount_in tmpfs tmpfs /dev/shm mode=1777
mount_in sysfs sysfs /sys ro

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/bash -c "cd /root/oculane && $1"
}

echo "== scripts/run.sh (no display: screenshots)"
in_root "scripts/run.sh" 2>&1 | tail -n 5
ls -l "$root/root/oculane/out/screenshots"

echo "== scripts/test.sh"
status=0
in_root "scripts/test.sh" >"$work/test.log" 2>&1 || status=$?
grep -E 'Failed|\*\*\*|Not Run' "$work/test.log" | head -n 20 || true
cp "$work/test.log" "$repo/build/fresh-check.log" 2>/dev/null || true
tail -n 1 "$work/test.log"
exit "$status"
