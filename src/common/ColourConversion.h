// Conversion between HSV and RGB colours on the 0..255 scale, hue in whole degrees.
#pragma once

// Callers set red, green and blue beforehand: for a hue of 360 or more only the grey part m is added
// to what they hold.
void HsvToRgb(int hue, int saturation, int value, int &red, int &green, int &blue);

void RgbToHsv(int red, int green, int blue, int &hue, int &saturation, int &value);
