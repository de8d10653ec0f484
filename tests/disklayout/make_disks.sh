#!/usr/bin/env bash
# Makes the disk images the layout tests read, with Debian's own tools, in
# the directory given: an MBR disk (FAT16 at sector 2048, ext4 at 34816,
# NTFS at 83968, each holding known.bin, FAT and ext4 also dir/inner.txt),
# its GPT twin, a FAT partition image (the file system at sector 0) and a
# GPT disk of 4096-byte sectors (ext4 at its sector 256, FAT at 4352).
# Prints nothing on success.
set -euo pipefail
dir=$1
cd "$dir"
export PATH=$PATH:/usr/sbin:/sbin
# A file of many clusters and a small one in a directory.
seq 1 4000 >known.bin # 18,893 bytes
printf 'inner file\n' >inner.txt

make_fat() { # image sectors hidden [sector size]
  truncate -s $(($2 * 512)) "$1"
  mkfs.fat -F 16 -h "$3" ${4:+-S $4 -s 1} -n FATVOL "$1" >/dev/null
  mcopy -i "$1" known.bin ::known.bin
  mmd -i "$1" ::dir
  mcopy -i "$1" inner.txt ::dir/inner.txt
}
make_ext() { # image sectors [block size]
  truncate -s $(($2 * 512)) "$1"
  mkfs.ext4 -q -F -L extvol ${3:+-b $3} "$1"
  debugfs -w -f - "$1" >/dev/null 2>&1 <<'CMDS'
write known.bin known.bin
mkdir dir
write inner.txt dir/inner.txt
CMDS
}
make_ntfs() { # image sectors hidden
  truncate -s $(($2 * 512)) "$1"
  mkntfs -q -F -Q -L ntfsvol -p "$3" -H 255 -S 63 "$1" >/dev/null 2>&1
  ntfscp -q "$1" known.bin known.bin >/dev/null 2>&1
}
put() { # disk part start
  dd if="$2" of="$1" bs=512 seek="$3" conv=notrunc,sparse status=none
}

make_fat fat16.part 32768 2048
make_ext ext4.part 47104
make_ntfs ntfs.part 32768 83968

truncate -s $((118784 * 512)) mbr.img
sfdisk -q mbr.img >/dev/null <<'TABLE'
label: dos
start=2048, size=32768, type=6
start=34816, size=47104, type=83
start=83968, size=32768, type=7
TABLE
truncate -s $((118784 * 512)) gpt.img
sgdisk -n 1:2048:34815 -t 1:0700 -n 2:34816:81919 -t 2:8300 -n 3:83968:116735 -t 3:0700 \
  gpt.img >/dev/null 2>&1
for disk in mbr.img gpt.img; do
  put $disk fat16.part 2048
  put $disk ext4.part 34816
  put $disk ntfs.part 83968
done

make_fat fat.img 32768 0

# 4096-byte sectors: fdisk is told the size; the file systems are made with it.
truncate -s $((16384 * 4096)) gpt4k.img
printf 'g\nn\n1\n256\n4351\nn\n2\n4352\n12543\nt\n2\n11\nw\n' | fdisk -b 4096 gpt4k.img >/dev/null 2>&1
make_ext ext4k.part $((4096 * 8)) 4096
make_fat fat4k.part $((8192 * 8)) 4352 4096
put gpt4k.img ext4k.part $((256 * 8))
put gpt4k.img fat4k.part $((4352 * 8))
rm -f fat16.part ext4.part ntfs.part ext4k.part fat4k.part
