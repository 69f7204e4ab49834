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
	{PT_STNE, &Element::Element_STNE},
	{PT_VOID, &Element::Element_VOID},
	{PT_SALT, &Element::Element_SALT},
	{PT_WAX, &Element::Element_WAX},
	{PT_WHOL, &Element::Element_WHOL},
	{PT_RBDM, &Element::Element_RBDM},
	{PT_SAND, &Element::Element_SAND},
	{PT_THRM, &Element::Element_THRM},
	{PT_PSTE, &Element::Element_PSTE},
	{PT_PSTS, &Element::Element_PSTS},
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
