// HeadlessEngine: the engine started afresh on a canvas of its own with the headless front end, which is all that
// tests, benchmarks and tools need to show windows without a display. It leaves the engine running when it
// ends: whoever made windows on it ends them in their own order.
#pragma once

#include "graphics/Canvas.h"
#include "gui/toolkit/HeadlessFrontEnd.h"

#include <memory>

namespace ui
{
struct HeadlessEngine
{
	HeadlessEngine();

	std::unique_ptr<Canvas> canvas = std::make_unique<Canvas>();
	HeadlessFrontEnd frontEnd;
};
}
