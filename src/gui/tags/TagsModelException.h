// TagsModelException: a tag the service would not add or remove, with the client's error text.
#pragma once

#include "common/String.h"

#include <exception>

class TagsModelException : public std::exception
{
public:
	explicit TagsModelException(const String &message) : message(message.EncodeUtf8())
	{
	}
	const char *what() const noexcept override
	{
		return message.c_str();
	}

private:
	ByteString message;
};
