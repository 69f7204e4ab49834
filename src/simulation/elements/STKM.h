// STKM's callbacks and the stick-figure routines that STKM2, FIGH and the simulation share.
#pragma once

#include "simulation/Element.h"

struct StickFigure;

class Element_STKM
{
public:
	// One frame of the first player's figure; always 0, the loop notices a removed figure by its type.
	static int update(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
	// Every figure is drawn from its record by the renderer, so the look is the same for all and kept.
	static int graphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola, int& colr,
		int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	// Places the figure's spawn point under it unless one exists.
	static void create(Simulation* sim, int i, int x, int y, int t, int v);
	// Only while no STKM particle exists and the figure is absent.
	static bool createAllowed(Simulation* sim, int i, int x, int y, int t);
	static void changeType(Simulation* sim, int i, int x, int y, int from, int to);

	// The starting pose around particle i: legs hanging from its rounded position, controls and flags cleared.
	// emitElement and spawnIndex are kept.
	static void initLegs(Simulation& sim, StickFigure& figure, int i);
	// Offers element t as the figure's emitted element: taken when it falls, flows, blows or shines, or is LOLZ
	// or LOVE; TESC and LIGH give LIGH. Elements outside 0..511 are refused.
	static void setEmittedElement(Simulation& sim, StickFigure& figure, int t);

	// One frame of figure particle i steered by the record: health, death, legs, walking, flight, touching,
	// emitting. 1 when the figure died or was removed.
	static int stickmanRun(StickFigure& figure, Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts,
		PositionMapRows pmap);
	// What the particle at pixel (cx, cy) does to figure particle i: sparks, heat, deadly elements, portals,
	// black holes and voids.
	static void interactWithCell(Simulation* sim, StickFigure& figure, int i, int cx, int cy);
};
