// GameModelException: what a failed vote throws, its message kept as UTF-8.
#pragma once

#include "common/String.h"

#include <exception>

class GameModelException : public std::exception
{
public:
	explicit GameModelException(const String &message) : message(message.EncodeUtf8())
	{
	}
	const char *what() const noexcept override
	{
		return message.c_str();
	}

private:
	ByteString message;
};
