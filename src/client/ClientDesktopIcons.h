// The icons the desktop integration installs, as PNG images with alpha.
#pragma once

#include <vector>

enum class DesktopIcon
{
	// The save file type, drawn as a page.
	SaveFile,
	Application
};

// A square RGBA PNG of the icon, size pixels wide.
std::vector<char> DesktopIconPng(DesktopIcon icon, int size);
