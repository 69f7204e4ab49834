// The upload illustration behind the server save dialog: a light grey cloud with a green arrow rising into it
// from a small framed picture of a simulation, on a transparent background.
#pragma once

// 200 × 200 pixels: one width byte, one height byte, then red, green, blue and alpha per pixel in rows.
const unsigned char *UploadIllustration();
