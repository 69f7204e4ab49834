// The stick-figure routines of STKM that the other figure kinds and the simulation share.
#pragma once

class Simulation;
struct StickFigure;

class Element_STKM
{
public:
	// The starting pose around particle i: legs hanging from its rounded position, controls and flags cleared.
	// emitElement and spawnIndex are kept.
	static void initLegs(Simulation& sim, StickFigure& figure, int i);
};
