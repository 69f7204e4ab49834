// ThreadStreams: the calling thread's pair of text streams, through which numbers are formatted and read.
#pragma once

#include <sstream>

// Made on a thread's first use and destroyed when that thread ends, so builders and number reading take no lock.
// Each use leaves the stream's text empty; the format state is whatever the last use set.
struct ThreadStreams
{
	std::stringstream narrow;
	std::wstringstream wide;

	ThreadStreams();

	static ThreadStreams &ForThisThread();
};
