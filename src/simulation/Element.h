// The element record: one element's properties, transitions, callbacks and default particle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/String.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Particle.h"
#include "simulation/SimulationConfig.h"

class Simulation;
class Renderer;
class PixelBuffer;
struct PropertyDescriptor;

// The position map as element callbacks receive it: rows of XRES entries.
using PositionMapRows = uint32_t (*)[XRES];

// s: neighbouring pixels with an empty pmap entry; nt: those empty or holding another element.
// Nonzero ends the particle's processing for this frame.
using UpdateCallback = int (*)(Simulation* sim, int i, int x, int y, int s, int nt, Particle* parts, PositionMapRows pmap);
// The nine outputs arrive preset; nonzero means they do not depend on the particle and may be kept.
using GraphicsCallback = int (*)(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola,
	int& colr, int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
using CreateCallback = void (*)(Simulation* sim, int i, int x, int y, int t, int v);
using CreateAllowedCallback = bool (*)(Simulation* sim, int i, int x, int y, int t);
using ChangeTypeCallback = void (*)(Simulation* sim, int i, int x, int y, int from, int to);
using CtypeDrawCallback = bool (*)(Simulation* sim, int i, int t, int v);
using IconDrawCallback = std::unique_ptr<PixelBuffer> (*)(int toolId, int width, int height);

class Element
{
public:
	ByteString Identifier;
	String Name;
	uint32_t Colour;
	int32_t MenuVisible;
	int32_t MenuSection;
	int32_t Enabled;

	float Advection;
	float AirDrag;
	float AirLoss;
	float Loss;
	float Collision;
	float Gravity;
	float NewtonianGravity;
	float Diffusion;
	float HotAir;
	int32_t Falldown;

	int32_t Flammable;
	int32_t Explosive;
	int32_t Meltable;
	int32_t Hardness;
	uint32_t PhotonReflectWavelengths;
	int32_t Weight;
	uint8_t HeatConduct;
	String Description;
	int32_t Properties;

	float LowPressure;
	int32_t LowPressureTransition;
	float HighPressure;
	int32_t HighPressureTransition;
	float LowTemperature;
	int32_t LowTemperatureTransition;
	float HighTemperature;
	int32_t HighTemperatureTransition;

	UpdateCallback Update;
	GraphicsCallback Graphics;
	CreateCallback Create;
	CreateAllowedCallback CreateAllowed;
	ChangeTypeCallback ChangeType;
	CtypeDrawCallback CtypeDraw;
	IconDrawCallback IconDraw;

	Particle DefaultProperties;

	Element();
	Element(const Element&) = default;
	Element& operator=(const Element&) = default;
	virtual ~Element() = default;

	// The scriptable properties of the record, in the order scripts number them.
	static const std::vector<PropertyDescriptor>& GetProperties();

	// How graphics routines reach the simulation a renderer draws without this library depending on the
	// renderer: the renderer installs the lookup. Without one, the process-wide element table stands in.
	static Simulation* (*rendererSimulation)(Renderer* renderer);

	static int defaultGraphics(Renderer* renderer, Particle* particle, int x, int y, int& pixelMode, int& cola,
		int& colr, int& colg, int& colb, int& firea, int& firer, int& fireg, int& fireb);
	static bool ctypeDrawPlain(Simulation* sim, int i, int t, int v);
	static bool ctypeDrawVariantInTmp(Simulation* sim, int i, int t, int v);
	static bool ctypeDrawVariantInCtype(Simulation* sim, int i, int t, int v);

	// One definition function per element, each written with its element; the element table calls those that exist.
#define QUARZEL_ELEMENT_DEFINITION(tail, number) void Element_##tail();
	QUARZEL_ELEMENTS(QUARZEL_ELEMENT_DEFINITION)
#undef QUARZEL_ELEMENT_DEFINITION
};

// The process-wide table of PT_NUM records, built once on first use; simulations work on copies.
const std::vector<Element>& GetElementTable();
