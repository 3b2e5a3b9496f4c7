#pragma once

// Dialog units to pixels, as the Windows dialog manager computes them: the
// base units come from the dialog font, one horizontal unit is a quarter of
// the average character width and one vertical unit an eighth of the font
// height. Qt-free, so it can be checked without a display.
namespace tk {

struct DialogBaseUnits {
    int cx = 0;  // average character width in pixels
    int cy = 0;  // font height in pixels
};

// a * b / c rounded to the nearest integer, halves away from zero, computed
// without intermediate overflow. Precondition: c != 0.
int mulDiv(int a, int b, int c);

// Base units of a font whose "A".."Z""a".."z" run is alphabetWidth pixels
// wide and whose height (ascent plus descent) is fontHeight pixels.
// Precondition: both are >= 0.
DialogBaseUnits baseUnitsFromFont(int alphabetWidth, int fontHeight);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A control rectangle given in dialog units, in pixels; each of the four
// numbers is converted on its own, as dialog creation does.
PixelRect mapDialogRect(int x, int y, int cx, int cy, DialogBaseUnits units);

}  // namespace tk
