// The exceptions by which every failure of the console's command language travels up to its interpreter.
// Deliberately apart from std::exception, so that no handler of standard exceptions catches them.
#pragma once

#include "common/String.h"

#include <cstdint>

class GeneralException
{
public:
	explicit GeneralException(String message) : message(std::move(message))
	{
	}
	String GetMessage() const
	{
		return message;
	}

private:
	String message;
};

// A value that has no form of the kind asked for.
class InvalidConversionException : public GeneralException
{
public:
	InvalidConversionException(int32_t sourceKind, int32_t targetKind);
};
