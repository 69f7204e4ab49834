// The scriptable property tables of the Element and Particle records.
#include <cstddef>

#include "simulation/Element.h"
#include "simulation/Particle.h"
#include "simulation/PropertyDescriptor.h"

namespace
{
// Element has a virtual destructor, so offsetof is not available; the offsets are measured on a record.
template<class Member>
intptr_t OffsetInElement(const Element& probe, const Member& member)
{
	// Both addresses are cast to char pointers so that the difference counts bytes, the unit
	// FieldOf adds to a record. The member must lie inside this very probe; a copy of it would
	// give a meaningless distance.
	return reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&probe);
}

std::vector<PropertyDescriptor> BuildElementProperties()
{
	// Only distances within the probe are kept, never its values or addresses, so it may die when
	// the build ends; the offsets hold for every Element because all share one layout.
	const Element probe;
	// The member is taken by reference because its address is what gets measured, and as auto
	// because the fields differ in type. The kind is stated by hand and not checked against the
	// field, so a changed field type needs its row changed too.
	auto row = [&probe](const char* name, PropertyType type, const auto& member) {
		return PropertyDescriptor{name, type, OffsetInElement(probe, member)};
	};
	// Colour and Color are two names for one offset. Temperature reaches into the nested
	// DefaultProperties, which works because that record is stored inside the probe. State keeps a
	// row but has no field, so its offset 0 must not be read as one.
	return {
		row("Name", PropertyType::String, probe.Name),
		row("Colour", PropertyType::Colour, probe.Colour),
		row("Color", PropertyType::Colour, probe.Colour),
		row("MenuVisible", PropertyType::Integer, probe.MenuVisible),
		row("MenuSection", PropertyType::Integer, probe.MenuSection),
		row("Enabled", PropertyType::Integer, probe.Enabled),
		row("Advection", PropertyType::Float, probe.Advection),
		row("AirDrag", PropertyType::Float, probe.AirDrag),
		row("AirLoss", PropertyType::Float, probe.AirLoss),
		row("Loss", PropertyType::Float, probe.Loss),
		row("Collision", PropertyType::Float, probe.Collision),
		row("Gravity", PropertyType::Float, probe.Gravity),
		row("NewtonianGravity", PropertyType::Float, probe.NewtonianGravity),
		row("Diffusion", PropertyType::Float, probe.Diffusion),
		row("HotAir", PropertyType::Float, probe.HotAir),
		row("Falldown", PropertyType::Integer, probe.Falldown),
		row("Flammable", PropertyType::Integer, probe.Flammable),
		row("Explosive", PropertyType::Integer, probe.Explosive),
		row("Meltable", PropertyType::Integer, probe.Meltable),
		row("Hardness", PropertyType::Integer, probe.Hardness),
		row("PhotonReflectWavelengths", PropertyType::UInteger, probe.PhotonReflectWavelengths),
		row("Weight", PropertyType::Integer, probe.Weight),
		row("Temperature", PropertyType::Float, probe.DefaultProperties.temp),
		row("HeatConduct", PropertyType::UChar, probe.HeatConduct),
		row("Description", PropertyType::String, probe.Description),
		PropertyDescriptor{"State", PropertyType::Removed, 0},
		row("Properties", PropertyType::Integer, probe.Properties),
		row("LowPressure", PropertyType::Float, probe.LowPressure),
		row("LowPressureTransition", PropertyType::TransitionType, probe.LowPressureTransition),
		row("HighPressure", PropertyType::Float, probe.HighPressure),
		row("HighPressureTransition", PropertyType::TransitionType, probe.HighPressureTransition),
		row("LowTemperature", PropertyType::Float, probe.LowTemperature),
		row("LowTemperatureTransition", PropertyType::TransitionType, probe.LowTemperatureTransition),
		row("HighTemperature", PropertyType::Float, probe.HighTemperature),
		row("HighTemperatureTransition", PropertyType::TransitionType, probe.HighTemperatureTransition),
	};
}

std::vector<PropertyDescriptor> BuildParticleProperties()
{
	// Row order is the scripts' numbering, not the memory order: pavg0 and pavg1 come last here
	// although they sit at bytes 32 and 36, before flags at 40. Inserting or moving a row shifts
	// the numbers after it.
	return {
		{"type", PropertyType::ParticleType, offsetof(Particle, type)},
		{"life", PropertyType::ParticleType, offsetof(Particle, life)},
		{"ctype", PropertyType::ParticleType, offsetof(Particle, ctype)},
		{"x", PropertyType::Float, offsetof(Particle, x)},
		{"y", PropertyType::Float, offsetof(Particle, y)},
		{"vx", PropertyType::Float, offsetof(Particle, vx)},
		{"vy", PropertyType::Float, offsetof(Particle, vy)},
		{"temp", PropertyType::Float, offsetof(Particle, temp)},
		{"flags", PropertyType::UInteger, offsetof(Particle, flags)},
		{"tmp", PropertyType::Integer, offsetof(Particle, tmp)},
		{"tmp2", PropertyType::Integer, offsetof(Particle, tmp2)},
		{"dcolour", PropertyType::UInteger, offsetof(Particle, dcolour)},
		{"pavg0", PropertyType::Float, offsetof(Particle, pavg0)},
		{"pavg1", PropertyType::Float, offsetof(Particle, pavg1)},
	};
}
}

const std::vector<PropertyDescriptor>& Element::GetProperties()
{
	// Built on the first call, under the language's guard against concurrent initialisation, then
	// shared by later calls; the returned reference stays valid until static objects are destroyed
	// at exit.
	static const std::vector<PropertyDescriptor> properties = BuildElementProperties();
	return properties;
}

const std::vector<PropertyDescriptor>& Particle::GetProperties()
{
	static const std::vector<PropertyDescriptor> properties = BuildParticleProperties();
	return properties;
}
