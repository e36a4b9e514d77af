// The window icon, rendered from the program's SVG icon at build time.
#pragma once

// One size: Bok x Bok pixels, premultiplied ARGB32 (0xAARRGGBB), row by row.
struct TObrazIkonyOkna
{
    int Bok;
    const unsigned int* Piksele;
};

extern const TObrazIkonyOkna kObrazyIkonyOkna[];
extern const int kLiczbaObrazowIkonyOkna;
