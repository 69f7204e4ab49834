// SOAP: unlinking a soap particle from its bubble chain.
#include "simulation/elements/SOAP.h"

#include "simulation/Simulation.h"

namespace
{
// Clears link value from the chain neighbour named by index, when that is a soap particle.
void ForgetLink(Simulation& sim, int index, int link)
{
	if (unsigned(index) >= unsigned(MAX_PARTICLES) || sim.parts[index].type != PT_SOAP)
	{
		return;
	}
	sim.parts[index].ctype &= ~link;
}
}

void Element_SOAP::detachLinks(Simulation* sim, int i)
{
	Particle& soap = sim->parts[i];
	if (soap.ctype & LINKS_NEXT)
	{
		ForgetLink(*sim, soap.tmp, LINKS_PREVIOUS);
	}
	if (soap.ctype & LINKS_PREVIOUS)
	{
		ForgetLink(*sim, soap.tmp2, LINKS_NEXT);
	}
	soap.ctype = 0;
}
