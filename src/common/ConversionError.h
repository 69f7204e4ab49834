// ConversionError: what the UTF-8 conversions of String and ByteString throw for text they cannot convert.
#pragma once

#include <stdexcept>

class ConversionError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};
