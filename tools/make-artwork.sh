#!/usr/bin/env bash
# Draws Quorvane's own artwork with ImageMagick: the 410 x 46 product logo, the 122 x 29
# maker logo and the 64 x 64 program icon. Run it again after changing a colour or a word.
set -euo pipefail
cd "$(dirname "$0")/../app/resources"
font=DejaVu-Sans-Bold
plain=DejaVu-Sans

# Product logo: a blue range bar with its low, average and high ticks, then the name.
convert -size 410x46 xc:none \
    -fill '#1f4fbf' -draw "roundrectangle 2,19 70,27 4,4" \
    -fill '#c0262d' -draw "rectangle 2,11 5,35" -draw "rectangle 67,11 70,35" \
    -fill '#1f4fbf' -draw "rectangle 35,8 37,38" \
    -font "$font" -pointsize 30 -fill '#1f2f5f' -annotate +84+34 'Quorvane' \
    -font "$plain" -pointsize 12 -fill '#5a6478' -annotate +258+33 'calculator for estimates' \
    -strip -define png:exclude-chunks=date,time quorvane-logo.png

# Maker logo: a red square mark and the maker's name.
convert -size 122x29 xc:none \
    -fill '#c0262d' -draw "roundrectangle 1,3 23,25 3,3" \
    -fill white -font "$font" -pointsize 15 -annotate +6+20 'T' \
    -fill '#333a48' -font "$font" -pointsize 15 -annotate +29+20 'Tollvik' \
    -strip -define png:exclude-chunks=date,time tollvik-logo.png

# Program icon: the range bar on a light square.
convert -size 64x64 xc:none \
    -fill '#f4f6fb' -stroke '#1f4fbf' -strokewidth 2 -draw "roundrectangle 2,2 61,61 10,10" \
    -stroke none -fill '#1f4fbf' -draw "roundrectangle 10,28 54,36 3,3" \
    -fill '#c0262d' -draw "rectangle 10,18 13,46" -draw "rectangle 51,18 54,46" \
    -fill '#1f4fbf' -draw "rectangle 31,14 33,50" \
    -strip -define png:exclude-chunks=date,time quorvane.png

# The desktop icon set: the scalable drawing in app/icons and PNGs at the usual hicolor sizes,
# rendered from it with rsvg-convert (Debian's librsvg2-bin).
cd ../icons
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" example.quorvane.Quorvane.svg -o "example.quorvane.Quorvane-$size.png"
done
