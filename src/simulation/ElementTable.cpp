// The process-wide element table and the registration list of the element definition functions.
#include <initializer_list>

#include "simulation/Element.h"

namespace
{
struct ElementRegistration
{
	int number;
	void (Element::*define)();
};

// One line per element whose definition function exists, in ascending element number.
// Slots not listed keep the default record of an unused slot.
constexpr std::initializer_list<ElementRegistration> registrations = {
	{PT_DUST, &Element::Element_DUST},
	{PT_WATR, &Element::Element_WATR},
	{PT_FIRE, &Element::Element_FIRE},
	{PT_STNE, &Element::Element_STNE},
	{PT_SNOW, &Element::Element_SNOW},
	{PT_WOOD, &Element::Element_WOOD},
	{PT_ACID, &Element::Element_ACID},
	{PT_VOID, &Element::Element_VOID},
	{PT_WTRV, &Element::Element_WTRV},
	{PT_SALT, &Element::Element_SALT},
	{PT_SLTW, &Element::Element_SLTW},
	{PT_DMND, &Element::Element_DMND},
	{PT_WAX, &Element::Element_WAX},
	{PT_WHOL, &Element::Element_WHOL},
	{PT_RBDM, &Element::Element_RBDM},
	{PT_SAND, &Element::Element_SAND},
	{PT_SMKE, &Element::Element_SMKE},
	{PT_COAL, &Element::Element_COAL},
	{PT_YEST, &Element::Element_YEST},
	{PT_DYST, &Element::Element_DYST},
	{PT_THRM, &Element::Element_THRM},
	{PT_AMTR, &Element::Element_AMTR},
	{PT_SPNG, &Element::Element_SPNG},
	{PT_RIME, &Element::Element_RIME},
	{PT_WARP, &Element::Element_WARP},
	{PT_PSTE, &Element::Element_PSTE},
	{PT_PSTS, &Element::Element_PSTS},
	{PT_ANAR, &Element::Element_ANAR},
	{PT_VINE, &Element::Element_VINE},
	{PT_116, &Element::Element_116},
	{PT_ACEL, &Element::Element_ACEL},
	{PT_TTAN, &Element::Element_TTAN},
	{PT_146, &Element::Element_146},
	{PT_RPEL, &Element::Element_RPEL},
	{PT_VIRS, &Element::Element_VIRS},
	{PT_VRSS, &Element::Element_VRSS},
	{PT_VRSG, &Element::Element_VRSG},
	{PT_CRMC, &Element::Element_CRMC},
	{PT_SAWD, &Element::Element_SAWD},
	{PT_RFRG, &Element::Element_RFRG},
	{PT_RFGL, &Element::Element_RFGL},
};

constexpr bool InAscendingOrder(std::initializer_list<ElementRegistration> list)
{
	int previous = -1;
	for (const ElementRegistration& registration : list)
	{
		if (registration.number <= previous || registration.number >= DEFINED_ELEMENT_COUNT)
		{
			return false;
		}
		previous = registration.number;
	}
	return true;
}
static_assert(InAscendingOrder(registrations), "element registrations must be unique, defined and ascending");

std::vector<Element> BuildElementTable()
{
	std::vector<Element> table(PT_NUM);
	for (const ElementRegistration& registration : registrations)
	{
		(table[registration.number].*registration.define)();
	}
	return table;
}
}

const std::vector<Element>& GetElementTable()
{
	static const std::vector<Element> table = BuildElementTable();
	return table;
}
