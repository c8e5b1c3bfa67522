#!/usr/bin/env bash
# Remakes docs/scripts-saver.png and docs/scripts-list.png on the headless
# host: the saver drawing a text in each script, one run a text, and the
# set-up dialog's list holding them all (ImageMagick puts the pictures
# together).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/strolla2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export STROLLA2_HOST=headless
texts=(
  "Привет, мир"
  "Zażółć gęślą jaźń"
  "Καλημέρα κόσμε"
  "你好世界 こんにちは 안녕하세요"
  "Emoji 🙂🎉 end"
  "مرحبا بالعالم"
  "שלום עולם"
  "नमस्ते दुनिया"
  $'Combining: e\u0301 a\u0308 n\u0303'
  $'Family: \U0001F468\u200D\U0001F469\u200D\U0001F467 flags: \U0001F1F5\U0001F1F1\U0001F1EF\U0001F1F5'
  "Hello שלום 123 world"
  "Café crème – “quotes” €"
)
# Arial at 36 pixels, upright, yellow; the text fixed; crossing the screen at mid-height.
attr="-36 0 0 0 400 0 0 0 0 3 2 1 34 255 255 0"

shots=()
for i in "${!texts[@]}"; do
  dir="$work/saver-$i"
  mkdir -p "$dir"
  printf '[ScreenSaver.strolla2]\nFont=Arial\nAttr=%s\nMovement=302\nString=2010\nMaxStrings=1\nString0=%s\n' \
    "$attr" "${texts[$i]}" >"$dir/control.ini"
  # Two moments: the text may be entering at the right edge at one of them.
  printf 'wait 1500\nshot %s/a.png\nwait 6000\nshot %s/b.png\nkey Escape\n' "$dir" "$dir" >"$dir/script"
  STROLLA2_SCREEN=1600x120 STROLLA2_WINDIR="$dir" STROLLA2_SCRIPT="$dir/script" "$bin" /s
  best=""
  bestWidth=0
  for shot in "$dir/a.png" "$dir/b.png"; do
    convert "$shot" -trim +repage "$shot.trim.png"
    width=$(identify -format '%w' "$shot.trim.png")
    if ((width > bestWidth)); then
      best="$shot.trim.png"
      bestWidth=$width
    fi
  done
  convert "$best" -bordercolor black -border 12 "$work/saver-$i.png"
  shots+=("$work/saver-$i.png")
done
montage "${shots[@]}" -tile 2x -geometry +4+4 -background '#404040' docs/scripts-saver.png

# The list: every text in control.ini, the dialog opened on it, and the
# list looked at three rows at a time (the list box's place on the screen).
{
  printf '[ScreenSaver.strolla2]\nMaxStrings=%d\n' "${#texts[@]}"
  for i in "${!texts[@]}"; do printf 'String%d=%s\n' "$i" "${texts[$i]}"; done
} >"$work/control.ini"
{
  echo "focus-id 2006"
  echo "key Home"
  echo "shot $work/list-1.png"
  for _ in 1 2 3 4 5; do echo "key Down"; done
  echo "shot $work/list-2.png"
  for _ in 1 2 3; do echo "key Down"; done
  echo "shot $work/list-3.png"
  echo "key End"
  echo "shot $work/list-4.png"
  echo "key Escape"
} >"$work/setup"
STROLLA2_SCREEN=640x480 STROLLA2_WINDIR="$work" STROLLA2_SCRIPT="$work/setup" "$bin" /c || [[ $? -eq 1 ]]
crops=()
for n in 1 2 3 4; do
  convert "$work/list-$n.png" -crop 196x48+42+82 +repage -scale 200% "$work/list-$n.crop.png"
  crops+=("$work/list-$n.crop.png")
done
montage "${crops[@]}" -tile 2x -geometry +4+4 -background '#404040' docs/scripts-list.png
