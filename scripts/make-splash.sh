#!/bin/sh
# Draws the installer's splash picture (480 x 300, 24-bit BMP) with ImageMagick: a morning sky
# over a fairway and green, the flag in the hole, and the product's title.
set -eu
out="$1"
convert -size 480x300 xc:none \
    \( -size 480x170 gradient:'#7ec8f0-#d8f0ff' \) -geometry +0+0 -composite \
    \( -size 480x130 gradient:'#3f9d2f-#1f5e17' \) -geometry +0+170 -composite \
    -fill '#2e7d22' -draw 'ellipse 240,175 260,26 0,360' \
    -fill '#58b947' -draw 'ellipse 330,200 110,30 0,360' \
    -fill '#e9d9a6' -draw 'ellipse 120,232 55,14 0,360' \
    -fill '#0d3b08' -draw 'ellipse 352,200 8,3 0,360' \
    -stroke '#f4f4f4' -strokewidth 3 -draw 'line 352,200 352,120' -stroke none \
    -fill '#e23a2e' -draw 'polygon 353,120 392,132 353,144' \
    -fill white -draw 'circle 300,214 300,220' \
    -font DejaVu-Sans-Bold -pointsize 64 -fill '#00000080' -annotate +43+83 'PEBRIX' \
    -fill white -annotate +40+80 'PEBRIX' \
    -font DejaVu-Sans -pointsize 18 -fill '#0b2d06' -annotate +44+108 'the golf sliding-tile puzzle' \
    -font DejaVu-Sans -pointsize 12 -fill white -annotate +40+286 'Setup is getting the course ready...' \
    -type TrueColor BMP3:"$out"
