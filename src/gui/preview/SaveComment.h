// SaveComment: one comment of an online save as the preview shows it.
#pragma once

#include "common/String.h"

#include <cstdint>

class SaveComment
{
public:
	SaveComment(int32_t authorID, ByteString authorName, ByteString authorNameFormatted, String comment)
		: authorID(authorID), authorName(std::move(authorName)),
		  authorNameFormatted(std::move(authorNameFormatted)), comment(std::move(comment))
	{
	}

	int32_t authorID;
	ByteString authorName;
	// May start with a colour escape.
	ByteString authorNameFormatted;
	String comment;
};
