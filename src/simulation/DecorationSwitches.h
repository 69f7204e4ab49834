// The renderer's two decoration switches, which the looks of some elements follow. The simulation does not
// depend on the renderer, so the renderer installs the lookup; while none is installed decorations count as
// hidden.
#pragma once

class Renderer;

struct DecorationSwitches
{
	bool decorationsShown = false;
	bool blackDecorationsOnly = false;
};

extern DecorationSwitches (*decorationSwitchesOf)(Renderer* renderer);

// The switches of the renderer drawing, through the installed lookup.
DecorationSwitches RendererDecorationSwitches(Renderer* renderer);
