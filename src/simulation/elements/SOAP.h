// SOAP's routines that other elements call before they carry a soap particle away.
#pragma once

class Simulation;

class Element_SOAP
{
public:
	// The "ctype" value that says "tmp" names the next particle of the chain.
	static constexpr int LINKS_NEXT = 2;
	// The "ctype" value that says "tmp2" names the previous particle of the chain.
	static constexpr int LINKS_PREVIOUS = 4;

	// Unlinks soap particle i from its bubble chain: its neighbours in the chain forget it and its own
	// link values are cleared ("tmp" and "tmp2" keep their indices).
	static void detachLinks(Simulation* sim, int i);
};
