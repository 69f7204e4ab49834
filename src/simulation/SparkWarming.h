// The warming that sparking gives the metals and silicons, shared by particle creation and the spark's own rules.
#pragma once

#include "simulation/ElementNumbers.h"

constexpr float SPARK_WARMING_LIMIT = 663.0f;
constexpr float SPARK_WARMING = 10.0f;

// The conductors that a spark warms by SPARK_WARMING unless they are already hot or legacy heat is on.
constexpr bool WarmsWhenSparked(int t)
{
	switch (t)
	{
	case PT_METL:
	case PT_BMTL:
	case PT_BRMT:
	case PT_PSCN:
	case PT_NSCN:
	case PT_ETRD:
	case PT_NBLE:
	case PT_IRON:
		return true;
	default:
		return false;
	}
}
