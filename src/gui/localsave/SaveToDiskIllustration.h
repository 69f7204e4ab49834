// The save-to-disk illustration behind the local save dialog: a framed picture of a simulation with a green
// arrow pointing down from it into a grey disc, on a transparent background.
#pragma once

// 200 × 200 pixels: one width byte, one height byte, then red, green, blue and alpha per pixel in rows.
const unsigned char *SaveToDiskIllustration();
