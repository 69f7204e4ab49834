// NONE's icon: the red cross of the eraser's menu entry.
#pragma once

#include <memory>

class PixelBuffer;

class Element_NONE
{
public:
	// A new width × height image, the cross drawn on black; the tool identifier is not used.
	static std::unique_ptr<PixelBuffer> iconGenerator(int toolId, int width, int height);
};
