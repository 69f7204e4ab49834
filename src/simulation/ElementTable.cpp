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
	{PT_VOID, &Element::Element_VOID},
	{PT_WTRV, &Element::Element_WTRV},
	{PT_SALT, &Element::Element_SALT},
	{PT_SLTW, &Element::Element_SLTW},
	{PT_DMND, &Element::Element_DMND},
	{PT_URAN, &Element::Element_URAN},
	{PT_WAX, &Element::Element_WAX},
	{PT_WHOL, &Element::Element_WHOL},
	{PT_RBDM, &Element::Element_RBDM},
	{PT_SAND, &Element::Element_SAND},
	{PT_COAL, &Element::Element_COAL},
	{PT_DYST, &Element::Element_DYST},
	{PT_THRM, &Element::Element_THRM},
	{PT_PSTE, &Element::Element_PSTE},
	{PT_PSTS, &Element::Element_PSTS},
	{PT_116, &Element::Element_116},
	{PT_SHLD1, &Element::Element_SHLD1},
	{PT_SHLD2, &Element::Element_SHLD2},
	{PT_SHLD3, &Element::Element_SHLD3},
	{PT_SHLD4, &Element::Element_SHLD4},
	{PT_SING, &Element::Element_SING},
	{PT_QRTZ, &Element::Element_QRTZ},
	{PT_PQRT, &Element::Element_PQRT},
	{PT_BANG, &Element::Element_BANG},
	{PT_146, &Element::Element_146},
	{PT_VIBR, &Element::Element_VIBR},
	{PT_BVBR, &Element::Element_BVBR},
	{PT_TUNG, &Element::Element_TUNG},
	{PT_CRMC, &Element::Element_CRMC},
	{PT_SAWD, &Element::Element_SAWD},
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
