// PreviewModelException: a favourite the service would not set or clear, with the client's error text.
#pragma once

#include "common/String.h"

#include <exception>

class PreviewModelException : public std::exception
{
public:
	explicit PreviewModelException(const String &message) : message(message.EncodeUtf8())
	{
	}
	const char *what() const noexcept override
	{
		return message.c_str();
	}

private:
	ByteString message;
};
