// A field with every transport and mechanism element at work: loaded pipes and powered pipes, a holding
// storage, a portal pair fed by falling sand with a floor under its exit, a linked soap film, a piston line
// and a snake.
#pragma once

#include "simulation/Simulation.h"
#include "simulation/elements/SOAP.h"

namespace transport
{
constexpr int FILM_LENGTH = 5;
constexpr int LINKED_FILM = Element_SOAP::FILM | Element_SOAP::LINKS_NEXT | Element_SOAP::LINKS_PREVIOUS;

inline int Add(Simulation& sim, int t, int x, int y)
{
	return sim.CreatePart(-1, x, y, t);
}

// A chain of film particles two pixels apart from (x, y) rightwards, linked in order.
inline void AddSoapFilm(Simulation& sim, int x, int y)
{
	int chain[FILM_LENGTH];
	for (int k = 0; k < FILM_LENGTH; k++)
	{
		chain[k] = Add(sim, PT_SOAP, x + 2 * k, y);
	}
	for (int k = 0; k < FILM_LENGTH; k++)
	{
		Particle& soap = sim.parts[chain[k]];
		soap.ctype = LINKED_FILM;
		soap.life = 3;
		soap.tmp = k + 1 < FILM_LENGTH ? chain[k + 1] : 0;
		soap.tmp2 = k ? chain[k - 1] : 0;
	}
	sim.parts[chain[0]].ctype &= ~Element_SOAP::LINKS_PREVIOUS;
	sim.parts[chain[FILM_LENGTH - 1]].ctype &= ~Element_SOAP::LINKS_NEXT;
}

inline void Build(Simulation& sim)
{
	for (int x = 100; x <= 120; x++)
	{
		int pipe = Add(sim, x < 110 ? PT_PIPE : PT_PPIP, x, 100);
		if (x % 2)
		{
			Particle& loaded = sim.parts[pipe];
			loaded.ctype = PT_WATR;
			loaded.tmp2 = 5;
			loaded.pavg0 = 2.0f;
			loaded.pavg1 = 3.0f;
		}
	}
	Particle& storage = sim.parts[Add(sim, PT_STOR, 200, 100)];
	storage.tmp = PT_WATR;
	storage.tmp2 = 7;
	storage.pavg0 = 1.0f;
	storage.pavg1 = 2.0f;
	Add(sim, PT_PRTI, 300, 100);
	Add(sim, PT_PRTO, 350, 100);
	for (int y = 80; y < 98; y++)
	{
		Add(sim, PT_SAND, 300, y);
	}
	// A floor under the exit, so that what comes out stays to be seen.
	for (int x = 330; x <= 370; x++)
	{
		Add(sim, PT_DMND, x, 110);
	}
	AddSoapFilm(sim, 400, 100);
	for (int x = 450; x < 453; x++)
	{
		Add(sim, PT_PSTN, x, 200);
	}
	int spark = Add(sim, PT_PSCN, 449, 200);
	sim.ChangePartType(spark, 449, 200, PT_SPRK);
	sim.parts[spark].ctype = PT_PSCN;
	sim.parts[spark].life = 4;
	Add(sim, PT_TRON, 300, 300);
}
}
